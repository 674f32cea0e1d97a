/*
 * Draws a cross at the clone source point in the source document's window. Drawing is by XOR, so a
 * second drawing at the same place erases the first; showing, moving and hiding all rest on this
 * and on the shared shown flag and position.
 */
#include "Brushes/clone_source_marker.h"

#include <algorithm>

#include "Base/app_globals.h"
#include "Brushes/clone_state.h"
#include "DocumentWindows/view_transform.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_regions.h"
#include "Platform/DAR32_14/dar_windows.h"

uint8_t clone_source_marker_shown = 0;
int16_t clone_source_marker_x = 0;
int16_t clone_source_marker_y = 0;
// The window position of the latest drawing, set even when the cross falls outside the picture
// area.
int16_t clone_source_marker_window_x = 0;
int16_t clone_source_marker_window_y = 0;

namespace {

constexpr int16_t kArm = 8;

// The clone source document's window while it shows part of itself.
WindowPtr visible_source_window() {
    canvas* c = clone_source_document;
    // A source that is not the source document, such as a pattern, gets no marker.
    if (!c || static_cast<picture*>(c) != clone_source || !c->window) return nullptr;
    auto w = static_cast<WindowPtr>(c->window);
    RgnHandle visible = get_window_visible_region(w);
    return visible && !is_empty_region(visible) ? w : nullptr;
}

} // namespace

void draw_clone_source_marker() {
    if (!clone_source_marker_shown) return;
    canvas* c = clone_source_document;
    if (!c || static_cast<picture*>(c) != clone_source || !c->window) return;
    const Point at = map_picture_to_window_short(c, Point{clone_source_marker_y, clone_source_marker_x});
    clone_source_marker_window_x = at.h;
    clone_source_marker_window_y = at.v;
    const int16_t x = at.h, y = at.v;
    const Rect& r = c->picture_window_rect;
    const Rect square{int16_t(y - kArm), int16_t(x - kArm), int16_t(y + kArm), int16_t(x + kArm)};
    if (square.bottom < r.top || square.top >= r.bottom || square.right < r.left || square.left >= r.right)
        return;
    saved_port keep;
    set_port(static_cast<WindowPtr>(c->window));
    set_clip_rect(&r);
    pen_mode(pen_mode_xor);
    if (x >= r.left && x < r.right) {
        // Both lines are cut to the picture area. With y = 100 the line runs from 92 to 108; if
        // r.bottom is 105 it stops at 104.
        move_to(x, std::max<int16_t>(r.top, int16_t(y - kArm)));
        line_to(x, int16_t(std::min<int16_t>(r.bottom, int16_t(y + kArm + 1)) - 1));
    }
    if (y >= r.top && y < r.bottom) {
        move_to(std::max<int16_t>(r.left, int16_t(x - kArm)), y);
        line_to(int16_t(std::min<int16_t>(r.right, int16_t(x + kArm + 1)) - 1), y);
    }
    pen_mode(pen_mode_copy);
    // The clip is opened to the wide rectangle, not put back to what it was.
    set_clip_rect(&g_app.wide_rect);
}

void show_clone_source_marker(int16_t v, int16_t h) {
    if (!visible_source_window()) return;
    // The old cross must be erased before the position changes, or the XOR would miss it.
    if (clone_source_marker_shown) draw_clone_source_marker();
    clone_source_marker_shown = 1;
    clone_source_marker_x = h;
    clone_source_marker_y = v;
    draw_clone_source_marker();
}

void hide_clone_source_marker() {
    if (!clone_source_marker_shown || !visible_source_window()) return;
    // The flag must still be set here, since drawing returns at once when it is clear.
    draw_clone_source_marker();
    clone_source_marker_shown = 0;
}

void move_clone_source_marker(int16_t x, int16_t y) {
    show_clone_source_marker(y, x);
    // Keeps the new position even when no visible window let the marker be shown.
    clone_source_marker_x = x;
    clone_source_marker_y = y;
}

void erase_clone_source_marker() {
    hide_clone_source_marker();
}
