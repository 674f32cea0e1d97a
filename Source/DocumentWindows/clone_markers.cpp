/*
 * Draws the numbered source and destination points of cloning over document windows, finds the one
 * under a window position, and moves points as they are dragged. Points are held in picture
 * coordinates in arrays shared with the clone code and are mapped to the window whenever they are
 * drawn or hit-tested, so they follow the view. Two ways of drawing exist: an XOR pass that a
 * second identical pass removes, used during drags, and an opaque one for windows whose markers
 * are switched on. A drag moves the point and flashes both sets; its end recomputes the clone
 * offsets before the preview and windows are redrawn.
 */
#include "DocumentWindows/clone_markers.h"

#include <cmath>
#include <cstdlib>

#include "Base/current_document.h"
#include "Brushes/clone_points.h"
#include "Brushes/clone_state.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "DocumentWindows/document_frame.h"
#include "DocumentWindows/document_view_space.h"
#include "DocumentWindows/document_window_open.h"
#include "DocumentWindows/view_transform.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"

// Nonzero lets draw_clone_markers paint that set. The source flag is cleared while a source point
// is dragged, and each flag is set again when its drag ends.
int16_t source_markers_shown = 0;
int16_t destination_markers_shown = 0;
int32_t source_drag_active = 0, destination_drag_active = 0;
int32_t dragged_source_point = 0, dragged_destination_point = 0;

namespace {

// In window pixels, so a marker is equally easy to hit at any zoom.
constexpr double kMarkerReach = 10.0;
constexpr int16_t kMarkerSize = 2;
constexpr uint32_t kSourceColor = 0x00FF00, kDestinationColor = 0xFF0000;
constexpr uint32_t kHighlight = 0xFFFF00;
// Picture position of the source point when its drag began; the end of the drag subtracts it to
// get the displacement.
double g_drag_start_x = 0, g_drag_start_y = 0;

int16_t shown_sources() {
    return std::clamp<int16_t>(next_source_point, 0, 4);
}
// Destination points still pending are left out: with a count of 3 and 1 pending, 2 are shown. The
// clamp keeps the result a valid loop bound even if the difference is negative.
int16_t shown_destinations() {
    return std::clamp<int16_t>(int16_t(clone_point_count - destination_points_pending), 0, 4);
}

// Goes through 16.16, rounding to the nearest step, so a fractional position such as 12.5 (819200)
// reaches the view mapping intact.
Point window_of_point(const canvas* c, const double p[2]) {
    return map_picture_to_window(c, FixedPoint{static_cast<Fixed>(std::lround(p[0] * 65536.0)),
                                               static_cast<Fixed>(std::lround(p[1] * 65536.0))});
}

// Returns the index of the closest point, or -1 when none is within reach. A distance of exactly
// 10 still counts, and between equally near points the later index wins, which is also the one
// drawn on top.
int16_t nearest(const canvas* c, Point window, const double (*points)[2], int16_t count) {
    int16_t found = -1;
    double best = kMarkerReach;
    for (int16_t i = 0; i < count; ++i) {
        const double d = window_distance_to_point(c, window, points[i][0], points[i][1]);
        if (d <= best) {
            best = d;
            found = i;
        }
    }
    return found;
}

// A set's markers, numbers and joining lines with the current pen.
void draw_set(const canvas* c, bool source) {
    const int16_t n = source ? shown_sources() : shown_destinations();
    const auto* points = source ? clone_source_points : clone_destination_points;
    for (int16_t i = 0; i < n; ++i) {
        const Point p = window_of_point(c, points[i]);
        // The modulo joins the last point back to the first. A lone point is its own neighbour,
        // which draw_marker_number accepts.
        const Point q = window_of_point(c, points[(i + 1) % n]);
        if (source)
            draw_square_marker(p.h, p.v, kMarkerSize);
        else
            draw_cross_marker(p.h, p.v, kMarkerSize);
        draw_marker_number(p, q, int16_t(i + 1), kMarkerSize, true);
        if (n > 1) {
            move_to(p.h, p.v);
            line_to(q.h, q.v);
        }
    }
}

void invalidate_document_windows() {
    invalidate_all_document_windows();
}

// The dragged point follows the event's point, in whole picture pixels.
void move_point(const event_record* event, bool source, int32_t index) {
    canvas* c = current_canvas;
    auto* w = c ? static_cast<layer_window*>(c->window) : nullptr;
    // The event is only tested for null; the position comes from the mouse itself. The index check
    // protects the four-entry arrays.
    if (!w || !event || index < 0 || index > 3) return;
    Point mouse;
    {
        saved_port keep;
        // get_mouse answers in the local coordinates of the current port, so the window has to be
        // the port before it is called.
        set_port(w);
        get_mouse(&mouse);
    }
    const Point p = map_window_to_picture_short(c, mouse);
    if (source) {
        // Each position is kept twice, in the separate x and y arrays and in the point pairs; both
        // must be written together or they disagree.
        clone_source_x[index] = p.h;
        clone_source_y[index] = p.v;
        clone_source_points[index][0] = p.h;
        clone_source_points[index][1] = p.v;
    } else {
        clone_destination_x[index] = p.h;
        clone_destination_y[index] = p.v;
        clone_destination_points[index][0] = p.h;
        clone_destination_points[index][1] = p.v;
    }
}

} // namespace

double window_distance_to_point(const canvas* c, Point window, double x, double y) {
    const double xy[2] = {x, y};
    const Point p = window_of_point(c, xy);
    return std::hypot(double(p.h - window.h), double(p.v - window.v));
}

int16_t find_clone_source_marker(const canvas* c, Point window) {
    return c ? nearest(c, window, clone_source_points, shown_sources()) : -1;
}

int16_t find_clone_destination_marker(const canvas* c, Point window) {
    return c ? nearest(c, window, clone_destination_points, shown_destinations()) : -1;
}

void draw_square_marker(int16_t h, int16_t v, int16_t size) {
    // The right and bottom edges of a Rect are exclusive, hence the + 1: size 2 gives a 5 x 5
    // frame centred on the point.
    const Rect r{int16_t(v - size), int16_t(h - size), int16_t(v + size + 1), int16_t(h + size + 1)};
    frame_rect(&r);
}

// The upright is drawn in two pieces that skip the centre pixel, which the horizontal line has
// already drawn. In XOR mode a second hit would erase it.
void draw_cross_marker(int16_t h, int16_t v, int16_t size) {
    move_to(int16_t(h - size), v);
    line_to(int16_t(h + size), v);
    move_to(h, int16_t(v - size));
    line_to(h, int16_t(v - 1));
    move_to(h, int16_t(v + 1));
    line_to(h, int16_t(v + size));
}

void draw_marker_dot(int16_t h, int16_t v, uint32_t color) {
    Rect r{int16_t(v - 3), int16_t(h - 3), int16_t(v + 4), int16_t(h + 4)};
    const uint32_t fore = get_fore_color24();
    set_fore_color24(0x000000);
    frame_oval(&r);
    inset_rect(&r, 1, 1);
    set_fore_color24(color);
    paint_oval(&r);
    set_fore_color24(fore);
}

void draw_marker_number(Point at, Point next, int16_t number, int16_t size, bool single_pass) {
    // The digit's box lies on the side away from the line to the next point.
    const int dh = next.h - at.h, dv = next.v - at.v;
    // For size 2 the digit is 4 wide and 8 high with a gap of 6. From (100, 100) to a next point
    // at (150, 110) the line runs mainly right, so the box goes left, from 90 to 94 across and 96
    // to 104 down.
    const int w = 2 * size, h = 4 * size, gap = 2 * size + 2;
    int left = at.h - w / 2, top = at.v - h / 2;
    if (std::abs(dh) >= std::abs(dv))
        left = dh >= 0 ? at.h - gap - w : at.h + gap;
    else
        top = dv >= 0 ? at.v - gap - h : at.v + gap;
    const int right = left + w, bottom = top + h, middle = top + h / 2;
    auto stroke = [&](int h0, int v0, int h1, int v1) {
        move_to(int16_t(h0), int16_t(v0));
        line_to(int16_t(h1), int16_t(v1));
    };
    auto digit = [&]() {
        switch (number) {
        case 1:
            stroke(left + w / 2, top, left + w / 2, bottom);
            break;
        case 2:
            stroke(left, top, right, top);
            stroke(right, top, right, middle);
            stroke(right, middle, left, middle);
            stroke(left, middle, left, bottom);
            stroke(left, bottom, right, bottom);
            break;
        case 3:
            stroke(left, top, right, top);
            stroke(right, top, right, bottom);
            stroke(left, middle, right, middle);
            stroke(left, bottom, right, bottom);
            break;
        default:
            stroke(left, top, left, middle);
            stroke(left, middle, right, middle);
            stroke(right, top, right, bottom);
            break;
        }
    };
    // One pass with the caller's pen suits XOR drawing, where a repeat would undo it. Otherwise a
    // wide black pass under a narrow white one keeps the digit readable on any picture.
    if (single_pass) {
        digit();
        return;
    }
    const uint32_t fore = get_fore_color24();
    pen_size(5, 5);
    set_fore_color24(0x000000);
    digit();
    pen_size(2, 2);
    set_fore_color24(0xFFFFFF);
    digit();
    pen_size(1, 1);
    set_fore_color24(fore);
}

// Toggles a set in XOR mode. With flash it is drawn, held for 3 ticks and drawn again, leaving the
// pixels as they were; without it, the caller must make a matching second call while the points,
// view and counts are unchanged.
void flash_clone_markers(bool source, bool flash) {
    // Source points belong to the clone source document when one is set, otherwise to the current
    // canvas.
    canvas* c = source && clone_source_document ? clone_source_document : current_canvas;
    const int16_t n = source ? shown_sources() : shown_destinations();
    auto* w = c ? static_cast<layer_window*>(c->window) : nullptr;
    if (!w || n <= 0) return;
    saved_port keep;
    set_port(w);
    pen_normal();
    pen_mode(pen_mode_xor);
    draw_set(c, source);
    if (flash) {
        wait_ticks(3);
        draw_set(c, source);
    }
    pen_normal();
}

void draw_clone_markers(canvas* c) {
    auto* w = c ? static_cast<layer_window*>(c->window) : nullptr;
    if (!w) return;
    const bool sources =
        source_markers_shown && shown_sources() > 0 &&
        (c == clone_source_document || (current_tool_kind == tool_kind_rubber_stamp && c == current_canvas));
    const bool destinations = destination_markers_shown && c == current_canvas && shown_destinations() > 0;
    for (bool source : {true, false}) {
        if (source ? !sources : !destinations) continue;
        flash_clone_markers(source, false);
        saved_port keep;
        set_port(w);
        const int16_t n = source ? shown_sources() : shown_destinations();
        const auto* points = source ? clone_source_points : clone_destination_points;
        // All lines are drawn wide in black, then narrow in yellow, which gives them a dark edge.
        // Numbers and dots follow in a later loop so that no line covers them.
        for (auto [size, color] : {std::pair<int16_t, uint32_t>{5, 0x000000}, {2, kHighlight}}) {
            pen_normal();
            pen_size(size, size);
            set_fore_color24(color);
            for (int16_t i = 0; n > 1 && i < n; ++i) {
                const Point p = window_of_point(c, points[i]), q = window_of_point(c, points[(i + 1) % n]);
                move_to(p.h, p.v);
                line_to(q.h, q.v);
            }
        }
        pen_normal();
        for (int16_t i = 0; i < n; ++i) {
            const Point p = window_of_point(c, points[i]), q = window_of_point(c, points[(i + 1) % n]);
            draw_marker_number(p, q, int16_t(i + 1), kMarkerSize, false);
            draw_marker_dot(p.h, p.v, source ? kSourceColor : kDestinationColor);
        }
        set_fore_color24(0x000000);
    }
}

void start_clone_source_drag(int16_t index) {
    if (index < 0 || index > 3) return;
    // The flag is cleared before invalidating, so that the repaint leaves the opaque markers out
    // and the drag's XOR drawing has a plain picture under it.
    source_markers_shown = 0;
    invalidate_document_windows();
    source_drag_active = 1;
    dragged_source_point = index;
    g_drag_start_x = clone_source_points[index][0];
    g_drag_start_y = clone_source_points[index][1];
}

void drag_clone_source_point(const event_record* event) {
    // The point moves before anything is drawn, so the two source passes use the same position and
    // cancel out. Between them the destination set flashes, and its wait keeps the source markers
    // visible.
    move_point(event, true, dragged_source_point);
    flash_clone_markers(true, false);
    flash_clone_markers(false, true);
    flash_clone_markers(true, false);
}

void end_clone_source_drag(const event_record* event) {
    (void)event;
    source_drag_active = 0;
    // Records the displacement, not the position: a point dragged from x = 100 to x = 130 is
    // recorded as 30.
    record_clone_move(1, int16_t(dragged_source_point),
                      clone_source_points[dragged_source_point][0] - g_drag_start_x,
                      clone_source_points[dragged_source_point][1] - g_drag_start_y);
    // The engine's mapping follows the moved point.
    recompute_clone_offsets();
    redraw_element(kElementPatternPreview, false);
    source_markers_shown = 1;
    invalidate_document_windows();
}

// Mirrors the source drag with the sets exchanged: the destination markers stay up while the
// source set flashes.
void drag_clone_destination_point(const event_record* event) {
    move_point(event, false, dragged_destination_point);
    flash_clone_markers(false, false);
    flash_clone_markers(true, true);
    flash_clone_markers(false, false);
}

void end_clone_destination_drag(const event_record* event) {
    (void)event;
    destination_drag_active = 0;
    // The offsets have to be current before the preview is redrawn, and the flag set before the
    // windows are invalidated, so that the repaint includes the markers.
    recompute_clone_offsets();
    redraw_element(kElementPatternPreview, false);
    destination_markers_shown = 1;
    invalidate_document_windows();
}
