#pragma once
// Keeping painted colours inside the printable gamut while that option is on.
#include <cstdint>

// Off at start; the colour management settings turn it on.
extern uint8_t limit_to_printable_on;
// Brings a 0x00RRGGBB pixel into the printable gamut when the option is on; unchanged otherwise.
void limit_to_printable(uint32_t* pixel);
