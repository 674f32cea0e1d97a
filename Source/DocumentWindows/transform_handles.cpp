/*
 * Draws the eight squares around a transformed layer in xor and turns a press on one into a scale,
 * turn or slant. A press passes the hit test, then a drag loop maps the pointer to picture
 * coordinates and asks one of three step functions for a new transform. Each step starts from the
 * transform at the press, so rounding does not build up during a long drag. The layer's stored
 * transform is the shared state: the squares are drawn from it, so they are erased before it
 * changes and drawn again afterwards. Shape layers go to their own tracking.
 */
#include "DocumentWindows/transform_handles.h"

#include <cstdlib>

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Controls/cursor_manager.h"
#include "DocumentWindows/document_view_space.h"
#include "DocumentWindows/rulers_view.h"
#include "DocumentWindows/selection_tools.h"
#include "DocumentWindows/shape_transform_tracking.h"
#include "DocumentWindows/view_transform.h"
#include "EditOps/layer_transform.h"
#include "EditOps/transform_commands.h"
#include "Base/user_abort.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Scripts/script_list_commands.h"
#include "Scripts/undo_steps.h"
#include "Scripts/undo_sub_steps.h"

namespace {

constexpr uint16_t kTurnKey = 0x100; // Ctrl: turn with a corner, slant with an edge
constexpr uint16_t kEvenKey = 0x200; // Shift: a corner scales both axes alike
constexpr int16_t kReleased = 2;
constexpr int16_t kMoved = 5;
constexpr int32_t kTurnCursor = 217;
// Indexed by handle: opposite edges share a cursor (118 for 1 and 5, 119 for 3 and 7), while each
// corner has its own.
constexpr int32_t kScaleCursors[kTransformHandles] = {120, 118, 117, 119, 116, 118, 121, 119};
// The squares are tested corners first, top-left before top-right before bottom-left before bottom-right.
constexpr int16_t kSearchOrder[kTransformHandles] = {2, 4, 0, 6, 3, 1, 5, 7};

// The sum is scaled in 64 bits before it is halved, so a half pixel survives: edges 10 and 15 give
// 12.5, which is 0xC8000 in 16.16.
Fixed middle_of(int32_t a, int32_t b) {
    return static_cast<Fixed>((static_cast<int64_t>(a) + b) * 65536 / 2);
}

// The handle points in source coordinates.
void source_handle_points(const Rect& b, FixedPoint out[kTransformHandles]) {
    const Fixed left = long_to_fixed(b.left), top = long_to_fixed(b.top);
    // Right and bottom are exclusive, so less one puts these handles on the last column and row:
    // edges 0 and 100 give 99, while the middle stays at 50.
    const Fixed right = long_to_fixed(b.right - 1), bottom = long_to_fixed(b.bottom - 1);
    const Fixed mid_h = middle_of(b.left, b.right), mid_v = middle_of(b.top, b.bottom);
    out[0] = {left, bottom};
    out[1] = {left, mid_v};
    out[2] = {left, top};
    out[3] = {mid_h, top};
    out[4] = {right, top};
    out[5] = {right, mid_v};
    out[6] = {right, bottom};
    out[7] = {mid_h, bottom};
}

// Seven pixels each way with the point in the middle: h = 10 gives left 7 and an exclusive right
// of 14. Painting and hit testing share it, so the area drawn is the area that can be pressed.
Rect handle_square(Point p) {
    return Rect{static_cast<int16_t>(p.v - 3), static_cast<int16_t>(p.h - 3), static_cast<int16_t>(p.v + 4),
                static_cast<int16_t>(p.h + 4)};
}

// Rests on the numbering alone: even handles are corners, odd ones edge middles. The cursor table,
// the anchors and the skew cases depend on the same numbering.
bool is_corner(int16_t handle) {
    return (handle & 1) == 0;
}

// A transform the handles may show: invertible, and the source not collapsed below a pixel either way.
bool usable(layer_transform* t, const Rect& source) {
    if (!invert_layer_transform(t)) return false;
    Fixed box[4];
    transformed_rect_bounds(source, *t, box);
    // The box is in 16.16, so 0x10000 is one pixel. The subtraction is widened because two
    // far-apart edges can differ by more than 32 bits hold.
    return static_cast<int64_t>(box[2]) - box[0] >= 0x10000 &&
           static_cast<int64_t>(box[3]) - box[1] >= 0x10000;
}

// Drawing and hit testing both start here, so a hidden or locked layer neither shows handles nor
// takes a press on one.
picture* handled_layer(canvas* c) {
    picture* layer = c ? c->current_layer : nullptr;
    if (!is_transformed_layer(layer) || transform_source_picture(layer) == nullptr) return nullptr;
    if (layer->flags & (layer_flag_hidden | layer_flag_locked)) return nullptr;
    return layer;
}

} // namespace

// The transform comes from the caller, and the layer supplies only its source's bounds. Each point
// goes from source to picture through t, then to the window through the canvas's view. On false,
// out is left unwritten.
bool transform_handle_points(const canvas* c, const picture* layer, const layer_transform& t,
                             Point out[kTransformHandles]) {
    const picture* source = transform_source_picture(layer);
    if (c == nullptr || source == nullptr) return false;
    FixedPoint points[kTransformHandles];
    source_handle_points(source->bounds, points);
    for (int i = 0; i < kTransformHandles; ++i) {
        transform_point_fixed(t, &points[i]);
        out[i] = map_picture_to_window(c, points[i]);
    }
    return true;
}

void paint_transform_handles(const canvas* c, const picture* layer, const layer_transform& t) {
    Point points[kTransformHandles];
    if (!transform_handle_points(c, layer, t, points)) return;
    for (const Point& p : points) {
        const Rect r = handle_square(p);
        paint_rect(&r);
    }
}

// The transform is read from the layer when the squares are drawn, so a second call erases them
// only while the layer still holds the transform of the first.
void draw_transform_handles() {
    canvas* c = current_canvas;
    picture* layer = handled_layer(c);
    if (layer == nullptr || c->window == nullptr) return;
    draw_in_canvas_view(
        c, true,
        [](void* context, const canvas* view) {
            auto* handled = static_cast<picture*>(context);
            paint_transform_handles(view, handled, layer_transform_of(handled));
        },
        layer);
}

bool find_transform_handle(Point where, int16_t* handle) {
    canvas* c = current_canvas;
    picture* layer = handled_layer(c);
    // A press needs the layer to be selected, which the drawing does not ask for.
    if (layer == nullptr || !layer->selected) return false;
    Point points[kTransformHandles];
    if (!transform_handle_points(c, layer, layer_transform_of(layer), points)) return false;
    // On a layer that is small on screen the squares overlap and the first hit wins: with all
    // eight on one spot, the press gets handle 2.
    for (int16_t h : kSearchOrder) {
        const Rect r = handle_square(points[h]);
        if (where.h >= r.left && where.h < r.right && where.v >= r.top && where.v < r.bottom) {
            *handle = h;
            return true;
        }
    }
    return false;
}

// Both points go back through t0 first, so the factors are measured along the source's own axes
// even when the layer is turned. Each factor is the pointer's distance from the anchor over the
// press's distance. For a source from 0 to 100 across and handle 5, the anchor is at 0, and a
// press at 100 dragged to 150 gives sx = 1.5. out is written only on success.
bool scale_transform_step(const layer_transform& t0, const Rect& b, int16_t handle, FixedPoint press,
                          FixedPoint now, bool proportional, layer_transform* out) {
    inverse_transform_point_fixed(t0, &press);
    inverse_transform_point_fixed(t0, &now);
    // The anchor: the corner or the edge middle opposite the handle, in source coordinates.
    const Fixed left = long_to_fixed(b.left), top = long_to_fixed(b.top);
    const Fixed right = long_to_fixed(b.right), bottom = long_to_fixed(b.bottom);
    const Fixed mid_h = middle_of(b.left, b.right), mid_v = middle_of(b.top, b.bottom);
    const FixedPoint anchors[kTransformHandles] = {{right, top},    {right, mid_v}, {right, bottom},
                                                   {mid_h, bottom}, {left, bottom}, {left, mid_v},
                                                   {left, top},     {mid_h, top}};
    const FixedPoint a = anchors[handle];
    // The top and bottom middles leave x alone and the side middles leave y alone; a corner scales
    // both.
    const bool x_axis = handle != 3 && handle != 7, y_axis = handle != 1 && handle != 5;
    if ((now.h == a.h && now.v == a.v) || (press.h == a.h && press.v == a.v)) return false;
    // The press's distance from the anchor is the divisor below, so it may not be zero on an axis
    // that is scaled.
    if ((x_axis && press.h == a.h) || (y_axis && press.v == a.v)) return false;
    // A pointer beyond the anchor gives a negative factor, which mirrors the layer.
    Fixed sx = x_axis ? fixed_div(now.h - a.h, press.h - a.h) : kTransformOne;
    Fixed sy = y_axis ? fixed_div(now.v - a.v, press.v - a.v) : kTransformOne;
    if (proportional && is_corner(handle)) {
        // The longer source side sets the size for both axes, while each keeps its own sign so
        // that one can be mirrored alone. For a source of 200 by 100, factors of 1.5 and -1.2
        // become 1.5 and -1.5. Equal sides take the y factor.
        if (b.right - b.left > b.bottom - b.top)
            sy = sy < 0 ? -std::abs(sx) : std::abs(sx);
        else
            sx = sx < 0 ? -std::abs(sy) : std::abs(sy);
    }
    // Tested after the even scaling, which can replace a zero on the shorter axis with the other
    // factor.
    if (sx == 0 || sy == 0) return false;
    layer_transform t = t0;
    // The transform ties a source point to a dest point. Scaling that source point about the
    // anchor and sending it through t0 gives the new dest, which holds the anchor still. With the
    // anchor at 0, source_x at 50 and a factor of 1.5, the new dest is where t0 puts 75.
    FixedPoint p{t0.source_x, t0.source_y};
    if (x_axis) p.h = a.h + fixed_mul(t0.source_x - a.h, sx);
    if (y_axis) p.v = a.v + fixed_mul(t0.source_y - a.v, sy);
    transform_point_fixed(t0, &p);
    t.dest_x = p.h;
    t.dest_y = p.v;
    // The xx and yx terms carry the source's x axis and the xy and yy terms its y axis, so each
    // pair takes one factor.
    t.forwards_xx = fixed_mul(t0.forwards_xx, sx);
    t.forwards_yx = fixed_mul(t0.forwards_yx, sx);
    t.forwards_xy = fixed_mul(t0.forwards_xy, sy);
    t.forwards_yy = fixed_mul(t0.forwards_yy, sy);
    if (!usable(&t, b)) return false;
    *out = t;
    return true;
}

// The turn is the difference between the pointer's angle and the press's angle about k, so the
// layer does not jump when the drag begins. A turn keeps lengths, so there is no test for a
// collapsed result and no source rectangle is needed.
bool rotate_transform_step(const layer_transform& t0, FixedPoint k, FixedPoint press, FixedPoint now,
                           layer_transform* out) {
    if (now.h == k.h && now.v == k.v) return false;
    const Fixed angle = fixed_atan2(now.h - k.h, now.v - k.v) - fixed_atan2(press.h - k.h, press.v - k.v);
    const Fract co = frac_cos(angle), si = frac_sin(angle);
    layer_transform t = t0;
    // The dest point turns as an offset from k. At a quarter turn co is 0 and si is 1, so a point
    // 10 to the right of k goes to 10 below it.
    const Fixed dx = t0.dest_x - k.h, dy = t0.dest_y - k.v;
    t.dest_x = k.h + frac_mul(dx, co) - frac_mul(dy, si);
    t.dest_y = k.v + frac_mul(dx, si) + frac_mul(dy, co);
    // The axis terms are directions, so they turn by the same matrix without k.
    t.forwards_xx = frac_mul(t0.forwards_xx, co) - frac_mul(t0.forwards_yx, si);
    t.forwards_yx = frac_mul(t0.forwards_xx, si) + frac_mul(t0.forwards_yx, co);
    t.forwards_xy = frac_mul(t0.forwards_xy, co) - frac_mul(t0.forwards_yy, si);
    t.forwards_yy = frac_mul(t0.forwards_xy, si) + frac_mul(t0.forwards_yy, co);
    if (!invert_layer_transform(&t)) return false;
    *out = t;
    return true;
}

// The dragged edge follows the pointer both along and across itself while the opposite edge stays.
// The points are not taken back through t0, because the dest point and the forward terms are in
// picture units too.
bool skew_transform_step(const layer_transform& t0, const Rect& b, int16_t handle, FixedPoint press,
                         FixedPoint now, layer_transform* out) {
    const int32_t width = b.right - b.left, height = b.bottom - b.top;
    // The width and height are divisors below, and a corner would otherwise land in the default
    // case, which serves handle 7.
    if (width <= 0 || height <= 0 || is_corner(handle)) return false;
    const Fixed dx = now.h - press.h, dy = now.v - press.v;
    layer_transform t = t0;
    switch (handle) {
    case 1:
        // The dest point moves with the pointer and the x axis gives the move back over the width:
        // with dx = 10 and a width of 200, each column gives back 0.05, so the right edge stays.
        // This takes the source point to be on the left edge.
        t.dest_x = t0.dest_x + dx;
        t.dest_y = t0.dest_y + dy;
        t.forwards_xx = t0.forwards_xx - dx / width;
        t.forwards_yx = t0.forwards_yx - dy / width;
        break;
    case 3:
        t.dest_x = t0.dest_x + dx;
        t.dest_y = t0.dest_y + dy;
        t.forwards_xy = t0.forwards_xy - dx / height;
        t.forwards_yy = t0.forwards_yy - dy / height;
        break;
    case 5:
        // Here the dest point stays and the move is spread over the width, so the left edge holds
        // still.
        t.forwards_xx = t0.forwards_xx + dx / width;
        t.forwards_yx = t0.forwards_yx + dy / width;
        break;
    default:
        t.forwards_xy = t0.forwards_xy + dx / height;
        t.forwards_yy = t0.forwards_yy + dy / height;
        break;
    }
    if (!usable(&t, b)) return false;
    *out = t;
    return true;
}

namespace {

enum class drag_kind { scale, rotate, skew };

// Follows the mouse until the release, showing each new transform with the handles; one undo step opened
// at the first change, recorded and rendered at the release.
void track_transform_drag(canvas* c, picture* layer, event_record* event, drag_kind kind, int16_t handle) {
    auto* window = static_cast<layer_window*>(c->window);
    const picture* source = transform_source_picture(layer);
    if (window == nullptr || source == nullptr) return;
    const Rect source_bounds = source->bounds;
    // Copied before the loop, which overwrites the layer's transform while each step still needs
    // the one at the press.
    const layer_transform t0 = layer_transform_of(layer);
    const FixedPoint press = map_window_to_picture(c, event->where);
    const FixedPoint centre{middle_of(layer->bounds.left, layer->bounds.right),
                            middle_of(layer->bounds.top, layer->bounds.bottom)};
    // Read once at the press, so pressing or releasing Shift during the drag has no effect.
    const bool proportional = (event->modifiers & kEvenKey) != 0;
    set_cursor_by_id(kind == drag_kind::rotate ? kTurnCursor
                     : kind == drag_kind::skew ? ((handle == 1 || handle == 5) ? 123 : 122)
                                               : kScaleCursors[handle],
                     false);
    const int16_t undo_id = kind == drag_kind::scale    ? kScaleTransformDrag
                            : kind == drag_kind::rotate ? kRotateTransformDrag
                                                        : kSkewTransformDrag;
    bool changed = false;
    Point last = event->where;
    for (;;) {
        int16_t result = 0;
        Point moved = last;
        wait_mouse_change(window, &moved, &result);
        if (result != kMoved) {
            // The release ends the drag where the pointer let go, after moves the wait did not report.
            saved_port keep;
            set_port(window);
            get_mouse(&moved);
        }
        // Snapping comes before the comparison with last, so moves that snap to the same place
        // cause no redraw.
        if (kind != drag_kind::rotate && guides_snap(c)) snap_to_guides(&moved);
        if (moved.h != last.h || moved.v != last.v) {
            last = moved;
            const FixedPoint now = map_window_to_picture(c, moved);
            layer_transform next{};
            const bool step = kind == drag_kind::scale ? scale_transform_step(t0, source_bounds, handle,
                                                                              press, now, proportional, &next)
                              : kind == drag_kind::rotate
                                  ? rotate_transform_step(t0, centre, press, now, &next)
                                  : skew_transform_step(t0, source_bounds, handle, press, now, &next);
            // A refused step leaves the last accepted transform in place, and the drag goes on.
            if (step) {
                if (!changed) {
                    begin_command_undo(undo_id);
                    // Must come before the first set_layer_transform, which overwrites the old
                    // transform. A press without an accepted move never gets here and leaves no
                    // undo step.
                    undo_save_layer_transform(layer);
                    changed = true;
                }
                // Erases the squares at the old transform; the call after the set draws them at
                // the new one. The first erase relies on the handles being on the window when the
                // drag starts.
                draw_transform_handles();
                set_layer_transform(layer, next);
                draw_transform_handles();
            }
        }
        if (result != kMoved) break;
    }
    if (!changed) return;
    // Takes the last squares off the window before the layer is drawn again.
    draw_transform_handles();
    // A turned or slanted rectangle no longer fills its upright bounds, so the corners have to let
    // the picture below show.
    if (kind != drag_kind::scale) layer->transparency_on = 1;
    record_set_transform(layer_transform_of(layer), layer->retain_mask != 0, layer->interpolation);
    // Invalidated before and after the rendering, since the layer's area can differ between the
    // two.
    invalidate_layer_area(c, layer);
    rerender_transformed_layer(layer);
    invalidate_layer_area(c, layer);
}

} // namespace

bool transform_handle_click(event_record* event, int16_t* value) {
    canvas* c = current_canvas;
    int16_t handle = -1;
    // A shape layer's handles are the frame of the selected shapes, whose drags move their points.
    if (event != nullptr && c != nullptr && c->current_layer != nullptr &&
        c->current_layer->kind == picture_kind_shape) {
        handle = shape_frame_handle_at(c, event->where);
        // A miss on a shape layer ends here and does not go on to the pixel layer's handles.
        if (handle < 0) return false;
        *value = 0;
        if (!(event->modifiers & kTurnKey))
            track_shape_scale(event, handle);
        else if (is_corner(handle))
            track_shape_rotation(event);
        else
            track_shape_skew(event, handle);
        return true;
    }
    if (event == nullptr || !find_transform_handle(event->where, &handle)) return false;
    *value = 0;
    // A hit means that there is a current canvas with a current layer, so neither is tested again.
    picture* layer = c->current_layer;
    const bool turn_key = (event->modifiers & kTurnKey) != 0;
    const drag_kind kind = !turn_key           ? drag_kind::scale
                           : is_corner(handle) ? drag_kind::rotate
                                               : drag_kind::skew;
    track_transform_drag(c, layer, event, kind, handle);
    layer->masked_copy_dirty = 1;
    layer->thumbnails_dirty = 1;
    invalidate_layer_area(c, layer);
    update_last_effect_items();
    return true;
}
