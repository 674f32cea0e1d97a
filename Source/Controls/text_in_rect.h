#pragma once
// Drawing a label inside a rectangle of the current port: one line at a given size and alignment,
// vertically centred, cut at the last whole character that fits.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

// alignment: 0 left, 1 centred, -1 right. colour is 0x00RRGGBB. Returns the width drawn. The port's
// text size and fore colour are left as they were.
int16_t draw_text_in_rect(ConstStringPtr text, const Rect* rect, int16_t size, int16_t alignment,
                          uint32_t color);
