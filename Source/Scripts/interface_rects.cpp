/*
 * These helpers change the caller's rectangle in place and never check that its sides stay in
 * order, so shrinking or clipping can leave it inverted.
 */
#include "Scripts/interface_rects.h"

#include "Platform/DAR32_14/dar_rect_ops.h"

bool rects_overlap(const Rect& a, const Rect& b) {
    return !rects_disjoint(a, b);
}

void shift_rect(Rect* r, int16_t dh, int16_t dv) {
    *r = rect_offset(*r, dh, dv);
}

// With dh 3, a rectangle from left 10 to right 14 becomes left 13, right 11. Negative amounts
// enlarge it.
void shrink_rect(Rect* r, int16_t dh, int16_t dv) {
    r->top = int16_t(r->top + dv);
    r->bottom = int16_t(r->bottom - dv);
    r->left = int16_t(r->left + dh);
    r->right = int16_t(r->right - dh);
}

void union_rect_into(const Rect& from, Rect* into) {
    *into = rect_union(from, *into);
}

void intersect_rect_into(const Rect& from, Rect* into) {
    *into = rect_intersection_of_edges(from, *into);
}

// The companion moves by the overhang, so that is worked out before the side of r is overwritten:
// left -5 against bounds at 0 adds 5 to the companion's left.
void clip_rect_with_companion(Rect* r, const Rect& bounds, Rect* companion) {
    if (r->top < bounds.top) {
        companion->top = int16_t(companion->top + (bounds.top - r->top));
        r->top = bounds.top;
    }
    if (r->left < bounds.left) {
        companion->left = int16_t(companion->left + (bounds.left - r->left));
        r->left = bounds.left;
    }
    if (r->bottom > bounds.bottom) {
        companion->bottom = int16_t(companion->bottom - (r->bottom - bounds.bottom));
        r->bottom = bounds.bottom;
    }
    if (r->right > bounds.right) {
        companion->right = int16_t(companion->right - (r->right - bounds.right));
        r->right = bounds.right;
    }
}
