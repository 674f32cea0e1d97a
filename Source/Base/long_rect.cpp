/*
 * Tests and grows rectangles whose four edges all count as inside, so left equal to right still
 * holds points. To gather bounds, start with long_rect_set_empty_bounds, then add rectangles or
 * points.
 */
#include "Base/long_rect.h"

bool long_rect_contains_rect(const LongRect* inner, const LongRect* outer) {
    return inner->left >= outer->left && inner->right <= outer->right && inner->top >= outer->top &&
           inner->bottom <= outer->bottom;
}

bool long_rects_disjoint(const LongRect* a, const LongRect* b) {
    // Strict comparisons: a right edge of 10 and a left edge of 10 overlap, while 10 and 11 are
    // disjoint.
    return a->right < b->left || a->bottom < b->top || b->right < a->left || b->bottom < a->top;
}

bool long_point_in_rect(const LongPoint* pt, const LongRect* r) {
    return r->left <= pt->h && pt->h <= r->right && r->top <= pt->v && pt->v <= r->bottom;
}

void long_rect_set_empty_bounds(LongRect* r) {
    r->left = r->top = 0x7fffffff;
    r->right = r->bottom = static_cast<int32_t>(0x80000001u);
}

void long_rect_union(const LongRect* src, LongRect* dst) {
    if (src->left < dst->left) dst->left = src->left;
    if (src->top < dst->top) dst->top = src->top;
    if (src->right > dst->right) dst->right = src->right;
    if (src->bottom > dst->bottom) dst->bottom = src->bottom;
}

void long_rect_add_point(const LongPoint* pt, LongRect* r) {
    if (pt->h < r->left) r->left = pt->h;
    // Not an else of the test above: the first point added to empty bounds, say h = 5, must set
    // both left and right to 5.
    if (pt->h > r->right) r->right = pt->h;
    if (pt->v < r->top) r->top = pt->v;
    if (pt->v > r->bottom) r->bottom = pt->v;
}
