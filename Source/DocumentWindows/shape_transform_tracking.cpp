/*
 * Finds and paints the handles of the selected shapes' frame and turns a press on one into a live
 * scale, rotation or skew. The three trackers run alike: they open a shape_transform_targets on
 * the current canvas, read its bounds once, and let track_positions hand every new pointer
 * position to a lambda that updates one shape_mapping and shows it. That mapping is the whole
 * change since the press, applied to the kept copies, so rounding does not build up from step to
 * step. After the release the last mapping is recorded if any was shown, and finish closes the
 * targets on every path that called begin.
 */
#include "DocumentWindows/shape_transform_tracking.h"

#include <algorithm>
#include <cstdlib>

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Base/user_abort.h"
#include "Controls/cursor_manager.h"
#include "DocumentWindows/document_window_handlers.h"
#include "DocumentWindows/rulers_view.h"
#include "DocumentWindows/view_transform.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "SelectionOps/shape_transforms.h"
#include "Shapes/shape_layer.h"

namespace {

constexpr uint16_t kShapeFrameShiftBit = 0x200;
constexpr int16_t kShapeFrameScaleCommand = 203;
constexpr int16_t kShapeFrameRotateCommand = 204;
constexpr int16_t kShapeFrameSkewCommand = 205;
constexpr int32_t kShapeFrameHandleReach = 4;
constexpr int32_t kShapeFrameRotateCursor = 217;
constexpr int32_t kShapeFrameRefreshMargin = 4;

// add_to_frame gets nothing but a layer, so the union is gathered here. The box means something
// only while g_shape_frame_found is true: a new walk clears the flag alone, and the first shape
// then overwrites the old box.
LongRect g_shape_frame{};
bool g_shape_frame_found = false;

void add_to_frame(picture* layer) {
    if (layer->kind == picture_kind_group) {
        // The children form a ring that leads back to the group's own list head, which ends the
        // walk; a null next counts as a group without children.
        if (layer->children.next != nullptr)
            for (list_node* n = layer->children.next; n != &layer->children; n = n->next)
                add_to_frame(as_picture(as_layer(n)));
    } else if (layer->kind == picture_kind_shape) {
        const LongRect& b = as_shape(layer)->outline_bounds;
        // Only an inverted box is left out. One with no width or no height, as a straight level
        // line may have, still widens the frame.
        if (b.right < b.left || b.bottom < b.top) return;
        if (!g_shape_frame_found) {
            g_shape_frame = b;
        } else {
            g_shape_frame.left = std::min(g_shape_frame.left, b.left);
            g_shape_frame.top = std::min(g_shape_frame.top, b.top);
            g_shape_frame.right = std::max(g_shape_frame.right, b.right);
            g_shape_frame.bottom = std::max(g_shape_frame.bottom, b.bottom);
        }
        g_shape_frame_found = true;
    }
}

FixedPoint handle_point(const LongRect& b, int16_t handle) {
    // The sum needs 64 bits: in 16.16, 20000.0 + 20000.0 is 2621440000, beyond the 32-bit limit of
    // 2147483647, although the midpoint itself fits.
    const Fixed mx = static_cast<Fixed>((int64_t{b.left} + b.right) / 2);
    const Fixed my = static_cast<Fixed>((int64_t{b.top} + b.bottom) / 2);
    switch (handle) {
    case 0: return {b.left, b.bottom};
    case 1: return {b.left, my};
    case 2: return {b.left, b.top};
    case 3: return {mx, b.top};
    case 4: return {b.right, b.top};
    case 5: return {b.right, my};
    case 6: return {b.right, b.bottom};
    default: return {mx, b.bottom};
    }
}

Point window_point_of(const canvas* c, FixedPoint p) {
    const FixedPoint w = map_picture_to_window_fixed(c, p);
    // Point is filled v first while FixedPoint is filled h first, so the order changes here. The
    // shift rounds downward, so -0.5 becomes -1, not 0.
    return Point{static_cast<int16_t>(w.v >> 16), static_cast<int16_t>(w.h >> 16)};
}

// The drag's pointer positions until the release: fn(picture point) for each new window position.
template <typename Fn> void track_positions(canvas* c, const event_record* event, bool snap, Fn fn) {
    auto* w = static_cast<layer_window*>(c->window);
    // mouse stays the raw pointer position and the snapped one goes into a separate variable, so a
    // snap never feeds back into the wait. last holds the snapped point, so moves that snap to the
    // same place call fn only once.
    Point mouse = event->where, last = event->where;
    for (;;) {
        int16_t result = 0;
        wait_mouse_change(w, &mouse, &result);
        Point at = mouse;
        if (snap && guides_snap(c)) snap_to_guides(&at);
        if (at.h != last.h || at.v != last.v) {
            last = at;
            fn(map_window_to_picture(c, at));
        }
        // A result of 5 means the button is still down. The test comes after fn, so the position
        // that arrives with the release is still applied.
        if (result != 5) break;
    }
}

// One pointer position of a drag: the shapes mapped again from their copies and shown at once.
void show_position(canvas* c, shape_transform_targets& targets, const shape_mapping& m) {
    // apply starts again from the copies, so m must hold the complete mapping since the press; a
    // mapping for the last step alone would drop all the movement before it.
    Rect area = targets.apply(m);
    area.top = static_cast<int16_t>(area.top - kShapeFrameRefreshMargin);
    area.left = static_cast<int16_t>(area.left - kShapeFrameRefreshMargin);
    area.bottom = static_cast<int16_t>(area.bottom + kShapeFrameRefreshMargin);
    area.right = static_cast<int16_t>(area.right + kShapeFrameRefreshMargin);
    invalidate_canvas_rect(c, &area);
    if (c->window != nullptr) redraw_document_window_now(static_cast<layer_window*>(c->window));
    update_last_effect_items();
}

// The eight handles of every target's copy under the mapping, 7 by 7 window pixels each, drawn by
// exclusive or in the document window: the outline of a turn or slant while it is dragged.
void draw_copy_handles(canvas* c, const shape_transform_targets& targets, const shape_mapping& m) {
    saved_port keep;
    set_port(static_cast<layer_window*>(c->window));
    pen_normal();
    // Drawing the same squares twice with exclusive or restores the pixels, so a caller erases an
    // outline by calling again with the mapping it was drawn with.
    pen_mode(pen_mode_xor);
    for (int32_t i = 0; i < targets.count(); ++i) {
        const LongRect& b = targets.copy_bounds(i);
        for (int16_t h = 0; h < 8; ++h) {
            const Point p = window_point_of(c, map_shape_point(m, handle_point(b, h)));
            const Rect r{static_cast<int16_t>(p.v - 3), static_cast<int16_t>(p.h - 3), static_cast<int16_t>(p.v + 4),
                         static_cast<int16_t>(p.h + 4)};
            paint_rect(&r);
        }
    }
    pen_normal();
}

// The trackers test this first because track_positions and draw_copy_handles use the window
// without a check of their own.
bool can_track(canvas* c, const event_record* event) {
    return c != nullptr && event != nullptr && c->window != nullptr;
}

} // namespace

bool selected_shapes_frame(canvas* c, LongRect* out) {
    g_shape_frame_found = false;
    if (c == nullptr) return false;
    for_each_selected_layer_in(c, add_to_frame, false);
    if (g_shape_frame_found && out != nullptr) *out = g_shape_frame;
    return g_shape_frame_found;
}

int16_t shape_frame_handle_at(canvas* c, Point window) {
    LongRect b{};
    if (!selected_shapes_frame(c, &b)) return -1;
    // The lowest number wins where handles overlap. On a frame 6 pixels wide, a press midway
    // between the lower corners is 3 from both and takes handle 0, not 6.
    for (int16_t h = 0; h < 8; ++h) {
        const Point p = window_point_of(c, handle_point(b, h));
        if (std::abs(p.h - window.h) <= kShapeFrameHandleReach && std::abs(p.v - window.v) <= kShapeFrameHandleReach) return h;
    }
    return -1;
}

// Sets neither port nor pen, so the caller must have both ready. Each square spans 3 pixels either
// side of its point, one less than the reach of a press.
void draw_shape_frame_handles(const canvas* c) {
    LongRect b{};
    if (!selected_shapes_frame(const_cast<canvas*>(c), &b)) return;
    for (int16_t h = 0; h < 8; ++h) {
        const Point p = window_point_of(c, handle_point(b, h));
        const Rect r{static_cast<int16_t>(p.v - 3), static_cast<int16_t>(p.h - 3), static_cast<int16_t>(p.v + 4),
                     static_cast<int16_t>(p.h + 4)};
        paint_rect(&r);
    }
}

void track_shape_scale(event_record* event, int16_t handle) {
    canvas* c = current_canvas;
    if (!can_track(c, event) || handle < 0 || handle > 7) return;
    const FixedPoint press = map_window_to_picture(c, event->where);
    // Shift is read once, at the press; pressing or releasing it during the drag changes nothing.
    const bool shift = (event->modifiers & kShapeFrameShiftBit) != 0;
    shape_transform_targets targets;
    if (!targets.begin(kShapeFrameScaleCommand)) {
        // finish is called even when begin fails, so each tracker pairs the two calls on this path
        // as well.
        targets.finish();
        return;
    }
    const LongRect b = targets.bounds();
    const Fixed mx = static_cast<Fixed>((int64_t{b.left} + b.right) / 2);
    const Fixed my = static_cast<Fixed>((int64_t{b.top} + b.bottom) / 2);
    // One row per handle: the point that stays, the axes the handle scales and the cursor. Handle
    // 0, lower left, keeps the upper right corner and scales both axes; handle 1 keeps the right
    // side and scales x alone.
    struct row {
        Fixed ax, ay;
        bool x, y;
        int32_t cursor;
    } const rows[8] = {{b.right, b.top, true, true, 120},  {b.right, my, true, false, 118},
                       {b.right, b.bottom, true, true, 117}, {mx, b.bottom, false, true, 119},
                       {b.left, b.bottom, true, true, 116},  {b.left, my, true, false, 118},
                       {b.left, b.top, true, true, 121},    {mx, b.top, false, true, 119}};
    const row& r = rows[handle];
    set_cursor_by_id(r.cursor, false);
    shape_mapping m;
    m.kind = shape_mapping_kind::scale;
    m.x_on = r.x;
    m.y_on = r.y;
    m.anchor = FixedPoint{r.ax, r.ay};
    bool moved = false;
    // A factor is the pointer's distance from the anchor over that of the press. With the anchor
    // at 100 and the press at 200, a pointer at 250 gives 1.5, and one at 50 gives -0.5, which
    // mirrors the shapes. Measuring from the press and not from the handle's centre avoids a jump
    // when the handle is caught off centre.
    track_positions(c, event, true, [&](FixedPoint at) {
        if (at == m.anchor || press == m.anchor) return;
        // An axis whose press lies on the anchor cannot be scaled from it.
        const Fixed fx = press.h != r.ax ? fixed_div(at.h - r.ax, press.h - r.ax) : 0x10000;
        const Fixed fy = press.v != r.ay ? fixed_div(at.v - r.ay, press.v - r.ay) : 0x10000;
        m.x_factor = fx;
        m.y_factor = fy;
        if (r.x && r.y && shift) {
            // The longer side of the frame sets the common size, and each axis keeps its own sign
            // so that mirroring survives. On a 200 by 100 frame, factors of 1.5 and -0.8 become
            // 1.5 and -1.5. A square frame follows fy.
            const Fixed size = std::abs(b.right - b.left > b.bottom - b.top ? fx : fy);
            m.x_factor = fx < 0 ? -size : size;
            m.y_factor = fy < 0 ? -size : size;
        }
        show_position(c, targets, m);
        moved = true;
    });
    // The lambda writes to m by reference, so this records the last mapping shown. A drag that
    // showed none records no command.
    if (moved) record_adjust_shape_handles(m.x_on, m.y_on, m.x_factor, m.y_factor, &m.anchor);
    targets.finish();
}

void track_shape_rotation(event_record* event) {
    canvas* c = current_canvas;
    if (!can_track(c, event)) return;
    const FixedPoint press = map_window_to_picture(c, event->where);
    shape_transform_targets targets;
    if (!targets.begin(kShapeFrameRotateCommand)) {
        targets.finish();
        return;
    }
    const LongRect b = targets.bounds();
    shape_mapping m;
    m.kind = shape_mapping_kind::rotation;
    // The centre is fixed before the drag, since the bounds of the shapes change as they turn.
    m.anchor = FixedPoint{static_cast<Fixed>((int64_t{b.left} + b.right) / 2),
                          static_cast<Fixed>((int64_t{b.top} + b.bottom) / 2)};
    set_cursor_by_id(kShapeFrameRotateCursor, false);
    const Fixed a0 = fixed_atan2(press.h - m.anchor.h, press.v - m.anchor.v);
    bool moved = false;
    track_positions(c, event, false, [&](FixedPoint at) {
        if (at == m.anchor) return;
        // The old outline must be erased before the matrix changes below, or the exclusive or
        // would hit other pixels and leave the old squares behind.
        if (moved) draw_copy_handles(c, targets, m);
        // The turn counts from the press angle, not from the last position: a press at 30 degrees
        // and a pointer at 75 give 45, however the pointer got there.
        const Fixed d = fixed_atan2(at.h - m.anchor.h, at.v - m.anchor.v) - a0;
        m.matrix[0] = frac_cos(d);
        m.matrix[1] = frac_sin(d);
        m.matrix[2] = -frac_sin(d);
        m.matrix[3] = frac_cos(d);
        show_position(c, targets, m);
        draw_copy_handles(c, targets, m);
        moved = true;
    });
    if (moved) {
        record_rotate_shapes(m.matrix, &m.anchor);
        // Erases the outline left by the last position; without a move none was drawn, and drawing
        // here would leave one.
        draw_copy_handles(c, targets, m);
    }
    targets.finish();
}

void track_shape_skew(event_record* event, int16_t handle) {
    canvas* c = current_canvas;
    if (!can_track(c, event) || (handle != 1 && handle != 3 && handle != 5 && handle != 7)) return;
    const FixedPoint press = map_window_to_picture(c, event->where);
    shape_transform_targets targets;
    if (!targets.begin(kShapeFrameSkewCommand)) {
        targets.finish();
        return;
    }
    const LongRect b = targets.bounds();
    const Fixed w = b.right - b.left, h = b.bottom - b.top;
    shape_mapping m;
    m.kind = shape_mapping_kind::skew;
    m.matrix[0] = m.matrix[3] = 0x10000;
    m.matrix[1] = m.matrix[2] = 0;
    // The side opposite the handle stays: the mapping is taken about a corner of that side, so that the
    // recorded matrix and anchor alone replay the same skew.
    m.anchor = handle == 1 ? FixedPoint{b.right, b.top} : handle == 3 ? FixedPoint{b.left, b.bottom}
                                                                       : FixedPoint{b.left, b.top};
    m.translation = m.anchor;
    set_cursor_by_id(handle == 1 || handle == 5 ? 123 : 122, false);
    bool moved = false;
    track_positions(c, event, true, [&](FixedPoint at) {
        const Fixed dx = at.h - press.h, dy = at.v - press.v;
        // The new matrix is built in a copy because m must still describe the outline on screen
        // until it is erased. A frame with no extent along the needed axis leaves the copy equal
        // to m.
        shape_mapping next = m;
        if ((handle == 1 || handle == 5) && w != 0) {
            const Fixed sign = handle == 1 ? -1 : 1;
            // Seen from the anchor, the left side lies at -w and the right side at +w, hence the
            // sign. With w = 100, moving the left side by -20 or the right side by 20 gives 1.2.
            // Moving the right side by -100 lands it on the opposite side and gives 0, which the
            // test for a singular matrix rejects.
            next.matrix[0] = 0x10000 + sign * fixed_div(dx, w);
            next.matrix[2] = sign * fixed_div(dy, w);
        } else if ((handle == 3 || handle == 7) && h != 0) {
            const Fixed sign = handle == 3 ? -1 : 1;
            // The same for top and bottom, with the height as divisor: on a frame 100 high,
            // dragging the bottom 50 to the right gives 0.5, so points shift sideways by half
            // their distance from the top.
            next.matrix[1] = sign * fixed_div(dx, h);
            next.matrix[3] = 0x10000 + sign * fixed_div(dy, h);
        }
        // A singular matrix leaves the shapes where the last position put them.
        if (fixed_mul(next.matrix[0], next.matrix[3]) == fixed_mul(next.matrix[1], next.matrix[2])) return;
        if (moved) draw_copy_handles(c, targets, m);
        m = next;
        show_position(c, targets, m);
        draw_copy_handles(c, targets, m);
        moved = true;
    });
    if (moved) {
        record_skew_shapes(m.matrix, &m.anchor);
        draw_copy_handles(c, targets, m);
    }
    targets.finish();
}
