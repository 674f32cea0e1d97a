/*
 * Keeps the current tool's rectangle in one file-local variable: the setter unpacks two point
 * words into it, and the getter packs its corners again, skipping a null destination.
 */
#include "Palettes/info_readouts.h"

#include "Controls/tool_info_fields.h"

namespace {
Rect g_info_rect{0, 0, 0, 0};
} // namespace

void set_info_rect(int32_t top_left, int32_t bottom_right) {
    const Point a = info_word_point(top_left), b = info_word_point(bottom_right);
    g_info_rect = Rect{a.v, a.h, b.v, b.h};
}

void get_info_rect(int32_t* top_left, int32_t* bottom_right) {
    if (top_left) *top_left = info_point_word(Point{g_info_rect.top, g_info_rect.left});
    if (bottom_right) *bottom_right = info_point_word(Point{g_info_rect.bottom, g_info_rect.right});
}

Rect info_rect() {
    return g_info_rect;
}
