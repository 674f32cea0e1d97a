#pragma once
// Keeping painted colours inside the printable gamut while that option is on.
#include <cstdint>

// Off at start; the colour management settings turn it on.
extern uint8_t limit_to_printable_on;
// Brings a 0x00RRGGBB pixel into the printable gamut of the loaded separation tables when the option is on
// (the top byte becomes 0); unchanged otherwise or without tables.
void limit_to_printable(uint32_t* pixel);
