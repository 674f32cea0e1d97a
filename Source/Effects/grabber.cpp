#include "Effects/grabber.h"

#include <cstdlib>

#include "Base/current_document.h"
#include "Base/fixed_point.h"
#include "Controls/cursor_manager.h"
#include "Controls/window_record.h"
#include "DocumentWindows/document_frame.h"
#include "DocumentWindows/document_window_handlers.h"
#include "DocumentWindows/view_scrolling.h"
#include "Effects/center_image.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"

namespace {

constexpr int32_t kGrabCursor = 205;
constexpr int kClickPixels = 3;      // a release nearer than this to the press both ways is a click
constexpr uint32_t kClickTicks = 30; // and so is one sooner than this after it

struct grab_state {
    bool dragging = false;
    Point last{}, start{};
    uint32_t start_tick = 0;
};
grab_state g_grab;

// Scrolls the current view against the mouse's way from the last point to `now`; the last point follows
// the mouse even where the view stops at its scroll limits.
void follow(Point now) {
    canvas* c = current_canvas;
    auto* window = c ? static_cast<layer_window*>(c->window) : nullptr;
    if (!window) return;
    const int32_t dh = int32_t{g_grab.last.h} - now.h, dv = int32_t{g_grab.last.v} - now.v;
    g_grab.last = now;
    if (dh == 0 && dv == 0) return;
    scroll_canvas_view(window, c, dh, dv);
    update_scroll_bars(window);
    // The whole window, its rulers too, shows the new place at once.
    redraw_document_window_now(window);
}

// A 16.16 window distance to the nearest whole window pixel.
int32_t nearest_pixel(int64_t distance) {
    return static_cast<int32_t>((distance + 0x8000) >> 16);
}

} // namespace

void center_image() {
    canvas* c = current_canvas;
    if (!c) return;
    auto* window = static_cast<layer_window*>(c->window);
    // The picture's middle and the view's centre where the window shows them: the view moves by the
    // difference, as far as its scroll limits let it. A view centre that a larger window left outside the
    // limits takes the scroll only as far as the visible part can go; the next scroll starts inside them
    // and goes the rest of the way.
    for (int pass = 0; pass < 2; ++pass) {
        const FixedPoint middle =
            map_picture_to_window_fixed(c, FixedPoint{int32_t{c->width} << 15, int32_t{c->height} << 15});
        const FixedPoint shown =
            map_picture_to_window_fixed(c, FixedPoint{c->view_centre[0], c->view_centre[1]});
        const int32_t dh = nearest_pixel(int64_t{middle.h} - shown.h);
        const int32_t dv = nearest_pixel(int64_t{middle.v} - shown.v);
        if (dh == 0 && dv == 0) break;
        scroll_canvas_view(window, c, dh, dv);
    }
    if (window) update_scroll_bars(window);
    WindowPtr front = front_document_window();
    if (!front) return;
    saved_port keep;
    set_port(front);
    Rect content{};
    get_window_port_rect(front, &content);
    invalidate_window_rect(front, &content);
}

bool grab_is_centring_click(Point start, Point last, uint32_t ticks) {
    return std::abs(int32_t{last.h} - start.h) < kClickPixels &&
           std::abs(int32_t{last.v} - start.v) < kClickPixels && ticks < kClickTicks;
}

void begin_grab_scroll(event_record* event) {
    if (!event || !current_canvas) return;
    g_grab.last = g_grab.start = event->where;
    set_cursor_by_id(kGrabCursor, false);
    g_grab.dragging = true;
    g_grab.start_tick = event->when ? event->when : get_ticks();
}

bool is_grab_scrolling() {
    return g_grab.dragging;
}

void continue_grab_scroll() {
    if (!g_grab.dragging || !current_canvas || !current_canvas->window) return;
    saved_port keep;
    set_port(static_cast<layer_window*>(current_canvas->window));
    Point now{};
    get_mouse(&now);
    follow(now);
}

void end_grab_scroll(const event_record* event) {
    if (!g_grab.dragging) return;
    // The mouse stands where the button came up.
    continue_grab_scroll();
    g_grab.dragging = false;
    const uint32_t end = event && event->when ? event->when : get_ticks();
    const int32_t held = ticks_between(g_grab.start_tick, end);
    if (held >= 0 && grab_is_centring_click(g_grab.start, g_grab.last, uint32_t(held))) center_image();
}
