#pragma once
// Keeping painted colours inside the printable gamut while that option is on.
#include <cstdint>

// Off at start; set_printable_colors_only (Color/printable_colors.h) switches it with the tables.
extern uint8_t printable_colors_on;
// Brings a 0x00RRGGBB pixel into the printable gamut when the option is on: to CMYK and back through the
// conversions (the colour plug-in or the loaded tables; the top byte becomes 0); unchanged otherwise.
void limit_to_printable(uint32_t* pixel);
