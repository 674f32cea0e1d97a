/*
 * Marks friskets and lets the mouse move, copy, scale, rotate or skew the marked ones.
 * selection_adjuster_click chooses the action: moves, rotations and skews stay inside follow_drag
 * until the release, while a scale is just started there, advanced by calls of track_handle_scale
 * and ended by finish_frisket_transform. The running transform is kept in g_adjuster as a point
 * function, and the geometry of the friskets changes once, after the drag and after the undo step
 * is opened. Frames, outlines and handles are drawn by toggling, so each must be toggled off with
 * the same geometry and marks it was drawn with before either changes.
 */
#include "DocumentWindows/selection_adjuster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "Base/current_document.h"
#include "Base/long_rect.h"
#include "Base/menu_state.h"
#include "Base/ring_list.h"
#include "Base/user_abort.h"
#include "Controls/cursor_manager.h"
#include "Controls/tool_info_fields.h"
#include "DocumentWindows/document_view_space.h"
#include "DocumentWindows/rulers_view.h"
#include "DocumentWindows/selection_tools.h"
#include "DocumentWindows/view_transform.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Scripts/undo_steps.h"
#include "Selections/canvas_selection.h"
#include "Selections/channel_list.h"
#include "Selections/frisket.h"
#include "Selections/frisket_editing.h"
#include "Selections/path_outline.h"
#include "SelectionOps/frisket_script_commands.h"
#include "Selections/select_mask.h"
#include "Selections/selection_state.h"
#include "Selections/selection_tool_settings.h"
#include "Selections/selection_undo.h"
#include "Shapes/shape_hit_test.h"

namespace {

constexpr uint16_t kCommandKey = 0x100, kShiftKey = 0x200, kOptionKey = 0x800;
constexpr Fixed kOne = 0x10000;
constexpr int16_t kMoveStep = 240, kRotateStep = 248, kScaleStep = 249, kSkewStep = 250;
constexpr int32_t kMoveCursor = 216, kCopyMoveCursor = 405, kRotateCursor = 217;
constexpr int32_t kSkewAcrossCursor = 123, kSkewDownCursor = 122;

enum transform_kind { transform_none, transform_scale, transform_rotate, transform_skew };

// The handle display and the one transform that can run at a time. The field kind decides which of
// the factors below transformed() reads; those of the other kinds keep values from earlier drags.
struct adjuster_state {
    // Whether the inverted handles are on screen now. It must match the screen, since drawing them
    // a second time erases them.
    bool handles_shown = false;
    // Set from the Shift key of a press; while it is off, toggle_frisket_mark can add marks but
    // not take them away.
    bool extend_marking = false;
    // True just while a handle scale runs. Rotations and skews finish inside their own call and
    // leave it false.
    bool transform_in_progress = false;
    // Set by the first transform_changed of a drag; finish_frisket_transform alters the friskets
    // and closes the undo step only when it is set.
    bool changed = false;
    bool quad_shown = false;
    FixedPoint quad[4]{};
    transform_kind kind = transform_none;
    // Set for skews: the friskets then go through set_frisket_winding after their points have
    // changed.
    bool wind_after = false;
    LongRect start_bounds{};
    // The press and the last mouse point of a handle scale, in picture coordinates.
    FixedPoint press{}, last{};
    int handle = 0;
    Fixed anchor_x = 0, anchor_y = 0;
    bool scale_x_on = false, scale_y_on = false;
    Fixed scale_x = kOne, scale_y = kOne;
    FixedPoint centre{};
    Fixed cos_a = kOne, sin_a = 0;
    bool skew_along_x = false;
    // The line that stays still in a skew, and how far a point moves in x and y for each pixel of
    // distance from that line (16.16).
    Fixed skew_anchor = 0, skew_fx = 0, skew_fy = 0;
    Rect old_window_bounds{};
};
adjuster_state g_adjuster;

canvas* doc() {
    return current_canvas;
}

layer_window* window_of(const canvas* c) {
    return c ? static_cast<layer_window*>(c->window) : nullptr;
}

// A list head whose next is null counts as no friskets, which also keeps list_is_empty from being
// asked about it.
bool has_friskets(const canvas* c) {
    return c != nullptr && c->friskets.next != nullptr && !list_is_empty(&c->friskets);
}

// Bounds are left, top, right, bottom in 16.16. Equal sides still count, so a single point or a
// straight line has bounds; a low side above its high side means there are none.
bool has_bounds(const frisket* f) {
    return f->bounds[0] <= f->bounds[2] && f->bounds[1] <= f->bounds[3];
}

bool is_open_group(const frisket* f) {
    return f->group && f->open;
}

// Rounds to the nearest whole pixel, halves upwards: 1.5 (0x18000) gives 2 and -0.5 gives 0. The
// sum is unsigned because a signed one could overflow.
Fixed round_to_pixel(Fixed v) {
    return Fixed((uint32_t(v) + 0x8000u) & 0xffff0000u);
}


// Handles run from the top left down the left side, along the bottom, up the right side and back
// along the top. Even numbers are corners and odd ones edge middles; kScaleRows, skew_drag and the
// tests of handle & 1 depend on this order. The middles are summed in 64 bits so that large
// coordinates cannot overflow.
FixedPoint handle_point(const Fixed b[4], int i) {
    const Fixed mx = Fixed((int64_t(b[0]) + b[2]) / 2), my = Fixed((int64_t(b[1]) + b[3]) / 2);
    switch (i) {
    case 0: return {b[0], b[1]};
    case 1: return {b[0], my};
    case 2: return {b[0], b[3]};
    case 3: return {mx, b[3]};
    case 4: return {b[2], b[3]};
    case 5: return {b[2], my};
    case 6: return {b[2], b[1]};
    default: return {mx, b[1]};
    }
}

// Inverts a 5 by 5 pixel square around each handle point. A second call with the same bounds and
// view restores the screen.
void invert_handles(frisket* f, void* context) {
    const auto* c = static_cast<const canvas*>(context);
    if (!has_bounds(f)) return;
    for (int i = 0; i < 8; ++i) {
        const Point p = map_picture_to_window(c, handle_point(f->bounds, i));
        const Rect r{int16_t(p.v - 2), int16_t(p.h - 2), int16_t(p.v + 3), int16_t(p.h + 3)};
        invert_rect(&r);
    }
}

// A search for a handle: the point, the picture length of one window pixel (16.16), and the handle
// found, or -1.
struct handle_hit {
    FixedPoint p;
    Fixed z;
    int handle = -1;
};

// Accepts the area of the drawn square, converted to picture units. At a zoom of 2 a window pixel
// is 0.5 picture pixels, so the hit runs from 1 pixel before the handle to 1.5 after it. Once one
// is found the later friskets of the walk are skipped.
void test_handles(frisket* f, void* context) {
    auto* hit = static_cast<handle_hit*>(context);
    if (hit->handle >= 0 || !has_bounds(f)) return;
    for (int i = 0; i < 8; ++i) {
        const FixedPoint h = handle_point(f->bounds, i);
        if (hit->p.h > h.h - 2 * hit->z && hit->p.h < h.h + 3 * hit->z && hit->p.v > h.v - 2 * hit->z &&
            hit->p.v < h.v + 3 * hit->z) {
            hit->handle = i;
            return;
        }
    }
}

int find_handle_at_point(FixedPoint p) {
    canvas* c = doc();
    handle_hit hit{p, get_inverse_zoom(c)};
    // The walk starts at the end of the list, so where handles overlap the later frisket wins.
    // Closed groups have handles around the whole group, as when drawn.
    walk_marked_friskets(&c->friskets, test_handles, &hit, false, true);
    return hit.handle;
}

void union_bounds(frisket* f, void* context) {
    auto* out = static_cast<LongRect*>(context);
    if (!has_bounds(f)) return;
    out->left = std::min(out->left, f->bounds[0]);
    out->top = std::min(out->top, f->bounds[1]);
    out->right = std::max(out->right, f->bounds[2]);
    out->bottom = std::max(out->bottom, f->bounds[3]);
}

// The start of a union: sides the wrong way round, so that the first frisket replaces all four and
// bounds_empty tells when none did.
LongRect empty_bounds() {
    return LongRect{frisket_empty_low, frisket_empty_low, frisket_empty_high, frisket_empty_high};
}

bool bounds_empty(const LongRect& r) {
    return r.left > r.right || r.top > r.bottom;
}

// The rectangle starts as all zeros, which counts as empty and is replaced by the first result
// instead of being joined with it.
void union_window_bounds(frisket* f, void* context) {
    auto* out = static_cast<Rect*>(context);
    Rect r{};
    if (frisket_window_bounds(f, &r)) return;
    if (out->top >= out->bottom || out->left >= out->right)
        *out = r;
    else
        *out = Rect{std::min(out->top, r.top), std::min(out->left, r.left), std::max(out->bottom, r.bottom),
                    std::max(out->right, r.right)};
}

// Clipped to the view's content, so the area outside it in the window is not redrawn. An empty
// rectangle, or one wholly outside the view, does nothing.
void invalidate_window_area(const Rect& r) {
    canvas* c = doc();
    layer_window* w = window_of(c);
    if (w == nullptr || r.top >= r.bottom || r.left >= r.right) return;
    Rect view{};
    get_view_content_rect(c, &view);
    Rect clipped{std::max(r.top, view.top), std::max(r.left, view.left), std::min(r.bottom, view.bottom),
                 std::min(r.right, view.right)};
    if (clipped.top < clipped.bottom && clipped.left < clipped.right) invalidate_window_rect(w, &clipped);
}

Rect marked_window_bounds() {
    Rect r{};
    walk_marked_friskets(&doc()->friskets, union_window_bounds, &r, false, true);
    return r;
}

bool any_selected(const canvas* c) {
    bool any = false;
    for_each_frisket_in_list(&c->friskets, [&](frisket* f) { any = any || frisket_is_selected(f); });
    return any;
}

// The undo hooks may be unset, and then a change goes ahead without a step. This must come before
// the friskets change, and commit_step after.
void open_step(int16_t command) {
    if (selection_undo.selection != nullptr) selection_undo.selection(doc(), command);
}

void commit_step() {
    if (selection_undo.commit != nullptr) selection_undo.commit();
}

// After a change of the friskets: the selection follows the selected ones; the fields and menus follow.
void after_frisket_change(bool step_open) {
    canvas* c = doc();
    // With no selected frisket the canvas's selection is left as it is.
    if (any_selected(c)) apply_friskets_to_selection(c);
    invalidate_document_window(c);
    // Closed after the selection has been rebuilt, so that this change falls inside the same step.
    if (step_open) commit_step();
    end_selection_drawing_if_empty();
    update_selection_fields(0);
    update_last_effect_items();
    update_edit_menu();
}

// Holes and group members hang from the same list, so one recursion clears the marks of both at
// any depth.
void clear_marks_in(list_node* head) {
    for_each_frisket_in_list(head, [](frisket* f) {
        f->flags &= uint16_t(~frisket_marked);
        clear_marks_in(&f->holes);
    });
}

// A press without Shift starts a new set of marks. The handles go first, because erasing them
// walks the marked friskets and would find none once the marks are cleared.
void set_extend_marking(bool shift) {
    g_adjuster.extend_marking = shift;
    if (shift) return;
    show_frisket_handles(false);
    clear_marks_in(&doc()->friskets);
    end_selection_drawing_if_empty();
}

// The point in the picture (16.16), kept on whole pixels while the canvas holds a rectangle selection.
FixedPoint picture_point(const canvas* c, Point window) {
    FixedPoint p = map_window_to_picture(c, window);
    if (c->selection_is_rect) p = FixedPoint{round_to_pixel(p.h), round_to_pixel(p.v)};
    return p;
}

// Follows the pressed mouse; step is called with each new window point until the release.
template <typename Step> void follow_drag(Point from, Step step) {
    layer_window* w = window_of(doc());
    Point now = from;
    for (;;) {
        Point moved = now;
        int16_t result = 0;
        wait_mouse_change(w, &moved, &result);
        now = moved;
        // Called before the result is tested, so the last point reported is handled too and step
        // runs at least once, even for a press without movement.
        step(now);
        if (result != 5) break;
    }
}

// The point and the reach in picture pixels. Once near is set, test_edge computes no more
// distances.
struct edge_reach {
    double x, y, limit;
    bool near = false;
};

void test_edge(const FixedPoint* a, const FixedPoint* b, int16_t, void* context) {
    auto* r = static_cast<edge_reach*>(context);
    if (!r->near && distance_to_segment(r->x, r->y, a->h / 65536.0, a->v / 65536.0, b->h / 65536.0,
                                        b->v / 65536.0) <= r->limit)
        r->near = true;
}

// Whether an edge of the frisket (its polygon, or its curve path when it has control points), its holes or
// its members passes within reach (16.16) of the point.
bool outline_near(frisket* f, FixedPoint p, Fixed reach) {
    edge_reach r{p.h / 65536.0, p.v / 65536.0, reach / 65536.0};
    if (!f->group && (f->flags & frisket_control_points)) {
        for_each_path_edge(f, test_edge, &r);
    } else if (!f->group && f->points != nullptr && f->point_count > 0) {
        const auto* pts = reinterpret_cast<const frisket_point*>(*f->points);
        // Each edge reads entry i + 1, so the count stops one short of the entries held: 4 points
        // with 5 entries give 4 edges, 4 points with 4 entries give 3.
        const int32_t n = std::min<int32_t>(f->point_count, frisket_point_entries(f) - 1);
        for (int32_t i = 0; i < n && !r.near; ++i) {
            const FixedPoint a{pts[i].x, pts[i].y}, b{pts[i + 1].x, pts[i + 1].y};
            test_edge(&a, &b, 0, &r);
        }
    }
    if (r.near) return true;
    bool near = false;
    // The short circuit stops the search of the children at the first one within reach.
    for_each_frisket_child(f, [&](frisket* child) { near = near || outline_near(child, p, reach); });
    return near;
}

// The last frisket of the list (open groups entered, closed ones as units) whose outline passes within
// reach of the point.
frisket* find_frisket_near_edge(list_node* head, FixedPoint p, Fixed reach) {
    for (list_node* n = head->prev; n != head; n = n->prev) {
        auto* f = reinterpret_cast<frisket*>(n);
        if (is_open_group(f)) {
            if (frisket* inner = find_frisket_near_edge(&f->holes, p, reach)) return inner;
            continue;
        }
        if (outline_near(f, p, reach)) return f;
    }
    return nullptr;
}

// The frisket under a press: one whose outline passes within two window pixels of it (the press snapped
// to guides first), else one that holds it.
frisket* frisket_under_press(Point window, bool* marked) {
    canvas* c = doc();
    if (marked) *marked = false;
    if (!has_friskets(c)) return nullptr;
    Point snapped = window;
    if (guides_snap(c)) snap_to_guides(&snapped);
    // Two window pixels as a picture length: at a zoom of 2 this is 1 picture pixel, at a zoom of
    // 0.5 it is 4.
    frisket* f = find_frisket_near_edge(&c->friskets, map_window_to_picture(c, snapped), 2 * get_inverse_zoom(c));
    // The test for the inside takes the unsnapped point, so a guide nearby cannot pull the press
    // into another frisket.
    if (f == nullptr) return find_frisket_at_point(window, marked);
    if (marked) *marked = (f->flags & frisket_marked) != 0;
    return f;
}

// Rounds halves upwards, adding in 64 bits so that a coordinate near the upper limit does not
// overflow.
Point whole_pixel(FixedPoint p) {
    return Point{int16_t((int64_t(p.v) + 0x8000) >> 16), int16_t((int64_t(p.h) + 0x8000) >> 16)};
}

// The selection tools' Info read-outs show a picture rectangle while a drag changes it.
void show_info_corners(FixedPoint top_left, FixedPoint bottom_right) {
    update_info_for_selection_tools(info_point_word(whole_pixel(top_left)), info_point_word(whole_pixel(bottom_right)),
                                    true);
}

// The frames drawn while friskets move: each marked frisket's window rectangle.
std::vector<Rect> g_move_frames;

void collect_frame(frisket* f, void* context) {
    (void)context;
    if (!has_bounds(f)) return;
    const canvas* c = doc();
    // Rounded outwards, so that the frame encloses the frisket: sides at 2.25 and 5.25 become 2
    // and 6, while whole values stay.
    const Rect pixels{int16_t(f->bounds[1] >> 16), int16_t(f->bounds[0] >> 16),
                      int16_t((f->bounds[3] + 0xffff) >> 16), int16_t((f->bounds[2] + 0xffff) >> 16)};
    g_move_frames.push_back(map_picture_rect_to_window(c, pixels));
}

// Drawn an even number of times, the frames vanish. g_move_frames may therefore be changed only
// while they are off the screen.
void toggle_move_frames() {
    draw_in_view([](const canvas*) {
        pen_pattern_grey(true);
        for (const Rect& r : g_move_frames)
            frame_rect(&r);
    });
}

void translate_marked(frisket* f, void* context) {
    const auto* d = static_cast<const FixedPoint*>(context);
    f->flags &= uint16_t(~frisket_outline_pending);
    translate_frisket(f, d->h, d->v);
    compute_frisket_bounds(f);
}

// Closed groups are translated as units. Each frisket's own bounds are recomputed in the walk,
// before those of the list.
void translate_all_marked(FixedPoint d) {
    walk_marked_friskets(&doc()->friskets, translate_marked, &d, false, true);
    compute_frisket_list_bounds(&doc()->friskets, true);
}

// The friskets have not moved yet, so their outlines are drawn displaced by the total. Erasing
// needs the total and the frames of the previous call.
void toggle_move_feedback(FixedPoint total) {
    toggle_move_frames();
    draw_frisket_list_outline_offset(&doc()->friskets, total.h, total.v);
}

// Frames are built anew from the unmoved bounds each time, so rounding does not add up over a
// drag.
void collect_moved_frames(FixedPoint total) {
    g_move_frames.clear();
    walk_marked_friskets(&doc()->friskets, collect_frame, nullptr, false, true);
    // The shift is the difference of two mapped points, which cancels the scroll position: if the
    // picture's origin lies at 40 in the window and the displacement maps to 60, the frames shift
    // by 20.
    const Point offset = map_picture_to_window(doc(), total), origin = map_picture_to_window(doc(), FixedPoint{0, 0});
    for (Rect& r : g_move_frames) {
        r.top = int16_t(r.top + offset.v - origin.v);
        r.bottom = int16_t(r.bottom + offset.v - origin.v);
        r.left = int16_t(r.left + offset.h - origin.h);
        r.right = int16_t(r.right + offset.h - origin.h);
    }
}

// The marked friskets follow the mouse as outlines; they move once, at the release.
void track_frisket_move(const event_record* event) {
    canvas* c = doc();
    // Here the Option key affects just the cursor; the copies were made by
    // selection_adjuster_click before the drag.
    const bool copying = (event->modifiers & kOptionKey) != 0;
    const FixedPoint press = picture_point(c, event->where);
    // The handles have to be erased while the friskets still stand where the handles were drawn.
    show_frisket_handles(false);
    // Taken before the move, since afterwards the friskets no longer tell which area they left.
    g_adjuster.old_window_bounds = marked_window_bounds();
    set_cursor_by_id(copying ? kCopyMoveCursor : kMoveCursor, false);
    FixedPoint total{0, 0};
    LongRect start = empty_bounds();
    compute_marked_bounds(&start);
    // The marked friskets' pixel rectangle snaps to guides by its edges as it moves.
    const Rect box{int16_t(start.top >> 16), int16_t(start.left >> 16), int16_t((int64_t(start.bottom) + 0xffff) >> 16),
                   int16_t((int64_t(start.right) + 0xffff) >> 16)};
    const Point press_pixel = map_window_to_picture_short(c, event->where);
    collect_moved_frames(total);
    toggle_move_feedback(total);
    follow_drag(event->where, [&](Point now) {
        snap_moving_rect_to_guides(c, &now, box, int16_t(press_pixel.h - box.left), int16_t(press_pixel.v - box.top));
        const FixedPoint p = picture_point(c, now);
        // Measured from the press, not from the previous point, so the steps of the drag cannot
        // drift.
        const FixedPoint moved{p.h - press.h, p.v - press.v};
        if (moved.h == total.h && moved.v == total.v) return;
        // Erases with the old total and frames before both are replaced.
        toggle_move_feedback(total);
        total = moved;
        collect_moved_frames(total);
        toggle_move_feedback(total);
        show_info_corners(FixedPoint{start.left + total.h, start.top + total.v},
                          FixedPoint{start.right + total.h, start.bottom + total.v});
    });
    toggle_move_feedback(total);
    g_move_frames.clear();
    const bool moved = total.h != 0 || total.v != 0;
    if (moved) {
        // Opened only for a real displacement, and before the points change; a plain click leaves
        // no move step.
        open_step(kMoveStep);
        translate_all_marked(total);
        // The area the friskets left and the one they now cover both need redrawing.
        invalidate_window_area(g_adjuster.old_window_bounds);
        invalidate_window_area(marked_window_bounds());
        record_canvas_friskets(true);
    }
    set_cursor_by_id(cursor_arrow, false);
    after_frisket_change(moved);
}

// A rubber band in the window between the press and the mouse, on whole picture pixels.
void mark_by_rectangle(const event_record* event) {
    canvas* c = doc();
    const Point a = map_window_to_picture_short(c, event->where);
    Point b = a;
    bool shown = false;
    Rect frame{};
    // Puts the corners in order, so the band may be dragged in any direction from the press.
    auto band = [&] {
        const Rect r{std::min(a.v, b.v), std::min(a.h, b.h), std::max(a.v, b.v), std::max(a.h, b.h)};
        return r;
    };
    auto toggle = [&] { draw_in_view([&](const canvas*) { frame_rect(&frame); }); };
    follow_drag(event->where, [&](Point now) {
        b = map_window_to_picture_short(c, now);
        // The old frame must be erased before its coordinates are overwritten.
        if (shown) toggle();
        frame = map_picture_rect_to_window(c, band());
        shown = true;
        toggle();
    });
    if (shown) toggle();
    const Rect r = band();
    // A band under 3 picture pixels both ways counts as a click and marks nothing. Without Shift
    // the marks were already cleared by the press, so clicking an empty place unmarks everything.
    // A band of 10 by 1 still counts.
    if (r.right - r.left < 3 && r.bottom - r.top < 3) return;
    const LongRect band16{int32_t(r.left) << 16, int32_t(r.top) << 16, int32_t(r.right) << 16,
                          int32_t(r.bottom) << 16};
    show_frisket_handles(false);
    struct local {
        static void toggle_overlapping(list_node* head, const LongRect& b) {
            for_each_frisket_in_list(head, [&](frisket* f) {
                // The members of an open group are tested one by one; a closed group is tested by
                // the bounds of the whole.
                if (is_open_group(f)) {
                    toggle_overlapping(&f->holes, b);
                    return;
                }
                if (!has_bounds(f)) return;
                // Bounds are compared, not outlines, and touching is enough: a band from 2 to 5
                // takes a frisket that starts at 5. With Shift the marked ones among them lose
                // their mark.
                if (f->bounds[0] <= b.right && f->bounds[2] >= b.left && f->bounds[1] <= b.bottom &&
                    f->bounds[3] >= b.top)
                    toggle_frisket_mark(f);
            });
        }
    };
    local::toggle_overlapping(&c->friskets, band16);
    show_frisket_handles(true);
    end_selection_drawing_if_empty();
}

// Without friskets a press inside the selection drags the selection's mask by whole pixels.
void drag_selection_outline(const event_record* event) {
    canvas* c = doc();
    const Point start = map_window_to_picture_short(c, event->where);
    Point end = start;
    // The frame is kept in window pixels and follows the mouse smoothly, while the mask later
    // moves by the difference of two whole picture pixels.
    const Rect bounds = map_picture_rect_to_window(c, c->selection_bounds);
    Point offset{0, 0};
    auto toggle = [&] {
        draw_in_view([&](const canvas*) {
            pen_pattern_grey(true);
            Rect r = bounds;
            r.top = int16_t(r.top + offset.v);
            r.bottom = int16_t(r.bottom + offset.v);
            r.left = int16_t(r.left + offset.h);
            r.right = int16_t(r.right + offset.h);
            frame_rect(&r);
        });
    };
    toggle();
    const Rect box = c->selection_bounds;
    follow_drag(event->where, [&](Point now) {
        snap_moving_rect_to_guides(c, &now, box, int16_t(start.h - box.left), int16_t(start.v - box.top));
        // Erased here with the old offset and drawn again below with the new one.
        toggle();
        offset = Point{int16_t(now.v - event->where.v), int16_t(now.h - event->where.h)};
        end = map_window_to_picture_short(c, now);
        toggle();
        update_selection_fields(0);
    });
    toggle();
    // A press that ends on the same picture pixel leaves the mask untouched.
    if (end.h != start.h || end.v != start.v)
        translate_selection_mask(int16_t(end.h - start.h), int16_t(end.v - start.v));
}

// The point function of the running transform.
FixedPoint transformed(FixedPoint p) {
    const adjuster_state& s = g_adjuster;
    FixedPoint out = p;
    switch (s.kind) {
    case transform_scale:
        // The distance from the anchor is multiplied, so the anchor stays still: with the anchor
        // at 10 and a factor of 1.5, a point at 30 goes to 40. An axis that is off passes
        // unchanged.
        if (s.scale_x_on) out.h = s.anchor_x + fixed_mul(p.h - s.anchor_x, s.scale_x);
        if (s.scale_y_on) out.v = s.anchor_y + fixed_mul(p.v - s.anchor_y, s.scale_y);
        break;
    case transform_rotate: {
        const Fixed dx = p.h - s.centre.h, dy = p.v - s.centre.v;
        // The vertical axis points down, so a positive angle turns clockwise on screen: for a
        // quarter turn (cosine 0, sine 1) a point right of the centre goes below it.
        out.h = s.centre.h + fixed_mul(dx, s.cos_a) - fixed_mul(dy, s.sin_a);
        out.v = s.centre.v + fixed_mul(dx, s.sin_a) + fixed_mul(dy, s.cos_a);
        break;
    }
    case transform_skew: {
        // The shift grows with the distance from the anchor line, and points on the line stay.
        // With a vertical factor of 0.2, a point 50 pixels from the line moves down by 10.
        const Fixed d = (s.skew_along_x ? p.h : p.v) - s.skew_anchor;
        out.h = p.h + fixed_mul(d, s.skew_fx);
        out.v = p.v + fixed_mul(d, s.skew_fy);
        break;
    }
    default:
        break;
    }
    // Rounding sits in the point function itself, so the previewed corners and the final points
    // follow the same rule.
    if (doc() != nullptr && doc()->selection_is_rect) out = FixedPoint{round_to_pixel(out.h), round_to_pixel(out.v)};
    return out;
}

void transform_point(Fixed* x, Fixed* y, void*) {
    const FixedPoint p = transformed(FixedPoint{*x, *y});
    *x = p.h;
    *y = p.v;
}

void toggle_quad() {
    draw_in_view([](const canvas* c) {
        pen_pattern_grey(true);
        Point w[4];
        for (int i = 0; i < 4; ++i)
            w[i] = map_picture_to_window(c, g_adjuster.quad[i]);
        move_to(w[0].h, w[0].v);
        // The index wraps at 4, which closes the figure back to the first corner.
        for (int i = 1; i <= 4; ++i)
            line_to(w[i % 4].h, w[i % 4].v);
    });
}

// Measures the marked friskets before anything changes: start_bounds feeds the anchors and the
// preview, old_window_bounds the later redraw. The handles are then erased, and the caller sets
// the factors for its kind.
void start_transform(transform_kind kind) {
    adjuster_state& s = g_adjuster;
    s.kind = kind;
    s.changed = false;
    s.wind_after = kind == transform_skew;
    s.start_bounds = empty_bounds();
    compute_marked_bounds(&s.start_bounds);
    s.old_window_bounds = marked_window_bounds();
    show_frisket_handles(false);
    s.quad_shown = false;
}

// Each change of the running transform: the outline of the marked bounds follows it, and the first one
// opens the undo step.
void transform_changed(int16_t step) {
    adjuster_state& s = g_adjuster;
    // A transform that never reports a change opens no undo step.
    if (!s.changed) {
        open_step(step);
        s.changed = true;
    }
    // The old outline has to go before its corners are recomputed.
    if (s.quad_shown) toggle_quad();
    const LongRect& b = s.start_bounds;
    // Listed around the rectangle, so that corners 0 and 2 are opposite each other for the
    // read-out and the lines do not cross.
    const FixedPoint corners[4] = {{b.left, b.top}, {b.right, b.top}, {b.right, b.bottom}, {b.left, b.bottom}};
    for (int i = 0; i < 4; ++i)
        s.quad[i] = transformed(corners[i]);
    show_info_corners(s.quad[0], s.quad[2]);
    toggle_quad();
    s.quad_shown = true;
}

// Bounds are computed again from the moved points, since turned or slanted old bounds would not
// fit the new shape.
void apply_transform_to(frisket* f, void*) {
    f->flags &= uint16_t(~frisket_outline_pending);
    for_each_frisket_point(f, transform_point, nullptr);
    compute_frisket_bounds(f);
}

void wind_marked(frisket* f, void*) {
    set_frisket_winding(f, 0);
}

Point mouse_in_window() {
    layer_window* w = window_of(doc());
    Point p{};
    if (w == nullptr) return p;
    saved_port keep;
    set_port(w);
    get_mouse(&p);
    return p;
}

// The table of scale handles: which side anchors each axis (0 low, 1 middle, 2 high) and the cursor.
struct scale_row {
    int8_t anchor_x, anchor_y;
    bool x, y;
    int16_t cursor;
};
// Rows follow the numbering of handle_point, and each anchor lies opposite its handle. Row 0, the
// top left corner, holds the right and bottom sides and scales both axes; row 1, the left middle,
// holds the right side and scales x alone.
constexpr scale_row kScaleRows[8] = {
    {2, 2, true, true, 117}, {2, 1, true, false, 118}, {2, 0, true, true, 120}, {1, 0, false, true, 119},
    {0, 0, true, true, 121}, {0, 1, true, false, 118}, {0, 2, true, true, 116}, {1, 2, false, true, 119},
};

Fixed side(Fixed low, Fixed high, int8_t which) {
    return which == 0 ? low : which == 2 ? high : Fixed((int64_t(low) + high) / 2);
}

// Just sets the scale up and returns with the drag still running; track_handle_scale and
// finish_frisket_transform carry it on.
void start_scale(const event_record* event, int handle) {
    adjuster_state& s = g_adjuster;
    start_transform(transform_scale);
    const scale_row& row = kScaleRows[handle];
    s.handle = handle;
    s.anchor_x = side(s.start_bounds.left, s.start_bounds.right, row.anchor_x);
    s.anchor_y = side(s.start_bounds.top, s.start_bounds.bottom, row.anchor_y);
    s.scale_x_on = row.x;
    s.scale_y_on = row.y;
    s.scale_x = s.scale_y = kOne;
    // Starting with last equal to the press means that tracking calls without movement change
    // nothing.
    s.press = s.last = map_window_to_picture(doc(), event->where);
    s.transform_in_progress = true;
    set_cursor_by_id(row.cursor, false);
}

// A 16.16 quotient: 3 pixels over 2 give 0x18000, or 1.5. The divisor must not be zero, which the
// callers check. A tiny divisor can give a result beyond 32 bits, hence the clamp.
Fixed ratio(Fixed num, Fixed den) {
    return Fixed(std::clamp<int64_t>((int64_t(num) << 16) / den, INT32_MIN, INT32_MAX));
}

void rotate_drag(const event_record* event) {
    adjuster_state& s = g_adjuster;
    start_transform(transform_rotate);
    // Fixed for the whole drag; the angles below are all taken around it.
    s.centre = marked_friskets_centre();
    s.cos_a = kOne;
    s.sin_a = 0;
    set_cursor_by_id(kRotateCursor, false);
    const canvas* c = doc();
    const FixedPoint press = map_window_to_picture(c, event->where);
    // The angle of the press is subtracted later, so the friskets turn by the difference. A press
    // level with the centre on its right and a mouse straight below it give 90 degrees.
    const double a0 = std::atan2(double(press.v - s.centre.v), double(press.h - s.centre.h));
    follow_drag(event->where, [&](Point now) {
        const FixedPoint p = map_window_to_picture(c, now);
        // On the centre itself the mouse has no direction, so the last angle stays.
        if (p.h == s.centre.h && p.v == s.centre.v) return;
        const double a = std::atan2(double(p.v - s.centre.v), double(p.h - s.centre.h)) - a0;
        s.cos_a = Fixed(std::lround(std::cos(a) * 65536.0));
        s.sin_a = Fixed(std::lround(std::sin(a) * 65536.0));
        transform_changed(kRotateStep);
    });
    finish_frisket_transform();
}

void skew_drag(const event_record* event, int handle) {
    adjuster_state& s = g_adjuster;
    start_transform(transform_skew);
    const LongRect& b = s.start_bounds;
    // The left and right middles (1 and 5) measure distances horizontally, the bottom and top
    // middles (3 and 7) vertically.
    s.skew_along_x = handle == 1 || handle == 5;
    // The anchor is the side opposite the handle: right for the left middle, left for the right,
    // top for the bottom middle and bottom for the top one.
    s.skew_anchor = handle == 1 ? b.right : handle == 5 ? b.left : handle == 3 ? b.top : b.bottom;
    s.skew_fx = s.skew_fy = 0;
    set_cursor_by_id(s.skew_along_x ? kSkewAcrossCursor : kSkewDownCursor, false);
    const canvas* c = doc();
    const FixedPoint press = map_window_to_picture(c, event->where);
    // Distance of the press from the anchor line, the divisor of both factors.
    const Fixed h = (s.skew_along_x ? press.h : press.v) - s.skew_anchor;
    follow_drag(event->where, [&](Point now) {
        const FixedPoint p = map_window_to_picture(c, now);
        // A press or a mouse on the anchor line gives no factor.
        if (h == 0 || (s.skew_along_x ? p.h : p.v) == s.skew_anchor) return;
        // A point as far from the line as the press follows the mouse exactly: pressed 100 pixels
        // away and moved by 20, the factor is 0.2 (13107). Movement towards or away from the line
        // counts as well, and stretches the shape.
        s.skew_fx = ratio(p.h - press.h, h);
        s.skew_fy = ratio(p.v - press.v, h);
        transform_changed(kSkewStep);
    });
    finish_frisket_transform();
}

} // namespace

// Calls fn for marked friskets, or for all when asked, from the end of the list to its start. Open
// groups are entered whatever their own mark. A closed group goes to fn whole with group_units;
// otherwise its members are walked with all set, because the group's mark stands for them.
void walk_marked_friskets(list_node* head, frisket_fn fn, void* context, bool all, bool group_units) {
    if (head == nullptr || head->next == nullptr || fn == nullptr) return;
    for (list_node* n = head->prev; n != head;) {
        list_node* before = n->prev; // the function may put a copy before this frisket
        auto* f = reinterpret_cast<frisket*>(n);
        const bool marked = (f->flags & frisket_marked) != 0;
        if (is_open_group(f)) {
            walk_marked_friskets(&f->holes, fn, context, all, group_units);
        } else if (marked || all) {
            if (!f->group || group_units)
                fn(f, context);
            else
                walk_marked_friskets(&f->holes, fn, context, true, group_units);
        }
        n = before;
    }
}

void for_each_frisket(frisket_fn fn, void* context, bool group_units) {
    if (canvas* c = doc()) walk_marked_friskets(&c->friskets, fn, context, false, group_units);
}

void set_frisket_mark(frisket* path) {
    if (path) path->flags |= frisket_marked;
}

void clear_frisket_mark(frisket* path) {
    if (path) path->flags &= uint16_t(~frisket_marked);
}

// Removes a mark only when the last press extended the marking; otherwise a marked frisket stays
// marked.
void toggle_frisket_mark(frisket* path) {
    if (path == nullptr) return;
    if (g_adjuster.extend_marking && (path->flags & frisket_marked))
        clear_frisket_mark(path);
    else
        set_frisket_mark(path);
}

void mark_all_friskets(canvas* c) {
    const bool current = c == nullptr || c == doc();
    if (c == nullptr) c = doc();
    if (c == nullptr) return;
    const bool adjuster = current && current_tool_kind == tool_kind_selection_adjuster;
    // Erased under the old marks and drawn again under the new ones; with the set changed in
    // between, the inversion would leave handles behind.
    if (adjuster) show_frisket_handles(false);
    for_each_frisket_in_list(&c->friskets, [](frisket* f) { set_frisket_mark(f); });
    if (adjuster) show_frisket_handles(true);
    if (current) {
        end_selection_drawing_if_empty();
        update_last_effect_items();
    }
}

// Turns marks into selection. A group passes the walk on to its members and its own flags are not
// touched.
void select_marked_friskets(canvas* c) {
    if (c == nullptr) return;
    struct local {
        static void walk(list_node* head) {
            for_each_frisket_in_list(head, [](frisket* f) {
                if (f->group) {
                    walk(&f->holes);
                } else if (f->flags & frisket_marked) {
                    f->flags = uint16_t((f->flags | frisket_selected) & ~frisket_marked);
                }
            });
        }
    };
    local::walk(&c->friskets);
}

// Opens no undo step itself; the caller has to do so first, as clear_marked_friskets does.
void delete_marked_friskets() {
    canvas* c = doc();
    if (!has_friskets(c)) return;
    if (current_tool_kind == tool_kind_selection_adjuster) show_frisket_handles(false);
    // Must come before the removal, while the marked friskets can still be measured.
    invalidate_window_area(marked_window_bounds());
    bool selected = false;
    struct local {
        static void remove_marked(list_node* head, bool* selected) {
            for (list_node* n = head->next; n != head;) {
                // Read before the frisket is freed, since its list node goes with it.
                list_node* next = n->next;
                auto* f = reinterpret_cast<frisket*>(n);
                if (f->flags & frisket_marked) {
                    *selected = *selected || frisket_is_selected(f);
                    list_remove(n);
                    free_frisket(f);
                } else if (f->group) {
                    // An unmarked group loses its marked members, and is itself removed when none
                    // remain.
                    remove_marked(&f->holes, selected);
                    if (f->holes.next == nullptr || list_is_empty(&f->holes)) {
                        list_remove(n);
                        free_frisket(f);
                    }
                }
                n = next;
            }
        }
    };
    local::remove_marked(&c->friskets, &selected);
    clear_marks_in(&c->friskets);
    record_canvas_friskets(true);
    // Deleting friskets that were not selected leaves the selection as it is.
    if (selected) apply_friskets_to_selection(c);
    end_selection_drawing_if_empty();
    update_last_effect_items();
}

void clear_marked_friskets(canvas* c) {
    // Refuses other canvases, because delete_marked_friskets works on the current one whatever was
    // passed here.
    if (c == nullptr || c != current_canvas || !has_friskets(c)) return;
    begin_canvas_undo_with_selection(c, kClearPathsUndo);
    delete_marked_friskets();
}

// The copy goes just before the original and takes over the mark, so a following drag moves the
// copy and leaves the original in place. If no copy can be made, the original keeps its mark.
void duplicate_frisket(frisket* path) {
    if (path == nullptr) return;
    frisket* copy = copy_frisket(path);
    if (copy == nullptr) return;
    copy->flags |= frisket_marked;
    list_insert_after(as_node(path)->prev, as_node(copy));
    clear_frisket_mark(path);
}

frisket* find_frisket_at_point(Point window, bool* marked) {
    canvas* c = doc();
    if (marked) *marked = false;
    if (!has_friskets(c)) return nullptr;
    const FixedPoint p = map_window_to_picture(c, window);
    struct local {
        static frisket* find(list_node* head, FixedPoint p) {
            // Searched from the end, so of overlapping friskets the later one is found.
            for (list_node* n = head->prev; n != head; n = n->prev) {
                auto* f = reinterpret_cast<frisket*>(n);
                if (is_open_group(f)) {
                    if (frisket* inner = find(&f->holes, p)) return inner;
                    continue;
                }
                // Cheap rejection by the bounds, edges included, before the exact test.
                if (!has_bounds(f) || p.h < f->bounds[0] || p.h > f->bounds[2] || p.v < f->bounds[1] ||
                    p.v > f->bounds[3])
                    continue;
                if (frisket_contains_point(p.h, p.v, f)) return f;
            }
            return nullptr;
        }
    };
    frisket* f = local::find(&c->friskets, p);
    if (f && marked) *marked = (f->flags & frisket_marked) != 0;
    return f;
}

// The result keeps its sides the wrong way round when nothing is marked.
void compute_marked_bounds(LongRect* out) {
    if (out == nullptr) return;
    *out = empty_bounds();
    if (canvas* c = doc()) walk_marked_friskets(&c->friskets, union_bounds, out, false, true);
}

// Adds to what out already holds and does not reset it, so the caller must start it with empty
// bounds.
void compute_selected_bounds(list_node* head, LongRect* out) {
    if (out == nullptr) return;
    for_each_frisket_in_list(head, [&](frisket* f) {
        if (f->group)
            compute_selected_bounds(&f->holes, out);
        else if (f->flags & frisket_selected)
            union_bounds(f, out);
    });
}

FixedPoint marked_friskets_centre() {
    LongRect b = empty_bounds();
    if (canvas* c = doc())
        for_each_frisket_in_list(&c->friskets, [&](frisket* f) {
            if (f->flags & frisket_marked) union_bounds(f, &b);
        });
    // Marks at the top level of the list come first; without any bounds from them, the walk that
    // enters open groups is tried. With nothing marked the centre is 0, 0.
    if (bounds_empty(b)) compute_marked_bounds(&b);
    if (bounds_empty(b)) return FixedPoint{0, 0};
    return FixedPoint{Fixed((int64_t(b.left) + b.right) / 2), Fixed((int64_t(b.top) + b.bottom) / 2)};
}

// Returns true when there is no rectangle, and out is then unchanged. The margin of 5 window
// pixels leaves room for the handles, which reach 2 to 3 pixels past the bounds.
bool frisket_window_bounds(const frisket* path, Rect* out) {
    if (path == nullptr || out == nullptr || !has_bounds(path)) return true;
    const canvas* c = doc();
    const Rect pixels{int16_t(path->bounds[1] >> 16), int16_t(path->bounds[0] >> 16),
                      int16_t((path->bounds[3] + 0xffff) >> 16), int16_t((path->bounds[2] + 0xffff) >> 16)};
    Rect r = map_picture_rect_to_window(c, pixels);
    *out = Rect{int16_t(r.top - 5), int16_t(r.left - 5), int16_t(r.bottom + 5), int16_t(r.right + 5)};
    return false;
}

// Showing and hiding are the same inversion, so a call that asks for the present state must do
// nothing. Hide before changing marks, bounds or view, and show afterwards.
void show_frisket_handles(bool show) {
    canvas* c = doc();
    if (show == g_adjuster.handles_shown || window_of(c) == nullptr) return;
    bool drew = false;
    draw_in_view([&](const canvas* cc) {
        walk_marked_friskets(&c->friskets, invert_handles, const_cast<canvas*>(cc), false, true);
        drew = true;
    });
    // The flag follows only if the drawing really ran; otherwise the screen still has the old
    // state.
    if (drew) g_adjuster.handles_shown = show;
}

// For use after a repaint has wiped the handles: nothing is drawn, and the next call to show them
// inverts them onto the fresh picture.
void frisket_handles_painted_over() {
    g_adjuster.handles_shown = false;
}

int frisket_handle_at(Point window) {
    canvas* c = doc();
    return has_friskets(c) ? find_handle_at_point(map_window_to_picture(c, window)) : -1;
}

bool press_on_frisket_handle(const event_record* event) {
    return event != nullptr && frisket_handle_at(event->where) >= 0;
}

bool frisket_transform_in_progress() {
    return g_adjuster.transform_in_progress;
}

// One step of a running handle scale, to be called repeatedly; it reads the mouse itself and takes
// nothing from the event.
void track_handle_scale(const event_record* event) {
    (void)event;
    adjuster_state& s = g_adjuster;
    if (!s.transform_in_progress || s.kind != transform_scale) return;
    Point mouse = mouse_in_window();
    if (guides_snap(doc())) snap_to_guides(&mouse);
    const FixedPoint p = map_window_to_picture(doc(), mouse);
    if (p.h == s.last.h && p.v == s.last.v) return;
    s.last = p;
    const bool press_on_x = s.press.h == s.anchor_x, press_on_y = s.press.v == s.anchor_y;
    // With the mouse on a corner handle's anchor both factors would be 0 and flatten the friskets
    // to a point, so the last scale stays. With the press on the anchor in both axes there is
    // nothing to divide by.
    if ((p.h == s.anchor_x && p.v == s.anchor_y) || (press_on_x && press_on_y)) return;
    // An axis whose press lies on the anchor stays as it is.
    Fixed sx = s.scale_x_on && !press_on_x ? ratio(p.h - s.anchor_x, s.press.h - s.anchor_x) : kOne;
    // With the anchor at 100 and the press at 0, a mouse at -50 gives 1.5, and one at 200 gives
    // -1, which mirrors the friskets.
    Fixed sy = s.scale_y_on && !press_on_y ? ratio(p.v - s.anchor_y, s.press.v - s.anchor_y) : kOne;
    const bool corner = (s.handle & 1) == 0;
    if (corner && (get_current_modifiers() & kShiftKey)) {
        const LongRect& b = s.start_bounds;
        // With Shift the factor of the longer side serves both axes, while each keeps its own sign
        // so that mirroring survives. For bounds 200 wide and 100 high, factors 1.5 and -0.8
        // become 1.5 and -1.5. Equal sides follow the vertical factor.
        if (int64_t(b.bottom) - b.top < int64_t(b.right) - b.left)
            sy = sy < 0 ? -std::abs(sx) : std::abs(sx);
        else
            sx = sx < 0 ? -std::abs(sy) : std::abs(sy);
    }
    s.scale_x = sx;
    s.scale_y = sy;
    transform_changed(kScaleStep);
}

// The common end of scales, rotations and skews. Without a running transform it clears the
// progress flag and returns.
void finish_frisket_transform() {
    adjuster_state& s = g_adjuster;
    canvas* c = doc();
    s.transform_in_progress = false;
    if (c == nullptr || s.kind == transform_none) return;
    if (s.quad_shown) toggle_quad();
    s.quad_shown = false;
    const bool changed = s.changed;
    if (changed) {
        // The kind and factors must still be set here, because each point goes through
        // transformed(); they take effect once, on the original points.
        walk_marked_friskets(&c->friskets, apply_transform_to, nullptr, false, true);
        compute_frisket_list_bounds(&c->friskets, true);
        // Walked with groups opened up, so that the winding is set on the members and not on a
        // closed group.
        if (s.wind_after) walk_marked_friskets(&c->friskets, wind_marked, nullptr, false, false);
        invalidate_window_area(s.old_window_bounds);
        invalidate_window_area(marked_window_bounds());
        record_canvas_friskets(true);
    } else {
        // Nothing changed, so the handles erased at the start come back in the same places.
        show_frisket_handles(true);
    }
    s.kind = transform_none;
    s.changed = false;
    set_cursor_by_id(cursor_arrow, false);
    after_frisket_change(changed);
}

void selection_adjuster_click(const event_record* event, bool handles_allowed) {
    canvas* c = doc();
    layer_window* w = window_of(c);
    if (event == nullptr || w == nullptr) return;
    saved_port keep;
    set_port(w);
    const uint16_t m = event->modifiers & 0x1B00;
    if (!has_friskets(c)) {
        // Without friskets the selection itself is dragged, except with Command and Option held
        // together.
        if (press_in_selection(event) && (m & (kCommandKey | kOptionKey)) != (kCommandKey | kOptionKey))
            drag_selection_outline(event);
        update_selection_fields(0);
        return;
    }
    if (handles_allowed) {
        // Handles are tried before outlines, so a handle lying over another frisket wins.
        const int handle = find_handle_at_point(map_window_to_picture(c, event->where));
        if (handle >= 0) {
            if (!(m & kCommandKey)) {
                // Returns with the mouse still down and the scale in progress, unlike the two
                // drags below.
                start_scale(event, handle);
                return;
            }
            // Command turns an edge middle into a skew and a corner into a rotation.
            if (handle & 1)
                skew_drag(event, handle);
            else
                rotate_drag(event);
            // A turned or slanted outline is no longer an upright rectangle, so points need not
            // stay on whole pixels from now on.
            c->selection_is_rect = 0;
            return;
        }
    }
    const bool shift = (m & kShiftKey) != 0;
    bool marked = false;
    frisket* hit = frisket_under_press(event->where, &marked);
    // A plain press on a marked frisket keeps the marks as they are, so that several can be
    // dragged together.
    if (!(hit && marked && !shift)) {
        set_extend_marking(shift);
        if (hit) {
            // With Shift the handles are still on screen, since set_extend_marking left them, and
            // must be erased before the mark changes.
            if (shift) show_frisket_handles(false);
            hit = frisket_under_press(event->where, nullptr);
            toggle_frisket_mark(hit);
            show_frisket_handles(true);
        }
    }
    if (hit == nullptr) {
        mark_by_rectangle(event);
        return;
    }
    update_last_effect_items();
    // A Shift press just changes marks and starts no drag.
    if (shift) return;
    if (m & kOptionKey) {
        // Gathered first, because duplicating inserts friskets and moves marks, which should not
        // happen under the walk.
        std::vector<frisket*> marked_ones;
        walk_marked_friskets(
            &c->friskets, [](frisket* f, void* ctx) { static_cast<std::vector<frisket*>*>(ctx)->push_back(f); },
            &marked_ones, false, true);
        for (frisket* f : marked_ones)
            duplicate_frisket(f);
    }
    track_frisket_move(event);
}
