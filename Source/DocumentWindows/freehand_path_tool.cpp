/*
 * Follows a press from mouse or tablet to its release and turns the stroke into a selection.
 * Samples pass through a distance and time filter into a small ring, are smoothed one behind the
 * newest, and go to the shared freehand capture. At the release the captured points are fitted
 * with a curve, which is closed, possibly as part of an existing open shape, and converted to a
 * selection. The fit's own undo record is taken out and replaced, so the user sees a single step.
 * Strokes too short to fit end as a click that drops the selection.
 */
#include "DocumentWindows/freehand_path_tool.h"

#include <array>
#include <cstdlib>
#include <vector>

#include "Base/current_document.h"
#include "Base/fixed_math.h"
#include "Base/menu_state.h"
#include "Base/ring_list.h"
#include "Base/user_abort.h"
#include "Controls/cursor_manager.h"
#include "DocumentWindows/cursor_hover.h"
#include "DocumentWindows/freehand_capture.h"
#include "DocumentWindows/view_transform.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "SelectionOps/quick_curves.h"
#include "SelectionOps/shape_selection_conversion.h"
#include "Selections/clipboard_sync.h"
#include "Selections/frisket.h"
#include "Selections/frisket_editing.h"
#include "Selections/layer_origin.h"
#include "Selections/select_mask.h"
#include "Selections/selection_command_services.h"
#include "Selections/canvas_selection.h"
#include "Shapes/shape_layer.h"
#include "Shapes/shape_point_marks.h"
#include "Strokes/tablet_input.h"

int16_t freehand_combine_mode = 0;

namespace {

constexpr int16_t kDeselectUndo = 30;
constexpr int16_t kFreehandSelectionUndo = 234;
constexpr int16_t kLimitedToSelection = 2;
// A corner: the middle sample this far or more off the chord of its neighbours (16.16 window pixels).
constexpr Fixed kCornerDeviation = 0x50000;
// 1.0 in 16.16, used for the press when no tablet packet is waiting; a stroke without packets
// keeps it to the end.
constexpr Fixed kFullPressure = 0x10000;

struct freehand_sample {
    FixedPoint at; // window, 16.16
    int32_t time;
    int32_t pressure;
};

// The last three samples of the stroke, oldest first once the ring wraps.
struct sample_ring {
    std::array<freehand_sample, 4> entries{};
    int16_t write = 0;
    int16_t count = 0;
    // k = 0 is the newest sample, 1 the one before. Adding 8 keeps the remainder from going
    // negative: with write = 0 and k = 0, 7 % 4 gives slot 3. The count tells how many samples
    // were ever pushed, not how many are held.
    const freehand_sample& back(int16_t k) const { return entries[size_t((write - 1 - k + 8) % 4)]; }
    void push(const freehand_sample& s) {
        entries[size_t(write)] = s;
        write = int16_t((write + 1) % 4);
        ++count;
    }
};

Point whole_pixels(FixedPoint p) {
    return Point{int16_t((p.v + 0x8000) >> 16), int16_t((p.h + 0x8000) >> 16)};
}

void commit(canvas* c, const freehand_sample& s, int16_t committed) {
    show_pointer_position(map_window_to_picture_fixed(c, s.at));
    if (committed == 0)
        start_freehand_path(s.at, s.pressure);
    else
        add_freehand_point(s.at, s.pressure);
}

// The middle of the last three samples, averaged with its neighbours unless it is a corner.
freehand_sample smoothed_middle(const sample_ring& ring) {
    const freehand_sample &s2 = ring.back(0), &s1 = ring.back(1), &s0 = ring.back(2);
    // The deviation is the distance of the middle sample from the line through its neighbours.
    // When those two coincide there is no line, so the middle counts as a corner and a sharp
    // reversal keeps its tip.
    const int32_t ch = s2.at.h - s0.at.h, cv = s2.at.v - s0.at.v;
    const int32_t length = fast_distance(ch, cv);
    freehand_sample out = s1;
    int32_t deviation = 0;
    if (length != 0)
        deviation = std::abs(fixed_mul(fixed_div(ch, length), s1.at.v - s0.at.v) -
                             fixed_mul(fixed_div(cv, length), s1.at.h - s0.at.h));
    else
        deviation = kCornerDeviation;
    // With neighbours (0,0) and (20,0), a middle at (10,4) deviates by 4 pixels and moves to
    // (10,2); at (10,5) it reaches the limit and stays. Pressure is averaged 1:2:1 in both cases.
    if (deviation < kCornerDeviation)
        out.at = FixedPoint{(s0.at.h + 2 * s1.at.h + s2.at.h) >> 2, (s0.at.v + 2 * s1.at.v + s2.at.v) >> 2};
    out.pressure = (s0.pressure + 2 * s1.pressure + s2.pressure) >> 2;
    return out;
}

struct stroke_tracker {
    canvas* c;
    sample_ring ring;
    int16_t committed = 0;
    int32_t last_time = 0;
    Point last_pixel{};

    // Takes a sample only if it moved more than one pixel from the last one taken, and either more
    // than 3 pixels or after more than 2 units of time. One pixel sideways (d2 = 1) is refused
    // however late, a diagonal step (d2 = 2) passes once dt is 3, and 4 pixels (d2 = 16) pass at
    // once. Refused samples leave the reference alone, so slow movement adds up.
    void offer(const freehand_sample& s) {
        const Point px = whole_pixels(s.at);
        const int32_t dx = px.h - last_pixel.h, dy = px.v - last_pixel.v;
        const int32_t d2 = dx * dx + dy * dy, dt = s.time - last_time;
        if (!((dt > 2 || d2 > 9) && d2 > 1)) return;
        ring.push(s);
        last_time = s.time;
        last_pixel = px;
        // Commits run one sample behind, since smoothing needs the next one. For A, B, C, D: B
        // commits A as it is, C commits B smoothed, D commits C smoothed, and the tracker's owner
        // commits D after the release.
        if (ring.count == 2) {
            commit(c, ring.back(1), committed++);
        } else if (ring.count >= 3) {
            commit(c, smoothed_middle(ring), committed++);
        }
    }
};

// The tablet's packets waiting, in window coordinates; false when none came.
bool take_packets(stroke_tracker& t, Point origin) {
    bool any = false;
    int32_t x = 0, y = 0, pressure = 0, time = 0, tilt = 0, bearing = 0, wheel = 0;
    // Empties the queue. The result is true even if the filter refuses every packet, so the mouse
    // position is not mixed into a tablet stroke.
    while (read_tablet_point(&x, &y, &pressure, &time, &tilt, &bearing, &wheel, nullptr)) {
        any = true;
        t.offer(freehand_sample{FixedPoint{x + origin.h * 65536, y + origin.v * 65536}, time, pressure});
    }
    return any;
}

// The fit's undo step gives way to the selection step; a continued shape's saved points go with it, so
// that undo gives the shape back as it was.
void carry_shape_saves(undo_record* from, undo_record* to) {
    if (from == nullptr || to == nullptr || from->shape_points.next == nullptr) return;
    if (to->shape_points.next == nullptr) list_init(&to->shape_points);
    // Taking from the tail and inserting right behind the head keeps the order: from A, B, C first
    // C moves, then B before it, then A.
    while (!list_is_empty(&from->shape_points)) {
        list_node* n = from->shape_points.prev;
        list_remove(n);
        list_insert_after(&to->shape_points, n);
    }
}

void close_with_straight_segment(shape_layer* shape) {
    if (!shape_is_open(shape) || shape->point_count < 1) return;
    path_point* p = shape_points(shape);
    path_point& last = p[shape->point_count - 1];
    // Control points lying on the two anchors make the cubic segment a straight line. The first
    // point is then repeated just past the last, without raising point_count, so the block needs
    // room for one entry more.
    last.control1 = last.anchor;
    last.control2 = p[0].anchor;
    last.flags = (last.flags & ~path_point_kind_mask) | path_point_cubic;
    shape->flags &= ~shape_flag_open;
    p[shape->point_count] = p[0];
}

// Also serves strokes that could not be fitted. The captured area is redrawn to remove the dots,
// and the undo step is begun before the selection is cleared, so that it can still save it.
void drop_selection_for_click(canvas* c, const curve_continuation& continuation) {
    if (working_frisket != nullptr && freehand_point_count() > 0) invalidate_freehand_area(c, working_frisket->bounds);
    if (canvas_has_selection(c)) {
        begin_undo_with_selection(c, nullptr, kDeselectUndo);
        clear_selection(c);
    }
    if (continuation.any_selected) clear_all_point_marks(c);
}

void make_selection(canvas* c, const curve_continuation& continuation) {
    const int16_t n = freehand_point_count();
    std::vector<FixedPoint> points(static_cast<size_t>(n));
    std::vector<int32_t> pressures(static_cast<size_t>(n));
    const auto* stored = reinterpret_cast<const frisket_point*>(*working_frisket->points);
    const auto* values = reinterpret_cast<const int32_t*>(*working_frisket_scratch);
    for (int16_t i = 0; i < n; ++i) {
        points[size_t(i)] = FixedPoint{stored[i].x, stored[i].y};
        pressures[size_t(i)] = values[i];
    }
    invalidate_freehand_area(c, working_frisket->bounds);
    // Kept across the fit and put back before the new undo step begins, so that the step sees the
    // state from before the stroke.
    const uint8_t selection_active = canvas_has_selection(c) ? c->selection_active : 0;
    shape_layer* fresh = fit_quick_curve(points.data(), pressures.data(), n);
    // A stroke whose samples collapse to one point is a click.
    if (fresh == nullptr) {
        drop_selection_for_click(c, continuation);
        return;
    }
    const bool join = continuation.shape != nullptr;
    shape_layer* shape = finish_quick_curve(fresh, continuation);
    if (shape == nullptr) {
        drop_selection_for_click(c, continuation);
        return;
    }
    close_with_straight_segment(shape);
    // The fit's record is unlinked before the selection step begins, and released only after its
    // saved shape points have been carried over.
    undo_record* fit_step = newest_undo_record();
    if (fit_step != nullptr) unlink_undo_record(fit_step);
    c->selection_active = selection_active;
    // True only when the finished curve is the very shape found at the press; otherwise the stroke
    // stands as a new shape.
    const bool continued = join && shape == continuation.shape;
    if (continued) {
        // The continued shape leaves the document into the step: a step of layer changes that keeps the
        // selection too, so that undo puts both back.
        begin_command_undo(kFreehandSelectionUndo);
        save_selection_for_undo(c);
    } else {
        begin_undo_with_selection(c, nullptr, kFreehandSelectionUndo);
    }
    (void)set_marquee_visible(false);
    c->selection_is_rect = 0;
    if (continued) {
        carry_shape_saves(fit_step, newest_undo_record());
    } else {
        // The new shape only carries the outline; it leaves with the conversion.
        list_remove(reinterpret_cast<list_node*>(static_cast<layer_header*>(shape)));
    }
    if (fit_step != nullptr) release_undo_record(fit_step);
    (void)convert_shape_to_selection(shape, freehand_combine_mode, continued, true);
    set_selection_drawing_mode_recorded(kLimitedToSelection);
    update_last_effect_items();
}

} // namespace

void set_freehand_combine_mode(int16_t mode) {
    if (mode >= 0 && mode <= 2) freehand_combine_mode = mode;
}

void track_freehand_path(event_record* event, int16_t mode) {
    set_freehand_combine_mode(mode);
    canvas* c = current_canvas;
    if (c == nullptr || event == nullptr || c->window == nullptr) return;
    // Merging comes before the search for a shape to continue, so that search sees the layers as
    // they are afterwards.
    if (picture* layer = c->current_layer; layer != nullptr && layer->kind == picture_kind_pixel) {
        list_node* kids = layer_children(layer);
        if (kids != nullptr && kids->next != nullptr && !list_is_empty(kids))
            (void)merge_layer_into_parent(c, as_picture(as_layer(kids->prev)), false);
        else
            (void)merge_layer_into_parent(c, layer, false);
    }
    auto* window = static_cast<layer_window*>(c->window);
    const GrafPtr saved_port = get_port();
    set_port(window);
    Point origin{0, 0};
    // The window position of the global origin; adding it to a tablet point, which is global,
    // gives window coordinates.
    global_to_local(&origin);
    begin_tablet_stroke(event);
    const curve_continuation continuation = find_curve_continuation(c);

    stroke_tracker t{c, sample_ring{}};
    freehand_sample first{FixedPoint{event->where.h * 65536, event->where.v * 65536}, int32_t(event->when),
                          kFullPressure};
    int32_t x = 0, y = 0, pressure = 0, time = 0, tilt = 0, bearing = 0, wheel = 0;
    if (read_tablet_point(&x, &y, &pressure, &time, &tilt, &bearing, &wheel, nullptr))
        first = freehand_sample{FixedPoint{x + origin.h * 65536, y + origin.v * 65536}, time, pressure};
    // The press skips the filter so that it is taken in every case; the filter's time and pixel
    // must therefore be set by hand.
    t.ring.push(first);
    t.last_time = first.time;
    t.last_pixel = whole_pixels(first.at);
    int32_t last_pressure = first.pressure;

    // The pointer's packets drive the stroke; where the tablet gives none, the mouse's positions stand in.
    for (;;) {
        int16_t result = 0;
        Point moved{};
        wait_mouse_change(window, &moved, &result);
        // Packets are taken before the result is tested, so those that arrive with the release
        // still join the stroke. Any result other than 5 ends it.
        const bool packets = take_packets(t, origin);
        if (!packets && result == 5)
            t.offer(freehand_sample{FixedPoint{moved.h * 65536, moved.v * 65536}, int32_t(get_ticks()),
                                    last_pressure});
        if (packets) last_pressure = t.ring.back(0).pressure;
        if (result != 5) break;
    }
    if (t.ring.count > 1) commit(c, t.ring.back(0), t.committed++);
    set_port(window);

    // Both counts matter: commits are counted even when the capture has no room and drops the
    // point.
    if (t.committed < 2 || freehand_point_count() < 2)
        drop_selection_for_click(c, continuation);
    else
        make_selection(c, continuation);
    // Releases the mark set when the capture started, after the last use of its points, on the
    // click path as well.
    if (working_frisket != nullptr) unmark_frisket_tree(working_frisket, 0);
    set_cursor_by_id(-1, false);
    set_port(saved_port);
    update_last_effect_items();
}
