/*
 * Turns a press with the paint bucket into a fill. bucket_click either fills at once or leaves a
 * pending drag in g_bucket_drag; bucket_track_drag then reshapes the limit as the mouse moves, and
 * bucket_mouse_up fills from the seed kept at the press. g_paint_bucket.limit_rect carries the
 * limit in the target's coordinates, while the frame on the screen is a separate rectangle in
 * window coordinates.
 */
#include "DocumentWindows/paint_bucket_press.h"

#include <algorithm>

#include "Base/current_document.h"
#include "Controls/cursor_manager.h"
#include "DocumentWindows/view_transform.h"
#include "EditOps/fill_region.h"
#include "EditOps/fill_tool_settings.h"
#include "EditOps/paint_bucket.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"

namespace {

// A frame smaller than this both ways is a click: the fill is not limited.
constexpr int16_t kSmallestBucketFrame = 16;
constexpr int16_t kBucketDragCursor = 2, kBucketFillCursor = 200;

// Lives from the press to the release. frame_shown has to tell whether the frame is on the screen
// right now, because drawing it a second time erases it.
struct bucket_drag {
    bool pending = false;
    bool frame_shown = false;
    Rect frame{};  // window coordinates
    Point seed{};  // target coordinates
    picture* target = nullptr;
};
bucket_drag g_bucket_drag;

layer_window* bucket_window() {
    return current_canvas ? static_cast<layer_window*>(current_canvas->window) : nullptr;
}

// The canvas has no offset of its own here; another target is placed by its origin. With origin_h
// 40, picture column 100 is the target's column 60.
int16_t bucket_origin_h(const picture* target) {
    return target && target != current_canvas ? target->origin_h : 0;
}

int16_t bucket_origin_v(const picture* target) {
    return target && target != current_canvas ? target->origin_v : 0;
}

// The event's point in the window and in the target's coordinates. A press comes with its point local
// to the window already; the idle passes bring the mouse's point on the screen.
bool bucket_point(const event_record* event, bool global, picture* target, Point* local, Point* at) {
    layer_window* w = bucket_window();
    if (event == nullptr || w == nullptr || target == nullptr) return false;
    saved_port keep;
    set_port(w);
    *local = event->where;
    if (global) global_to_local(local);
    *at = map_window_to_picture_short(current_canvas, *local);
    at->h = static_cast<int16_t>(at->h - bucket_origin_h(target));
    at->v = static_cast<int16_t>(at->v - bucket_origin_v(target));
    return true;
}

// Drawing in XOR twice at the same place restores the pixels, so one routine both shows and
// erases. It has to run before the frame changes, or the old outline stays; the callers update
// frame_shown.
void toggle_bucket_frame() {
    layer_window* w = bucket_window();
    if (w == nullptr || !g_bucket_drag.frame_shown) return;
    saved_port keep;
    set_port(w);
    pen_normal();
    pen_mode(pen_mode_xor);
    frame_rect(&g_bucket_drag.frame);
    pen_normal();
}

void record_bucket_fill(int32_t h, int32_t v, bool with_limit) {
    record_bucket_options_5();
    if (with_limit) record_bucket_limit_rect();
    record_bucket_click_3(h, v);
}

} // namespace

bool bucket_click(const event_record* event) {
    const bucket_click_plan plan = plan_bucket_click(true);
    picture* target = plan.target;
    Point local{}, at{};
    if (target == nullptr || !bucket_point(event, false, target, &local, &at)) return false;
    g_paint_bucket.limit_rect = Rect{0, 0, target->height, target->width};
    g_paint_bucket.limit_rect_given = 0;
    const int16_t mode = g_paint_bucket.fill_target_mode;
    // Only these two modes take a limiting frame. Other modes, and a plan already committed, fill
    // at once.
    const bool grown = mode == bucket_fill_by_colour || mode == bucket_fill_by_threshold;
    if (mode == bucket_fill_by_colour && bucket_seed_refused(target, at.h, at.v)) return false;
    if (grown && !plan.committed) {
        // The frame starts one pixel in size, so a release without any drag falls under
        // kSmallestBucketFrame and counts as a click.
        g_bucket_drag = bucket_drag{true, false, Rect{local.v, local.h, static_cast<int16_t>(local.v + 1),
                                                      static_cast<int16_t>(local.h + 1)},
                                    at, target};
        set_cursor_by_id(kBucketDragCursor, false);
        return true;
    }
    set_cursor_by_id(kBucketFillCursor, false);
    (void)bucket_fill_at(at.h, at.v, true);
    record_bucket_fill(at.h, at.v, grown);
    return false;
}

bool bucket_drag_pending() {
    return g_bucket_drag.pending;
}

void bucket_track_drag(const event_record* event) {
    bucket_drag& d = g_bucket_drag;
    Point local{}, at{};
    if (!d.pending || !bucket_point(event, true, d.target, &local, &at)) return;
    // Centred on the seed, the mouse at a corner.
    const auto span = [](int16_t s, int16_t m, int16_t* lo, int16_t* hi) {
        *lo = std::min<int16_t>(m, static_cast<int16_t>(2 * s - m));
        *hi = std::max<int16_t>(m, static_cast<int16_t>(2 * s - m));
    };
    Rect r{};
    // With the seed at 50 and the mouse at 70 the other side is 2 * 50 - 70 = 30, so the span is
    // 30 to 70; a mouse at 30 gives the same.
    span(d.seed.v, at.v, &r.top, &r.bottom);
    span(d.seed.h, at.h, &r.left, &r.right);
    toggle_bucket_frame();
    d.frame_shown = false;
    // A mouse on the seed's own row or column gives an empty rectangle, and no frame is drawn.
    if (r.top >= r.bottom || r.left >= r.right) return;
    g_paint_bucket.limit_rect = r;
    // The origin subtracted in bucket_point is added back before mapping to the window. The
    // smaller and larger values are sorted out afterwards, whichever way round the mapped corners
    // come.
    const Point a = map_picture_to_window_short(
        current_canvas, Point{static_cast<int16_t>(r.top + bucket_origin_v(d.target)),
                              static_cast<int16_t>(r.left + bucket_origin_h(d.target))});
    const Point b = map_picture_to_window_short(
        current_canvas, Point{static_cast<int16_t>(r.bottom + bucket_origin_v(d.target)),
                              static_cast<int16_t>(r.right + bucket_origin_h(d.target))});
    d.frame = Rect{std::min(a.v, b.v), std::min(a.h, b.h), std::max(a.v, b.v), std::max(a.h, b.h)};
    d.frame_shown = true;
    toggle_bucket_frame();
}

void bucket_mouse_up() {
    bucket_drag& d = g_bucket_drag;
    if (!d.pending) return;
    d.pending = false;
    // Erased while frame_shown is still true; with the flag cleared first this call would do
    // nothing.
    toggle_bucket_frame();
    d.frame_shown = false;
    picture* target = d.target;
    if (target == nullptr || current_canvas == nullptr) return;
    // Measured in window pixels, whatever the zoom. A frame of 10 x 12 fills without a limit, one
    // of 10 x 40 keeps it.
    if (d.frame.right - d.frame.left < kSmallestBucketFrame && d.frame.bottom - d.frame.top < kSmallestBucketFrame)
        g_paint_bucket.limit_rect = Rect{0, 0, target->height, target->width};
    Rect& r = g_paint_bucket.limit_rect;
    // Mirroring around the seed can leave the target: a seed at 5 with the mouse at 30 spans -20
    // to 30, cut here to 0 to 30.
    r.top = std::max<int16_t>(r.top, 0);
    r.left = std::max<int16_t>(r.left, 0);
    r.bottom = std::min(r.bottom, target->height);
    r.right = std::min(r.right, target->width);
    set_cursor_by_id(kBucketFillCursor, false);
    prepare_bucket_fill(target, current_canvas);
    (void)bucket_fill_at(d.seed.h, d.seed.v, true);
    record_bucket_fill(d.seed.h, d.seed.v, true);
}
