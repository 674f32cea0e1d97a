#pragma once
// Text of the window layer's ports: the widths of characters and texts in the port's font, and drawing
// them in the fore colour.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

// Width in pixels of a length-prefixed text in the current port's font.
int16_t get_pstring_width(ConstStringPtr text);
int16_t get_text_width(const char* text, int16_t offset, int16_t length);
int16_t get_char_width(uint8_t ch);
// The byte at offset in the system's code page: -1 the lead byte of a double-byte character, 1 its
// second byte, 0 a single-byte character.
int16_t get_char_byte_type(const char* text, int16_t offset);
// The port font's size in pixels (12 until a port sets another).
void set_text_size(int16_t size);
int16_t get_text_size();
// Pixels from the baseline up to the top of the font's tallest characters at the current size.
int16_t get_font_ascent();
// Pixels from the baseline down to the bottom of the font's lowest characters at the current size.
int16_t get_font_descent();
// Draws a length-prefixed text with its baseline at the pen position in the fore colour, smoothed into
// what lies beneath; the pen moves past it. Without a font nothing is drawn but the pen still moves.
void draw_string(ConstStringPtr text);
// One character at the pen, which moves past it.
void draw_char(char ch);
