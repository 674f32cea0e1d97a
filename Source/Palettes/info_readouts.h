#pragma once
// The values the Info palette's read-outs draw: the rectangle of the current tool (Info XY and Info TL
// show its top-left, Info BR its bottom-right, Info WH its width and height).
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

// A point as one 32-bit word: v in the low half, h in the high half.
constexpr int32_t info_point_word(Point p) {
    return static_cast<int32_t>((uint32_t(uint16_t(p.h)) << 16) | uint16_t(p.v));
}
constexpr Point info_word_point(int32_t word) {
    return Point{int16_t(uint32_t(word) & 0xFFFF), int16_t(uint32_t(word) >> 16)};
}

// Plain stores and loads of the rectangle, as two words (top-left point, bottom-right point); callers
// redraw elements 372 to 375 themselves. Empty until first set.
void set_info_rect(int32_t top_left, int32_t bottom_right);
void get_info_rect(int32_t* top_left, int32_t* bottom_right);
Rect info_rect();
