#pragma once
// Label text drawn into a rectangle of the current port: one line in the label font at one of two sizes
// that follow the screen's resolution, vertically centred, cut to the rectangle's width.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

// Size kinds: the large label size, and the small one (also taken for any other kind).
constexpr int16_t kLabelLarge = 1;
constexpr int16_t kLabelSmall = 6;

// Reads the two label sizes in points (entries 12 and 13 of the font settings list; 8 and 10 by default).
void load_label_font_sizes();
// The kind's size in pixels: its points at the current port's vertical resolution.
int16_t label_pixel_size(int16_t size_kind);

// alignment: 0 left, -1 right, 1 centred; colour is 0x00RRGGBB. Returns (width shl 16) or (ascent +
// descent) of the text drawn, 0 for empty text. The port's font, size and fore colour are kept.
int32_t draw_text_in_rect(ConstStringPtr text, const Rect* rect, int16_t size_kind, int16_t alignment,
                          uint32_t color);
// draw_text_in_rect in the label colour, or in black.
int32_t draw_label_text(ConstStringPtr text, const Rect* rect, int16_t size_kind, int16_t alignment,
                        bool use_label_color);
// (width shl 16) or (ascent + descent) of the text in the label font at the kind's size; 0 for empty text.
int32_t measure_label_text(ConstStringPtr text, int16_t size_kind);
