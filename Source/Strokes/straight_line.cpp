/*
 * Draws polylines click by click: straight_line_click sets or restores the anchor,
 * track_straight_line moves an inverted band, and finish_straight_line feeds the two end points to
 * the stroke thinner. They share the global straight_line, which keeps the anchor and the marker
 * in picture coordinates and works out their window positions when needed, so a change of view
 * does not displace them. A cleared anchor_set makes finish_straight_line draw back to the marker,
 * which is how a polyline closes.
 */
#include "Strokes/straight_line.h"

#include "AppShell/brush_engine_options.h"
#include "Base/fixed_math.h"
#include "Base/current_document.h"
#include "DocumentWindows/grid_overlay.h"
#include "DocumentWindows/rulers_guides.h"
#include "DocumentWindows/rulers_view.h"
#include "DocumentWindows/view_transform.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Strokes/stroke_driver.h"
#include "Strokes/stroke_input.h"
#include "Strokes/stroke_thinner.h"
#include "PlugIns/plugin_layer_messages.h"

straight_line_state straight_line{};

namespace {

constexpr int32_t kFirstTime = 1000;
constexpr int32_t kFullPressure = 0x10000;

// Bits 0x0100 and 0x0800 must be clear while 0x0200 is set; other bits are ignored. So 0x0600
// passes and 0x0300 does not.
bool shift_alone(uint16_t modifiers) {
    return (modifiers & 0x0B00) == 0x0200;
}

canvas* document() {
    return current_canvas;
}

void use_window_port() {
    canvas* c = document();
    if (c != nullptr && c->window != nullptr) set_port(static_cast<layer_window*>(c->window));
}

// A window point snapped to the grid or to the guides; its picture point in *out.
void snap_window_point(Point* w, FixedPoint* out) {
    canvas* c = document();
    if (c == nullptr) return;
    // The grid wins over the guides. It snaps in picture coordinates and the guides in window
    // coordinates, so each branch converts back to keep both points in step. Without a canvas
    // neither point is written.
    FixedPoint p = map_window_to_picture(c, *w);
    if (grid_shown && snap_to_grid_on) {
        snap_point_to_grid(&p);
        *w = map_picture_to_window(c, p);
    } else if (const auto* set = static_cast<const guide_set*>(c->guides);
               set != nullptr && set->shown && set->snap) {
        snap_to_guides(w);
        p = map_window_to_picture(c, *w);
    }
    if (out) *out = p;
}

// Uses the port and pen mode the caller has set; in xor mode a second call with the same ends
// removes the line.
void draw_band() {
    move_to(straight_line.anchor_window.h, straight_line.anchor_window.v);
    line_to(straight_line.end_window.h, straight_line.end_window.v);
}

void draw_marker(Point at) {
    const Rect r{static_cast<int16_t>(at.v - 3), static_cast<int16_t>(at.h - 3),
                 static_cast<int16_t>(at.v + 4), static_cast<int16_t>(at.h + 4)};
    pen_normal();
    paint_oval(&r);
    frame_oval(&r);
    move_to(static_cast<int16_t>(at.h - 6), at.v);
    line_to(static_cast<int16_t>(at.h + 6), at.v);
    move_to(at.h, static_cast<int16_t>(at.v - 6));
    line_to(at.h, static_cast<int16_t>(at.v + 6));
}

BrushSavePnt pen_point(FixedPoint p, int32_t time) {
    BrushSavePnt b{};
    b.x = p.h;
    b.y = p.v;
    b.time = time;
    b.pressure = kFullPressure;
    return b;
}

} // namespace

bool straight_line_style_on() {
    return brush_draw_style != 1;
}

bool straight_line_click(event_record* event, picture* target) {
    straight_line.band_drawn = 0;
    canvas* c = document();
    if (c == nullptr || event == nullptr) return false;
    // The first click only places the anchor and marker and answers false, as there is no line to
    // track yet.
    if (!straight_line.anchor_set) {
        straight_line.anchor_window = event->where;
        straight_line.end_window = event->where;
        straight_line.anchor_set = 1;
        snap_window_point(&straight_line.anchor_window, &straight_line.line_anchor);
        straight_line.marker_position = straight_line.line_anchor;
        saved_port keep;
        use_window_port();
        draw_marker(straight_line.anchor_window);
        straight_line.marker_shown = 1;
        // No stroke follows this click, so a plug-in lock taken for it is released here.
        if (stroke_input.plugin_locked) {
            unlock_plugin(target);
            stroke_input.plugin_locked = 0;
        }
        return false;
    }
    stroke_input.stroke_active = 1;
    erase_stroke_marker();
    // erase_stroke_marker has just cleared the flag; unless it is set again, the mouse-up would
    // close the polyline instead of ending at the pointer.
    straight_line.anchor_set = 1;
    // Worked out afresh from the picture point, as the view may have scrolled or zoomed since the
    // last line.
    straight_line.anchor_window = map_picture_to_window(c, straight_line.line_anchor);
    straight_line.end_window = event->where;
    return true;
}

void track_straight_line(event_record* event) {
    if (event == nullptr) return;
    use_window_port();
    pen_normal();
    pen_mode(pen_mode_xor);
    // The old band must be inverted away before end_window changes, or its pixels would stay on
    // screen.
    if (straight_line.band_drawn) draw_band();
    Point w = event->where;
    global_to_local(&w);
    snap_window_point(&w, nullptr);
    // Constraining comes after snapping, so with Shift the angle wins over the grid or guides.
    if (shift_alone(event->modifiers)) constrain_to_45_degrees(straight_line.anchor_window, &w);
    straight_line.end_window = w;
    draw_band();
    straight_line.band_drawn = 1;
    pen_normal();
}

void finish_straight_line(picture* target) {
    use_window_port();
    if (straight_line.band_drawn) {
        pen_normal();
        pen_mode(pen_mode_xor);
        draw_band();
        pen_normal();
        straight_line.band_drawn = 0;
    }
    // The marker is the end point unless an anchor is set; end_stroke_from_key clears the anchor
    // first.
    FixedPoint e = straight_line.marker_position;
    if (straight_line.anchor_set) {
        Point w = straight_line.end_window;
        snap_window_point(&w, &e);
    }
    const FixedPoint a = straight_line.line_anchor;
    const int32_t len = fast_distance(e.h - a.h, e.v - a.v);
    if (len > 0) {
        thinner_begin(pen_point(a, kFirstTime));
        // The length is 16.16 fixed point, and the added one keeps the end time later than the
        // start even for short lines: a length of 0.5 gives time 1001, 10.0 gives 1011.
        thinner_add(pen_point(e, kFirstTime + static_cast<int16_t>((len + 0x10000) >> 16)));
        thinner_flush();
        stroke_finish();
        // The next line starts where this one ended; a line of no length leaves the anchor alone.
        straight_line.line_anchor = e;
    }
    if (stroke_input.plugin_locked) {
        unlock_plugin(target);
        stroke_input.plugin_locked = 0;
    }
}

void erase_stroke_marker() {
    if (straight_line.marker_shown) {
        canvas* c = document();
        if (c != nullptr && c->window != nullptr) {
            const Point at = map_picture_to_window(c, straight_line.marker_position);
            // The cross reaches 6 pixels each way, and a rectangle excludes its bottom and right
            // edges, hence 7 there.
            const Rect r{static_cast<int16_t>(at.v - 6), static_cast<int16_t>(at.h - 6),
                         static_cast<int16_t>(at.v + 7), static_cast<int16_t>(at.h + 7)};
            invalidate_window_rect(static_cast<WindowPtr>(c->window), &r);
        }
    }
    straight_line.anchor_set = 0;
    straight_line.marker_shown = 0;
}

void end_stroke_from_key(event_record* event) {
    erase_stroke_marker();
    end_brush_stroke(event);
}

void constrain_to_45_degrees(Point anchor, Point* end) {
    int32_t dh = end->h - anchor.h, dv = end->v - anchor.v;
    if ((dh == 0 && dv == 0) || dh == dv || dh == -dv) return;
    // The vertical difference is negated because window rows grow downward, so upward is a
    // positive angle. Angles are radians in 16.16: 25558 is about 22.3 degrees and 77331 about
    // 67.6, close to the midpoints between the eight directions.
    const Fixed a = fixed_atan2(dh << 16, (-dv) << 16);
    int32_t nh = dh, nv = dv;
    if ((a >= 77331 && a <= 128450) || (a >= -128449 && a < -77330)) {
        nh = 0;
    } else if (a >= 180224 || a < -180222 || (a >= -25557 && a <= 25558)) {
        nv = 0;
    } else if (a > 25558 && a < 77331) {
        // Averaging the two distances drops the end squarely onto the diagonal: dh 10 and dv -6
        // give 8 and -8.
        nh = (dh - dv) / 2;
        nv = -nh;
    } else if ((a > 128450 && a < 180224) || (a >= -77330 && a < -25557)) {
        nh = nv = (dh + dv) / 2;
    } else {
        nv = (dv - dh) / 2;
        nh = -nv;
    }
    end->h = static_cast<int16_t>(anchor.h + nh);
    end->v = static_cast<int16_t>(anchor.v + nv);
}
