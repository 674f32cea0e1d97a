/*
 * Handles presses of the control point tool and the shape selection tool: finds the anchor,
 * handle, segment or filled shape under the pointer, changes the point marks, then follows the
 * mouse to drag points or stretch a marquee. Both tools try their targets in a fixed order and run
 * after_pick before they drag the selected points. Hit tests read the probe from the shared
 * control_point_hit or shape_selection and leave the point they found there. Drag feedback is
 * taken off by drawing it again with unchanged geometry, so draws must stay paired around each
 * move. Edits open an undo step before points change.
 */
#include "DocumentWindows/shape_selection_tools.h"

#include <algorithm>
#include <cstdlib>

#include "Base/current_document.h"
#include "Base/fixed_math.h"
#include "Base/menu_state.h"
#include "Base/user_abort.h"
#include "Controls/cursor_manager.h"
#include "DocumentWindows/curve_drag.h"
#include "DocumentWindows/rulers_view.h"
#include "DocumentWindows/selection_tools.h"
#include "DocumentWindows/shape_edit_overlay.h"
#include "DocumentWindows/shape_point_tools.h"
#include "DocumentWindows/shape_transform_tracking.h"
#include "DocumentWindows/text_frame_tracking.h"
#include "DocumentWindows/view_transform.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/picture.h"
#include "Pictures/thumbnails.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_shape_saves.h"
#include "Scripts/undo_steps.h"
#include "SelectionOps/shape_point_pick.h"
#include "SelectionOps/shape_selection_model.h"
#include "Shapes/selection_path_tokens.h"
#include "Shapes/curve_flattening.h"
#include "Shapes/path_visitor.h"
#include "Shapes/shape_bounds.h"
#include "Shapes/shape_hit_test.h"
#include "Shapes/shape_layer.h"
#include "Shapes/shape_point_marks.h"
#include "Text/text_layer.h"

namespace {

constexpr uint16_t kPointShiftBit = 0x200;
constexpr uint16_t kPointCommandBit = 0x100;
constexpr uint16_t kPointAltBit = 0x800;
// Counted in window pixels and converted by window_pixels, so the reach of a click looks the same
// on screen at any zoom.
constexpr int32_t kClickPathPixels = 2;
constexpr int32_t kSmallestMarqueePixels = 3;
constexpr uint32_t kDragStartTicks = 30;
constexpr int16_t kDragStartPixels = 7;
constexpr Fixed kMarqueeFlatness = 0x4000;
constexpr uint16_t kCornerKeyBit = 0x1000;
constexpr int16_t kWingChangeCommand = 191;
constexpr int32_t kDragCursor = cursor_shape_tracking;
// The same threshold as the two drag start values above, written as the last values still passed
// over: 29 ticks and 6 pixels are ignored here, 30 ticks or 7 pixels start a drag there.
constexpr uint32_t kHandleDragTicks = 29;
constexpr int16_t kHandleDragPixels = 6;

FixedPoint picture_point_of(const canvas* c, Point window) {
    return map_window_to_picture(c, window);
}

// The product is formed in 64 bits and clamped, so an extreme zoom saturates at the largest Fixed
// instead of wrapping to a negative tolerance. With an inverse zoom of 0x8000, 2 pixels give
// 0x10000.
Fixed window_pixels(const canvas* c, int32_t n) {
    return static_cast<Fixed>(std::clamp<int64_t>(int64_t{n} * get_inverse_zoom(c), 0, 0x7fffffff));
}

// The shape whose path passes within the tolerance of the point, searched from the top of the list down;
// the innermost child shape when the hit lies on a sub-path.
shape_layer* path_hit_in_shape(shape_layer* s, FixedPoint at, Fixed tolerance) {
    shape_layer* inner = nullptr;
    // Children go before the shape's own path, and the first child that reports a hit keeps it;
    // the null test stops later ones from replacing it.
    for_each_child_shape(s, [&](shape_layer* child) {
        if (inner == nullptr) inner = path_hit_in_shape(child, at, tolerance);
    });
    if (inner != nullptr) return inner;
    // The tolerance is already in picture units (window pixels at the view's zoom).
    return shape_path_distance(s, at, tolerance) <= tolerance ? s : nullptr;
}

// The innermost path whose outline passes the click, by the nested segment search of the document.
shape_layer* find_path_at(canvas* c, FixedPoint at) {
    segment_hit hit{};
    return find_segment_at_point_nested(c, at, window_pixels(c, kClickPathPixels), &hit) ? hit.shape : nullptr;
}

// Must run before the pick calls of a press. The flag has to describe the selection as it was
// before the press, so callers work it out before they pick anything.
void prepare_pick(const event_record* event, bool all_selected_before) {
    begin_point_pick((event->modifiers & kPointShiftBit) != 0, all_selected_before);
}

// All four edges count as inside, so an anchor exactly on the marquee's border is picked.
bool point_in_long_rect(const FixedPoint& p, const LongRect& r) {
    return p.h >= r.left && p.h <= r.right && p.v >= r.top && p.v <= r.bottom;
}

// Boxes that merely touch count as meeting. That also lets the flat box of a horizontal or
// vertical edge, with no height or width, meet a rectangle.
bool boxes_meet(const LongRect& a, const LongRect& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

LongRect box_of(FixedPoint a, FixedPoint b) {
    return LongRect{std::min(a.h, b.h), std::min(a.v, b.v), std::max(a.h, b.h), std::max(a.v, b.v)};
}

// Whether the edge a-b, whose box meets r without an end inside it, crosses r.
bool edge_crosses(FixedPoint a, FixedPoint b, const LongRect& r) {
    // One corner of r decides, chosen by the sides on which r starts before the edge's box. For
    // the edge (0,10)-(10,0) and r from (-5,-5) to (6,6) both start before, so (6,6) is tested:
    // 10*(-4) + 10*6 = 20, not negative, a crossing. With r ending at (4,4) the result is -20 and
    // there is none.
    const LongRect box = box_of(a, b);
    // u is the left end, whichever way the edge runs. This fixes the sign: a negative product
    // means that p lies above the line, as v grows downwards.
    const FixedPoint u = a.h < b.h ? a : b, w = a.h < b.h ? b : a;
    auto side = [&](FixedPoint p) {
        return fixed_mul(w.h - u.h, p.v - u.v) - fixed_mul(w.v - u.v, p.h - u.h) < 0;
    };
    const bool left_before = r.left < box.left, top_before = r.top < box.top;
    if (left_before && top_before) return !side(FixedPoint{r.right, r.bottom});
    if (left_before) return side(FixedPoint{r.right, r.top});
    if (top_before) return !side(FixedPoint{r.left, r.bottom});
    return side(FixedPoint{r.left, r.top});
}

// The callers treat inside_box and end_or_crossing alike as a hit, and no and passes alike as a
// miss.
enum class segment_meets { no, end_or_crossing, inside_box, passes };

// How the segment from p to n meets r: its control box inside r, a deciding flattened edge with an end
// inside or a crossing, or a deciding edge that passes it by (or no edge meeting r at all).
segment_meets segment_against_rect(const path_point& p, const path_point& n, const LongRect& r) {
    LongRect box{};
    // A cubic stays within the box of its anchors and controls. A box wholly in r therefore
    // settles the answer, and one that misses r rules the segment out, both without flattening.
    segment_control_box(&p, &n, &box);
    if (long_rect_contains_rect(&box, &r)) return segment_meets::inside_box;
    if (!boxes_meet(box, r)) return segment_meets::no;
    const int16_t count = flatten_cubic(p.anchor, p.control1, p.control2, n.anchor, kMarqueeFlatness);
    // The points come from the flatten_cubic call just above, so they have to be used before
    // another curve is flattened. count points make count - 1 edges, hence the loop from 1.
    const FixedPoint* pts = flattened_points();
    for (int16_t i = 1; i < count; ++i) {
        const FixedPoint a = pts[i - 1], b = pts[i];
        if (!boxes_meet(box_of(a, b), r)) continue;
        if (point_in_long_rect(b, r) || point_in_long_rect(a, r) || edge_crosses(a, b, r))
            return segment_meets::end_or_crossing;
        return segment_meets::passes;
    }
    return segment_meets::no;
}

// Picks single anchors inside r and, separately, segments that meet it, so a segment can be picked
// while both its anchors lie outside. The points are locked while they are walked, and the
// children are scanned after the unlock, each with a lock of its own.
void scan_points_in_rect(shape_layer* s, const LongRect& r) {
    path_point* p = shape_points(s);
    const int16_t n = shape_anchor_count(s);
    const bool locked = lock_shape_points(s);
    for (int16_t i = 0; i < n; ++i) {
        if (point_in_long_rect(p[i].anchor, r)) pick_point(&p[i]);
        // A point of kind 0 starts no segment: it is the end of an open path, and going on would
        // invent a closing segment.
        if ((p[i].flags & path_point_kind_mask) == 0) continue;
        // A path may hold a copy of its first point after the last. With 4 anchors and 5 points
        // held, i = 3 uses the copy p[4]; with 4 held it falls back to p[0].
        const path_point& next = shape_points_held(s) > i + 1 ? p[i + 1] : p[0];
        const segment_meets m = segment_against_rect(p[i], next, r);
        if (m == segment_meets::inside_box || m == segment_meets::end_or_crossing) pick_segment(&p[i]);
    }
    unlock_shape_points(s, locked);
    for_each_child_shape(s, [&](shape_layer* child) { scan_points_in_rect(child, r); });
}

// The same test as scan_points_in_rect, but without picking anything and done at the first hit.
// Children are asked when the shape's own path misses, and once one is found the others are not
// descended into.
bool path_meets(shape_layer* s, const LongRect& r) {
    const path_point* p = shape_points(s);
    const int16_t n = shape_anchor_count(s);
    for (int16_t i = 0; i < n; ++i) {
        if (point_in_long_rect(p[i].anchor, r)) return true;
        if ((p[i].flags & path_point_kind_mask) == 0) continue;
        const path_point& next = shape_points_held(s) > i + 1 ? p[i + 1] : p[0];
        const segment_meets m = segment_against_rect(p[i], next, r);
        if (m == segment_meets::inside_box || m == segment_meets::end_or_crossing) return true;
    }
    bool found = false;
    for_each_child_shape(s, [&](shape_layer* child) { found = found || path_meets(child, r); });
    return found;
}

LongRect spanned(FixedPoint a, FixedPoint b) {
    return box_of(a, b);
}

// Drawing the same rectangle a second time takes it off the screen, which track_point_marquee
// relies on. The corners are mapped one by one, and i % 4 brings the line back to the first to
// close the outline.
void draw_marquee(const canvas* c, const LongRect& r) {
    draw_in_view([&](const canvas*) {
        const FixedPoint corners[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
        const Point first = map_picture_to_window(c, corners[0]);
        move_to(first.h, first.v);
        for (int i = 1; i <= 4; ++i) {
            const Point w = map_picture_to_window(c, corners[i % 4]);
            line_to(w.h, w.v);
        }
    });
}

// Finishes a selection change of either tool: layers follow the marks and the changed shapes are redrawn.
void after_pick() {
    // The layer selection is brought in line with the point marks first, so that the redraw and
    // the recorded selection path follow the finished state.
    sync_layer_selection_with_points();
    refresh_changed_shapes();
    record_full_selection_path();
}

// The neighbours of point i: the previous and the next point, or -1 where an open path ends.
int16_t previous_point_index(const shape_layer* s, int16_t i) {
    const int16_t n = shape_anchor_count(s);
    if (i > 0) return static_cast<int16_t>(i - 1);
    // Index 0 has a predecessor just when the last point leads back to it. With 4 anchors a closed
    // path gives 3 and an open one -1; a path of one anchor gives -1 too.
    return n > 1 && next_point_index(s, static_cast<int16_t>(n - 1)) == 0 ? static_cast<int16_t>(n - 1) : -1;
}

// The press point taken by the trackers: moved onto the guides when they snap, then mapped to the picture.
FixedPoint tracked_point(const canvas* c, Point window) {
    // window is a copy, so snapping leaves the caller's raw mouse position alone. The trackers
    // compare raw positions to notice movement.
    if (guides_snap(c)) snap_to_guides(&window);
    return picture_point_of(c, window);
}

// The feedback of an anchor drag: the point's handles and the segments on either side, by exclusive or.
void draw_anchor_feedback(canvas* c, shape_layer* s, int16_t i) {
    path_point* p = shape_points(s);
    // Either neighbour may be missing at the end of an open path, so each segment is drawn on its
    // own condition. To erase, this must run before the point or its handles change.
    const int16_t before = previous_point_index(s, i), after = next_point_index(s, i);
    draw_point_handles(c, p[i], before >= 0 ? &p[before] : nullptr, true);
    if (before >= 0) draw_segment_outline(c, p[before], p[i], true);
    if (after >= 0) draw_segment_outline(c, p[i], p[after], true);
}

// Waits for each applied pointer position of a press-drag until the release: positions within the first
// ticks and pixels of the press are passed over; fn(picture point) for each other new one.
template <typename Fn> void track_from_press(canvas* c, const event_record* event, Fn fn) {
    auto* w = static_cast<layer_window*>(c->window);
    const Point press = event->where;
    // last starts at the press, so a press released in place never calls fn and the point stays
    // exactly where it was.
    Point mouse = press, last = press;
    for (;;) {
        int16_t result = 0;
        Point moved = mouse;
        wait_mouse_change(w, &moved, &result);
        mouse = moved;
        // Both time and distance must be small for a position to be skipped. After 20 ticks a move
        // of 4 pixels is ignored and one of 7 is applied; after 30 ticks a move of 1 pixel is
        // applied.
        const bool early = get_ticks() - event->when <= kHandleDragTicks &&
                           std::abs(mouse.h - press.h) <= kHandleDragPixels &&
                           std::abs(mouse.v - press.v) <= kHandleDragPixels;
        if (!early && (mouse.h != last.h || mouse.v != last.v)) {
            last = mouse;
            fn(tracked_point(c, mouse));
        }
        // Result 5 means that tracking goes on. The test comes after fn, so the position that
        // arrives with the release is still applied.
        if (result != 5) break;
    }
}

// Moves an anchor together with both its handles. The outgoing handle is control1 of the point
// itself, while the incoming one is control2 of the point before it, so two points change. The
// area is invalidated before and after, to cover the old and the new bounds.
void drag_anchor(canvas* c, shape_layer* s, int16_t i, const event_record* event) {
    path_point* p = shape_points(s);
    const int16_t before = previous_point_index(s, i);
    invalidate_canvas_rect(c, &s->bounds);
    set_cursor_by_id(kDragCursor, false);
    // The end of an open path keeps its outgoing handle where the incoming one is mirrored.
    const bool path_end = before >= 0 && (p[i].flags & path_point_kind_mask) == 0 && shape_is_open(s);
    // Taken before the drag, while both points are untouched. An anchor at (10,10) with its
    // incoming handle at (7,10) gives (3,0), which puts control1 at (13,10), the mirror image, if
    // the anchor does not move.
    const FixedPoint end_offset = path_end ? FixedPoint{p[i].anchor.h - p[before].control2.h,
                                                        p[i].anchor.v - p[before].control2.v}
                                           : FixedPoint{0, 0};
    // The marks are set before the selection path is recorded, so the recorded move that follows
    // applies to this anchor.
    p[i].flags |= path_point_marks;
    if (before >= 0) p[before].flags |= path_point_handles_shown;
    record_full_selection_path();
    FixedPoint total{0, 0};
    bool drawn = false;
    track_from_press(c, event, [&](FixedPoint at) {
        if (drawn) draw_anchor_feedback(c, s, i);
        // Measured from the anchor, not from the press: the first applied position brings the
        // anchor right under the pointer, and total includes that jump.
        const FixedPoint d{at.h - p[i].anchor.h, at.v - p[i].anchor.v};
        p[i].anchor = at;
        p[i].control1.h += d.h;
        p[i].control1.v += d.v;
        if (before >= 0) {
            p[before].control2.h += d.h;
            p[before].control2.v += d.v;
        }
        total.h += d.h;
        total.v += d.v;
        draw_anchor_feedback(c, s, i);
        drawn = true;
    });
    record_control_point_move(&total);
    if (drawn) draw_anchor_feedback(c, s, i);
    // Replaces the control1 that travelled with the anchor by the mirrored offset; before and
    // after the drag the incoming handle lies at the same distance from the anchor.
    if (path_end) p[i].control1 = FixedPoint{p[i].anchor.h + end_offset.h, p[i].anchor.v + end_offset.v};
    compute_shape_bounds(s);
    invalidate_canvas_rect(c, &s->bounds);
}

// Kind 2 is control1 of point i and belongs to anchor i; kind 3 is control2 of i and belongs to
// the next anchor. q is that anchor and b the point holding its incoming handle. Kind 3 on point 1
// gives q = 2, b = 1 and p[2].control1 as the opposite; kind 2 on point 2 gives q = 2, b = 1 and
// p[1].control2.
void drag_handle(canvas* c, shape_layer* s, int16_t i, int16_t kind, const event_record* event) {
    path_point* p = shape_points(s);
    const int16_t q = kind == 2 ? i : next_point_index(s, i);
    const int16_t b = kind == 2 ? previous_point_index(s, i) : i;
    if (q < 0) return;
    p[q].flags |= path_point_marks;
    if (b >= 0) p[b].flags |= path_point_handles_shown;
    const bool corner = (event->modifiers & kCornerKeyBit) != 0;
    // Flipped before tracking, because the tracker reads the mark at each move: a smooth anchor
    // turned into a corner lets the grabbed handle move alone.
    if (corner) p[q].flags ^= path_point_corner;
    invalidate_canvas_rect(c, &s->bounds);
    // Without Shift the opposite handle turns but keeps its length; with Shift it becomes the
    // exact mirror image of the grabbed one.
    const bool preserve = (event->modifiers & kPointShiftBit) == 0;
    set_cursor_by_id(kDragCursor, false);
    const bool path_end = kind == 3 && shape_is_open(s) && (p[q].flags & path_point_kind_mask) == 0;
    // A reference into the point array, as opposite is a pointer into it. Both hold only while the
    // array stays in place, so the caller keeps the points locked throughout.
    FixedPoint& grabbed = kind == 2 ? p[i].control1 : p[i].control2;
    const FixedPoint pressed = grabbed;
    FixedPoint* opposite = nullptr;
    if (kind == 2 && b >= 0) opposite = &p[b].control2;
    if (kind == 3 && (p[q].flags & path_point_kind_mask) != 0) opposite = &p[q].control1;
    const path_point* q_previous = previous_point_index(s, q) >= 0 ? &p[previous_point_index(s, q)] : nullptr;
    bool drawn = false;
    track_from_press(c, event, [&](FixedPoint at) {
        if (drawn) draw_point_handles(c, p[q], q_previous, true);
        const FixedPoint anchor = p[q].anchor;
        if (!(p[q].flags & path_point_corner) && opposite != nullptr) {
            if (preserve) {
                // The opposite handle is laid on the far side of the anchor at its present length.
                // With the anchor at (0,0), a length of 4 and the pointer at (0,3), away is
                // (0,-3), the scale 4/3 and the result (0,-4), as near as the fast distance
                // allows.
                const Fixed length = fast_distance(opposite->h - anchor.h, opposite->v - anchor.v);
                const FixedPoint away{anchor.h - at.h, anchor.v - at.v};
                // With the pointer exactly on the anchor there is no direction and the division
                // would be by zero, so the opposite handle keeps its place.
                if (away.h != 0 || away.v != 0) {
                    const Fixed scale = fixed_div(length, fast_distance(away.h, away.v));
                    *opposite = FixedPoint{anchor.h + fixed_mul(away.h, scale), anchor.v + fixed_mul(away.v, scale)};
                }
            } else {
                *opposite = FixedPoint{2 * anchor.h - at.h, 2 * anchor.v - at.v};
            }
        }
        grabbed = at;
        draw_point_handles(c, p[q], q_previous, true);
        drawn = true;
    });
    // The whole way from the pressed handle to its final place, recorded as one offset with the
    // point and part numbers that were hit, not with q.
    const FixedPoint moved{grabbed.h - pressed.h, grabbed.v - pressed.v};
    record_wing_change(s, i, kind, corner ? 1 : 0, preserve ? 1 : 0, &moved);
    if (drawn) draw_point_handles(c, p[q], q_previous, true);
    // The end of an open path has no outgoing segment, so opposite stayed null during the drag and
    // control1 is mirrored here. With the anchor at (10,10) and control2 at (7,8) it becomes
    // (13,12).
    if (path_end) p[q].control1 = FixedPoint{2 * p[q].anchor.h - p[i].control2.h, 2 * p[q].anchor.v - p[i].control2.v};
    compute_shape_bounds(s);
    invalidate_canvas_rect(c, &s->bounds);
}

} // namespace

// Drags the one anchor or handle under the press and returns 1, or returns 0 with nothing changed
// in the points so that the caller can try something else. A press that hits is taken even if the
// mouse never moves.
int16_t drag_control_point(event_record* event, bool force) {
    canvas* c = current_canvas;
    if (c == nullptr || event == nullptr || c->window == nullptr) return 0;
    control_point_hit.probe = picture_point_of(c, event->where);
    if (!hit_test_control_points(c)) return 0;
    shape_layer* s = control_point_hit.shape;
    // Copied out of the shared hit record at once, so the drag does not depend on it staying the
    // same.
    const int16_t i = control_point_hit.index, kind = control_point_hit.kind;
    const bool locked = lock_shape_points(s);
    const bool selected = (shape_points(s)[i].flags & path_point_selected) != 0;
    // A selected anchor, or a Shift press on any anchor, is left to the caller, which handles it
    // as a pick and a drag of the whole selection. Handles are taken regardless, and force takes
    // anchors too.
    if (!force && kind == 1 && (selected || (event->modifiers & kPointShiftBit))) {
        unlock_shape_points(s, locked);
        return 0;
    }
    (void)begin_command_undo(kWingChangeCommand);
    // Has to come before the marks are cleared and before the drag, both of which change points.
    undo_save_shape_points(s);
    clear_all_point_marks(c);
    if (kind == 1)
        drag_anchor(c, s, i, event);
    else
        drag_handle(c, s, i, kind, event);
    path_point* p = shape_points(s);
    // Where the array holds a copy of the first point after the last, the copy is brought up to
    // date; otherwise the closing segment would still end at the old place.
    if (shape_points_held(s) > s->point_count) p[s->point_count] = p[0];
    unlock_shape_points(s, locked);
    // The shape may be a child: its changed mark leads the rebound to the shape that holds it, whose
    // bounds and renditions cover the whole tree.
    clear_changed_marks(c);
    // The mark serves only to lead rebound_changed_shapes to this shape, so other changed marks
    // are cleared first and this one is removed right after.
    p[i].flags |= path_point_changed;
    (void)rebound_changed_shapes(c);
    p[i].flags &= ~path_point_changed;
    invalidate_canvas_rect(c, &s->bounds);
    mark_thumbnails_dirty(c, true);
    update_last_effect_items();
    return 1;
}

// Expects shape_selection.probe to be set. The shape's own anchors go before its children's, and
// the lowest index within reach wins; on a miss hit_shape and hit_index keep their old values.
bool hit_control_point_of_shape(shape_layer* shape) {
    canvas* c = current_canvas;
    if (c == nullptr || shape == nullptr) return false;
    const path_point* p = shape_points(shape);
    const int16_t n = shape_anchor_count(shape);
    for (int16_t i = 0; i < n; ++i) {
        if (near_point(c, shape_selection.probe, p[i].anchor)) {
            shape_selection.hit_shape = shape;
            shape_selection.hit_index = i;
            return true;
        }
    }
    bool hit = false;
    for_each_child_shape(shape, [&](shape_layer* child) { hit = hit || hit_control_point_of_shape(child); });
    return hit;
}

bool hit_control_point(canvas* c) {
    if (c == nullptr) return false;
    bool hit = false;
    // The short circuit keeps a later shape from overwriting the hit_shape and hit_index of the
    // first hit.
    for_each_editable_shape(c, [&](shape_layer* s) { hit = hit || hit_control_point_of_shape(s); });
    return hit;
}

// Walks the circular list from its last layer back to the head, so of two overlapping shapes the
// later one is returned. Other layers with children are searched in their turn, at their own place
// in the order. An empty list gives null.
shape_layer* find_filled_shape_at(picture* owner, FixedPoint point) {
    list_node* head = layer_children(owner);
    if (head == nullptr || head->next == nullptr) return nullptr;
    for (list_node* n = head->prev; n != head; n = n->prev) {
        layer_header* l = as_layer(n);
        if (l->kind == picture_kind_shape) {
            shape_layer* s = as_shape(l);
            if (shape_accepts_edits(l) && (l->flags & shape_flag_filled) && shape_anchor_count(s) > 0 && point_in_shape(point, s))
                return s;
        } else if (layer_children(l) != nullptr) {
            if (shape_layer* found = find_filled_shape_at(as_picture(l), point)) return found;
        }
    }
    return nullptr;
}

// Leaves point in the shared probe and, when an anchor is hit, that anchor in hit_shape and
// hit_index; a hit on the outline sets neither.
bool shape_hit_for_selection(FixedPoint point, shape_layer* shape) {
    canvas* c = current_canvas;
    if (c == nullptr || shape == nullptr) return false;
    shape_selection.probe = point;
    if (hit_control_point_of_shape(shape)) return true;
    const LongRect& b = shape->outline_bounds;
    constexpr Fixed kSlack = 0x10000;
    // A cheap rejection before the path is measured. The sums are made in 64 bits, so the margin
    // cannot wrap around for bounds near the limits of Fixed.
    if (int64_t{point.h} < int64_t{b.left} - kSlack || int64_t{point.h} > int64_t{b.right} + kSlack ||
        int64_t{point.v} < int64_t{b.top} - kSlack || int64_t{point.v} > int64_t{b.bottom} + kSlack)
        return false;
    if (!shape_accepts_edits(shape)) return false;
    return path_hit_in_shape(shape, point, window_pixels(c, kClickPathPixels)) != nullptr;
}

bool click_control_point(event_record* event, uint8_t* out) {
    canvas* c = current_canvas;
    if (c == nullptr || event == nullptr) return false;
    shape_selection.probe = picture_point_of(c, event->where);
    if (!hit_control_point(c)) return false;
    path_point* p = shape_points(shape_selection.hit_shape) + shape_selection.hit_index;
    // The point's selected state is read before the pick changes it.
    begin_point_pick((event->modifiers & kPointShiftBit) != 0, (p->flags & path_point_selected) != 0);
    pick_point(p);
    // Tells whether the point is selected after the pick; the tool starts a drag only then. On a
    // miss out is left untouched, so the caller has to initialise it.
    if (out != nullptr) *out = (p->flags & path_point_selected) ? 1 : 0;
    return true;
}

// Tries frame handles, a single anchor or handle, an anchor pick, a segment drag, a whole path and
// at last a marquee. The order matters: an anchor also lies on its segments, so it has to be tried
// before them. The result is 0 in each case.
int16_t control_point_tool_click(event_record* event) {
    canvas* c = current_canvas;
    if (c == nullptr || event == nullptr) return 0;
    // With Ctrl a handle of the selected shapes' frame transforms them: with Alt a corner rotates them and
    // a side skews them, otherwise (Shift held, which leaves the shape selection tool) it scales them.
    if (event->modifiers & kPointCommandBit) {
        const int16_t handle = shape_frame_handle_at(c, event->where);
        // A negative number means no handle, and the press goes on as an ordinary one. Even
        // numbers are the corners and odd ones the sides.
        if (handle >= 0) {
            if (!(event->modifiers & kPointAltBit))
                track_shape_scale(event, handle);
            else if (handle % 2 == 0)
                track_shape_rotation(event);
            else
                track_shape_skew(event, handle);
            return 0;
        }
    }
    uint8_t drag = 0;
    if (drag_control_point(event, false)) {
        sync_layer_selection_with_points();
        return 0;
    }
    FixedPoint from{}, to{};
    if (click_control_point(event, &drag)) {
        update_last_effect_items();
    } else if (drag_curve(event, &from, &to)) {
        // The interior of a segment was grabbed and dragged.
        sync_layer_selection_with_points();
        return 0;
    } else {
        const FixedPoint at = picture_point_of(c, event->where);
        // The outline is tried before the filled inside, so a path drawn over a filled shape can
        // still be reached.
        shape_layer* target = find_path_at(c, at);
        bool all_before = false;
        if (target == nullptr) {
            target = find_filled_shape_at(c, at);
            all_before = target != nullptr && all_points_selected(target);
        }
        prepare_pick(event, all_before);
        if (target != nullptr) {
            pick_all_points_of_shape(target);
            // Asked again after the pick: a drag follows only if the whole shape ended up
            // selected.
            drag = all_points_selected(target) ? 1 : 0;
            update_last_effect_items();
        } else {
            track_point_marquee(event, false);
            drag = 0;
        }
    }
    after_pick();
    if (drag) drag_selected_points(event);
    return 0;
}

// An anchor, an outline or a filled inside all lead to the same thing here, picking every point of
// the shape; a press on none of them starts a marquee that picks whole shapes.
int16_t shape_selection_tool_click(event_record* event) {
    canvas* c = current_canvas;
    if (c == nullptr || event == nullptr) return 0;
    // On a text layer the tool edits the curve the text is laid along.
    canvas* text_doc = nullptr;
    text_layer* text = nullptr;
    if (get_current_text_layer(text_doc, text) && text_doc == c && track_text_curve_press(c, text, event)) return 0;
    // A handle of the selected shapes' frame scales them about the opposite handle.
    if (const int16_t handle = shape_frame_handle_at(c, event->where); handle >= 0) {
        track_shape_scale(event, handle);
        return 0;
    }
    const FixedPoint at = picture_point_of(c, event->where);
    shape_selection.probe = at;
    shape_layer* target = nullptr;
    // Anchors come first, because their hit already names the shape and needs no path search.
    if (hit_control_point(c)) {
        target = shape_selection.hit_shape;
    } else {
        target = find_path_at(c, at);
        if (target == nullptr) target = find_filled_shape_at(c, at);
    }
    bool drag = false;
    if (target != nullptr) {
        prepare_pick(event, all_points_selected(target));
        pick_all_points_of_shape(target);
        drag = all_points_selected(target);
    } else {
        prepare_pick(event, false);
        track_point_marquee(event, true);
    }
    after_pick();
    if (drag) drag_selected_points(event);
    update_last_effect_items();
    return 0;
}

// The caller must have prepared the pick, and runs after_pick once this returns. shown tells
// whether a rectangle is on the screen, so each one drawn is taken off exactly once.
void track_point_marquee(event_record* event, bool whole_shapes) {
    canvas* c = current_canvas;
    auto* w = c != nullptr ? static_cast<layer_window*>(c->window) : nullptr;
    if (w == nullptr || event == nullptr) return;
    const FixedPoint start = picture_point_of(c, event->where);
    FixedPoint now = start;
    LongRect marquee{};
    bool shown = false;
    Point mouse = event->where;
    for (;;) {
        int16_t result = 0;
        Point moved = mouse;
        wait_mouse_change(w, &moved, &result);
        mouse = moved;
        const FixedPoint at = picture_point_of(c, mouse);
        if (at.h != now.h || at.v != now.v) {
            if (shown) draw_marquee(c, marquee);
            shown = false;
            now = at;
            if (now.h != start.h || now.v != start.v) {
                marquee = spanned(start, now);
                draw_marquee(c, marquee);
                shown = true;
            }
        }
        if (result != 5) break;
    }
    // Nothing is shown if the mouse never moved or came back to the start, and then nothing is
    // picked.
    if (!shown) return;
    draw_marquee(c, marquee);
    const Fixed smallest = window_pixels(c, kSmallestMarqueePixels);
    // Both sides must be too short for the marquee to be dropped: 2 by 2 pixels picks nothing,
    // while 2 by 40 is used, so a thin sweep still works.
    if (marquee.right - marquee.left < smallest && marquee.bottom - marquee.top < smallest) return;
    if (whole_shapes)
        select_shapes_in_rect(c, marquee);
    else
        select_points_in_rect(c, marquee);
    update_last_effect_items();
}

void select_shapes_in_rect(canvas* c, const LongRect& r) {
    for_each_editable_shape(c, [&](shape_layer* s) {
        // The box test spares the walk along the path for shapes far from the rectangle.
        if (boxes_meet(s->outline_bounds, r) && shape_path_meets_rect(s, r)) pick_all_points_of_shape(s);
    });
}

void select_points_in_rect(canvas* c, const LongRect& r) {
    for_each_editable_shape(c, [&](shape_layer* s) {
        if (boxes_meet(s->outline_bounds, r)) scan_points_in_rect(s, r);
    });
}

bool shape_path_meets_rect(shape_layer* shape, const LongRect& r) {
    return shape != nullptr && path_meets(shape, r);
}

// Outlines just the segments whose starting point carries the changed mark, so the marks must be
// set beforehand. The callback captures nothing and gets the canvas through wk; the local struct
// gives the descent into child shapes a name to call itself by.
void draw_changed_segments(canvas* c) {
    struct walk {
        canvas* c;
    } wk{c};
    for_each_shape_in_tree(
        c,
        [](shape_layer* root, void* arg) {
            canvas* doc = static_cast<walk*>(arg)->c;
            struct local {
                static void draw(canvas* doc, shape_layer* s) {
                    const path_point* p = shape_points(s);
                    const int16_t n = shape_anchor_count(s);
                    for (int16_t i = 0; i < n; ++i) {
                        if (!(p[i].flags & path_point_changed)) continue;
                        const int16_t next = next_point_index(s, i);
                        if (next < 0) continue;
                        draw_segment_outline(doc, p[i], p[next], true);
                    }
                    for_each_child_shape(s, [&](shape_layer* child) { draw(doc, child); });
                }
            };
            local::draw(doc, root);
        },
        &wk);
}

void drag_selected_points(event_record* event) {
    canvas* c = current_canvas;
    auto* w = c != nullptr ? static_cast<layer_window*>(c->window) : nullptr;
    if (w == nullptr || event == nullptr) return;
    FixedPoint last = picture_point_of(c, event->where);
    mark_changed_segments(c);
    // The area before the move, kept so that the place the points leave is redrawn as well as the
    // place they reach.
    const LongRect old_area = compute_changed_area();
    // Comparing the newest record before and after shows whether a step of its own was opened.
    // Only such a step gets the shapes saved into it, and only such a step may be removed below.
    const undo_record* before = newest_undo_record();
    (void)begin_command_undo(kControlPointMoveCommand);
    undo_record* step = newest_undo_record();
    if (step != before) undo_save_changed_shapes(c);
    FixedPoint total{0, 0};
    const uint32_t pressed_at = event->when;
    const Point press = event->where;
    bool drawn = false;
    bool started = false;
    Point mouse = press;
    for (;;) {
        int16_t result = 0;
        Point moved = mouse;
        wait_mouse_change(w, &moved, &result);
        mouse = moved;
        if (!started) {
            // Stays true once set, so after the drag has begun the points also follow small moves
            // back towards the press.
            started = get_ticks() - pressed_at >= kDragStartTicks || std::abs(mouse.h - press.h) >= kDragStartPixels ||
                      std::abs(mouse.v - press.v) >= kDragStartPixels;
        }
        if (started) {
            const FixedPoint at = picture_point_of(c, mouse);
            if (at.h != last.h || at.v != last.v) {
                // Each step is relative to the last applied position and total adds them up:
                // positions 10, 13 and 12 give +3 and -1, in all +2.
                const FixedPoint delta{at.h - last.h, at.v - last.v};
                last = at;
                total.h += delta.h;
                total.v += delta.v;
                // The old outline has to be erased before the points are offset, since afterwards
                // it could no longer be drawn in the same place.
                if (drawn) draw_changed_segments(c);
                offset_selected_points(c, delta);
                draw_changed_segments(c);
                drawn = true;
            }
        }
        if (result != 5) break;
    }
    // Points dragged out and back to the exact start also give a total of zero, so that counts as
    // no move: nothing is recorded.
    if (total.h != 0 || total.v != 0) {
        record_control_point_move(&total);
        if (drawn) draw_changed_segments(c);
        (void)rebound_changed_shapes(c);
        refresh_shape_area(c, old_area);
        refresh_shape_area(c, compute_changed_area());
    } else {
        if (drawn) draw_changed_segments(c);
        // A press without a move leaves no step behind.
        if (step != nullptr && step != before) {
            // Taken out of the list before it is freed, so the list is not left holding a dead
            // record.
            unlink_undo_record(step);
            free_undo_record(step);
        }
    }
    update_last_effect_items();
    update_edit_menu();
}
