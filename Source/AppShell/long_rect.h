#pragma once
// 32-bit rectangles (left, top, right, bottom) with inclusive edges.
#include <cstdint>

struct LongRect {
    int32_t left, top, right, bottom;
};
struct LongPoint {
    int32_t h, v;
};

bool long_rect_contains_rect(const LongRect* inner, const LongRect* outer);
bool long_rects_disjoint(const LongRect* a, const LongRect* b);
bool long_point_in_rect(const LongPoint* pt, const LongRect* r);
// The start value of a bounds union: nothing is inside it.
void long_rect_set_empty_bounds(LongRect* r);
void long_rect_union(const LongRect* src, LongRect* dst);
void long_rect_add_point(const LongPoint* pt, LongRect* r);
