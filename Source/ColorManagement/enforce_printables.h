#pragma once
// Enforce printable colours: every pixel of the operation area becomes the nearest colour the current
// separation set (or the colour plug-in, while the conversions take it) can print, by way of the RGB to
// CMYK conversion and back; only red, green and blue change. Dialog 104 with its live preview from the
// menu; at once from a script ("enforce_printables", opcode 10, no fields).
#include "Base/effect_declaration.h"

extern const effect_declaration enforce_printables_effect;
