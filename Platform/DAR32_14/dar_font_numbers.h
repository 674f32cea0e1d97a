#pragma once
// Font numbers of the window layer: the port's font is chosen by number. The numbered faces of the
// layer's own table answer get_font_number; text is drawn in the layer's interface face whatever the
// number, at the port's size.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

constexpr int16_t system_font = 0;
constexpr int16_t application_font = 1;

// The current port's font number (0, the system font, until set).
void text_font(int16_t font);
int16_t get_text_font();
// The number of a font by its name (exact letter case); false and 0 when the layer knows no such font.
bool get_font_number(ConstStringPtr name, int16_t* number);
