#pragma once
// The window layer's colour picker: a small modal dialog with the caller's prompt, the red, green and blue
// levels as numbers 0 to 255 and a swatch of the colour they make.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

// A colour with 16-bit channels, as the picker takes and gives it.
struct rgb16 {
    uint16_t red = 0, green = 0, blue = 0;
};

// Shows the picker at where (global; 0,0 centres it on the main screen) on the colour in, with the prompt
// (length-prefixed, null or empty for none). True with the picked colour in out when the user confirmed;
// false on Cancel or when the dialog cannot be made, out then untouched.
bool run_color_picker(ConstStringPtr prompt, Point where, const rgb16* in, rgb16* out);
