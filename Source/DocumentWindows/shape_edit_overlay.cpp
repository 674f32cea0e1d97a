/*
 * Draws shape paths, their anchors and their Bezier handles over the picture in a document window.
 * The exported functions each enter the view once through in_view, which supplies the port and
 * clip; the helpers behind them assume that port is already set and call each other freely.
 * Picture points stay in 16.16 until they are mapped to the window and rounded to whole pixels
 * just before drawing. With xor_mode on, the helpers set no colour and erase nothing, so that
 * repeating a call takes its drawing away; the overlays of whole layers are drawn in colour
 * instead.
 */
#include "DocumentWindows/shape_edit_overlay.h"

#include <algorithm>

#include "Base/current_document.h"
#include "DocumentWindows/selection_tools.h"
#include "DocumentWindows/shape_transform_tracking.h"
#include "DocumentWindows/view_transform.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "SelectionOps/shape_selection_model.h"
#include "Shapes/curve_flattening.h"
#include "Shapes/shape_layer.h"
#include "Shapes/shape_point_marks.h"

namespace {

constexpr uint32_t kOutlineColour = 0x000000FF;
constexpr uint32_t kSelectedAnchorColour = 0x000000FF;
constexpr uint32_t kHandleColour = 0x00FF0000;

// Rounds 16.16 to the nearest pixel with halves going up: 2.5 gives 3 and -2.5 gives -2.
int16_t round_pixel(Fixed v) {
    return static_cast<int16_t>(std::clamp<int32_t>((v + 0x8000) >> 16, -32768, 32767));
}

// Point holds v before h while FixedPoint holds h before v, so the order of the initializer
// matters.
Point window_point(const canvas* c, FixedPoint picture_point) {
    const FixedPoint w = map_picture_to_window_fixed(c, picture_point);
    return Point{round_pixel(w.v), round_pixel(w.h)};
}


// Draws in the view of the document's window, the fore colour put back to black afterwards.
template <typename Draw> void in_view(const canvas* c, bool xor_mode, Draw draw) {
    // The lambda captures nothing, so it can pass as a plain function pointer; the callable itself
    // travels as the context, the address of a local that lives only until this call returns.
    draw_in_canvas_view(
        c, xor_mode,
        [](void* context, const canvas*) {
            (*static_cast<Draw*>(context))();
            set_fore_color24(0);
        },
        &draw);
}

// Small markers: a box of 4 pixels about the point moved by half a window pixel, so that it centres on
// the pixel the point lies in.
void marker(const canvas* c, FixedPoint at, int16_t kind, bool xor_mode) {
    // The inverse zoom is the picture distance of one window pixel. With the half pixel added
    // before rounding, all positions within a pixel give the same box: unscrolled at zoom 1, 10.0
    // and 10.9 both become 11, and the box spans 9 to 13.
    const Fixed half = get_inverse_zoom(c) / 2;
    const Point w = window_point(c, FixedPoint{at.h + half, at.v + half});
    const Rect r{static_cast<int16_t>(w.v - 2), static_cast<int16_t>(w.h - 2), static_cast<int16_t>(w.v + 2),
                 static_cast<int16_t>(w.h + 2)};
    if (kind == 1) {
        if (!xor_mode) set_fore_color24(kHandleColour);
        paint_oval(&r);
    } else if (kind == 2) {
        // The inside is erased first so that outlines and handle lines don't show through an
        // unselected anchor. By xor that would destroy pixels which a second drawing could not
        // bring back.
        if (!xor_mode) {
            erase_rect(&r);
            set_fore_color24(kOutlineColour);
        }
        frame_rect(&r);
    } else {
        if (!xor_mode) set_fore_color24(kSelectedAnchorColour);
        paint_rect(&r);
    }
    if (!xor_mode) set_fore_color24(0);
}

void handle_line(const canvas* c, FixedPoint from, FixedPoint to, bool xor_mode) {
    const Point a = window_point(c, from), b = window_point(c, to);
    if (!xor_mode) set_fore_color24(kHandleColour);
    move_to(a.h, a.v);
    line_to(b.h, b.v);
    // A handle that falls on the same window pixel as its anchor gets no dot, which would
    // otherwise sit on the anchor's own marker.
    if (a.h != b.h || a.v != b.v) marker(c, to, 1, xor_mode);
}

// The handle arriving at p is stored as control2 of the previous point, so the previous point's
// flag decides whether it shows. The anchor is marked last, over the lines that start from it.
void point_handles(const canvas* c, const path_point& p, const path_point* previous, bool xor_mode) {
    if (previous != nullptr && (previous->flags & path_point_handles_shown))
        handle_line(c, p.anchor, previous->control2, xor_mode);
    if (p.flags & path_point_handles_shown) handle_line(c, p.anchor, p.control1, xor_mode);
    marker(c, p.anchor, (p.flags & path_point_selected) ? 3 : 2, xor_mode);
}

// The control points are mapped before flattening, so the polyline is made in window units at any
// zoom. flattened_points takes no argument and answers for the latest flatten_cubic, so its points
// are used up before another segment is flattened.
void segment(const canvas* c, const path_point& p, const path_point& next, bool xor_mode) {
    const FixedPoint a = map_picture_to_window_fixed(c, p.anchor);
    const FixedPoint b = map_picture_to_window_fixed(c, p.control1);
    const FixedPoint d = map_picture_to_window_fixed(c, p.control2);
    const FixedPoint e = map_picture_to_window_fixed(c, next.anchor);
    const int16_t n = flatten_cubic(a, b, d, e, 0x10000);
    const FixedPoint* pts = flattened_points();
    if (n <= 0 || pts == nullptr) return;
    if (!xor_mode) set_fore_color24(kOutlineColour);
    move_to(round_pixel(pts[0].h), round_pixel(pts[0].v));
    for (int16_t i = 1; i < n; ++i)
        line_to(round_pixel(pts[i].h), round_pixel(pts[i].v));
}

// The path of one shape; root decides whether it is outlined and whether its handles show.
void shape_path(const canvas* c, shape_layer* s, const shape_layer* root) {
    const path_point* p = shape_points(s);
    const int16_t n = shape_anchor_count(s);
    const bool selected = root->selected != 0;
    const bool stroked = (root->flags & shape_flag_stroked) && root->stroke_width != 0;
    // A shape with neither a fill nor a stroke of some width would be invisible, so it is outlined
    // even when unselected. Child paths follow the root's flags, not their own.
    const bool outlined = selected || (!(root->flags & shape_flag_filled) && !stroked);
    const bool locked = lock_shape_points(s);
    const bool closed = n > 0 && (p[n - 1].flags & path_point_kind_mask) != 0;
    // An open path of n anchors has n - 1 segments and a closed one n: with three closed anchors
    // these are 0-1, 1-2 and 2-0.
    for (int16_t i = 0; i < n; ++i) {
        if (outlined && i + 1 < n) segment(c, p[i], p[i + 1], false);
        if (outlined && i + 1 == n && closed) segment(c, p[i], p[0], false);
    }
    // A second pass, so that no outline is drawn across an anchor or handle of this path.
    if (selected) {
        for (int16_t i = 0; i < n; ++i) {
            const path_point* previous = i > 0 ? &p[i - 1] : (closed && n > 1 ? &p[n - 1] : nullptr);
            point_handles(c, p[i], previous, false);
        }
    }
    unlock_shape_points(s, locked);
    // A null next means that the child ring was never set up; a ring in use ends where it comes
    // back to its own head.
    if (s->children.next == nullptr) return;
    for (list_node* k = s->children.next; k != &s->children; k = k->next)
        shape_path(c, as_shape(reinterpret_cast<layer_header*>(k)), root);
}

// Groups are walked to any depth and each shape found is its own root. Other kinds of layer draw
// nothing.
void overlay_of(const canvas* c, layer_header* layer) {
    if (layer == nullptr) return;
    if (layer->kind == picture_kind_group) {
        list_node* head = layer_children(layer);
        for (list_node* n = head->next; n != head; n = n->next)
            overlay_of(c, as_layer(n));
    } else if (layer->kind == picture_kind_shape) {
        shape_path(c, as_shape(layer), as_shape(layer));
    }
}

} // namespace

void draw_handle_marker(const canvas* c, FixedPoint at, int16_t kind, bool xor_mode) {
    in_view(c, xor_mode, [&] { marker(c, at, kind, xor_mode); });
}

void draw_point_handles(const canvas* c, const path_point& p, const path_point* previous, bool xor_mode) {
    in_view(c, xor_mode, [&] { point_handles(c, p, previous, xor_mode); });
}

void draw_segment_outline(const canvas* c, const path_point& p, const path_point& next, bool xor_mode) {
    in_view(c, xor_mode, [&] { segment(c, p, next, xor_mode); });
}

void draw_shape_edit_overlay(const canvas* c, layer_header* layer) {
    in_view(c, false, [&] { overlay_of(c, layer); });
}

void draw_canvas_shape_overlays(const canvas* c) {
    if (c == nullptr) return;
    in_view(c, false, [&] {
        // The cast only satisfies layer_children; the list is read, not changed. The return below
        // leaves just this callable, so in_view still puts the colour back.
        list_node* head = layer_children(const_cast<canvas*>(c));
        if (head == nullptr || head->next == nullptr) return;
        for (list_node* n = head->next; n != head; n = n->next)
            overlay_of(c, as_layer(n));
        // The shape selection tool frames the selected shapes with the handles that transform them.
        if (current_tool_kind == tool_kind_shape_selection_ctrl) draw_shape_frame_handles(c);
    });
}
