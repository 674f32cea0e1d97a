#pragma once
// Font numbers of the window layer: the port's font is chosen by number. Each number of the layer's own
// table stands for a family that Fontconfig resolves to an installed face (its generic kind when the named
// family is not installed); get_font_number also numbers any installed family asked for by name. Text is
// drawn in the face of the current font number, in the layer's interface face for a number it does not
// know or when no face can be found.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct TQXFace;

constexpr int16_t system_font = 0;
constexpr int16_t application_font = 1;

// The current port's font number (0, the system font, until set).
void text_font(int16_t font);
int16_t get_text_font();
// The number of a font by its name: a name of the layer's table (exact letter case), else an installed
// family of that name (letter case ignored), which gets a number of its own above the table's. False and
// 0 when no such font is known.
bool get_font_number(ConstStringPtr name, int16_t* number);
// The face text of a font number is drawn in: the number's family as Fontconfig matches it, the interface
// face for an unknown number; null when Fontconfig finds no face at all. Faces are found once per number.
TQXFace* font_number_face(int16_t font);
// Whether the system smooths text on the screen: on unless a test turns it off.
bool is_cleartype_enabled();
void set_cleartype_enabled_for_testing(bool enabled);
