#pragma once
// The values the Info palette's read-outs draw: the rectangle of the current tool (Info XY and Info TL
// show its top-left, Info BR its bottom-right, Info WH its width and height).
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

// Plain stores and loads of the rectangle, as two words (top-left point, bottom-right point); callers
// redraw elements 372 to 375 themselves. Empty until first set.
void set_info_rect(int32_t top_left, int32_t bottom_right);
void get_info_rect(int32_t* top_left, int32_t* bottom_right);
Rect info_rect();
