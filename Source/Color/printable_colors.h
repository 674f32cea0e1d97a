#pragma once
// The printable-colours-only preview of the current and background colours.
#include <cstdint>

// Whether the preview is on.
extern uint8_t printable_colors_only;
// Turning the preview on first loads the printable gamut; the gamut file cannot be read yet, so message
// 11 is shown and the colours and the choice stay as they were.
void set_printable_colors_only(uint8_t on);
