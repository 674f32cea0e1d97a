#pragma once
// Small rectangle operations of the interface code, over the window layer's rectangle forms.
#include "Platform/DAR32_14/dar_types.h"

// True when the rectangles share a pixel; rectangles that only touch do not overlap.
bool rects_overlap(const Rect& a, const Rect& b);
// Moves the rectangle by dh, dv.
void shift_rect(Rect* r, int16_t dh, int16_t dv);
// Insets each side by dh (left and right) and dv (top and bottom).
void shrink_rect(Rect* r, int16_t dh, int16_t dv);
// Enlarges into to contain from (an empty from adds nothing).
void union_rect_into(const Rect& from, Rect* into);
// Reduces into to its inner edges with from, without asking whether anything is left.
void intersect_rect_into(const Rect& from, Rect* into);
// Clips r to bounds side by side; each side moved moves the same side of companion by the same amount.
void clip_rect_with_companion(Rect* r, const Rect& bounds, Rect* companion);
