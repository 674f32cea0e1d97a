/*
 * Repaints a document window from back to front: the background around the picture, the picture
 * through its view, the selection and tool overlays, then annotations, rulers, guides, clone
 * markers and the frame. redraw_document_window sets that order, which matters because a later
 * step may draw over an earlier one. The marks of the selected layers come from a recursive walk
 * of the layer tree and go on with an inverting pen, so they belong on a freshly drawn picture.
 * When the view leaves part of itself for later, the overlays wait for the next update.
 */
#include "DocumentWindows/selection_adjuster.h"
#include "DocumentWindows/document_redraw.h"

#include <algorithm>
#include <cmath>

#include "Base/current_document.h"
#include "DocumentWindows/canvas_view_rendering.h"
#include "DocumentWindows/clone_markers.h"
#include "DocumentWindows/document_frame.h"
#include "DocumentWindows/document_view_space.h"
#include "DocumentWindows/document_window_handlers.h"
#include "DocumentWindows/document_window_open.h"
#include "DocumentWindows/rulers_guides.h"
#include "DocumentWindows/rulers_view.h"
#include "DocumentWindows/shape_edit_overlay.h"
#include "DocumentWindows/transform_handles.h"
#include "DocumentWindows/view_transform.h"
#include "EditOps/layer_transform.h"
#include "Effects/annotation_display.h"
#include "Effects/annotation_drawing.h"
#include "Effects/grabber.h"
#include "Effects/mosaic_rendering.h"
#include "Pictures/group_queries.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_regions.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Scripts/playback_state.h"
#include "Shapes/brush_tool_kind.h"

uint8_t layer_frames_shown = 0;

namespace {

constexpr uint32_t kHiddenLayer = 0x40;

bool is_empty(const Rect& r) {
    return r.bottom <= r.top || r.right <= r.left;
}

// Shape layers and shape groups show handles whatever layer_frames_shown says. A transformed layer
// shows its transform handles only while it is the sole selected layer, and nothing otherwise.
// Only the layers left after these two tests depend on layer_frames_shown.
void mark_layer(canvas* c, picture* l, int16_t selected_count) {
    if (!l->selected || (l->flags & kHiddenLayer)) return;
    if (l->kind == picture_kind_shape || is_shape_group(l)) {
        frame_rect_handles(map_picture_rect_to_window(c, l->bounds));
        return;
    }
    if (is_transformed_layer(l)) {
        if (selected_count == 1) paint_transform_handles(c, l, layer_transform_of(l));
        return;
    }
    if (!layer_frames_shown) return;
    const Rect r = map_picture_rect_to_window(c, l->bounds);
    if (l->kind == picture_kind_text) {
        frame_rect_handles(r);
        return;
    }
    // A Rect's right and bottom lie one past its last pixel, so one is taken off to reach the
    // corner pixels: left 10 and right 50 give corners at 10 and 49.
    draw_corner_brackets(Point{r.top, r.left}, Point{r.top, int16_t(r.right - 1)},
                         Point{int16_t(r.bottom - 1), r.left},
                         Point{int16_t(r.bottom - 1), int16_t(r.right - 1)});
}

// The list is circular with head as its sentinel, so the walk ends on coming back to head, or on a
// null link. depth starts at 0 and grows by one for each nesting level; levels beyond
// kLayerWalkLevels are skipped, which bounds the recursion.
void mark_layers_in(canvas* c, list_node* head, int16_t selected_count, int depth) {
    if (depth > kLayerWalkLevels) return;
    for (list_node* n = head->next; n && n != head; n = n->next) {
        picture* l = as_picture(as_layer(n));
        list_node* children = layer_children(l);
        // An open group gets no mark of its own, only its children do. A closed group falls
        // through and is marked as one layer, with its children left unvisited.
        if (l->kind == picture_kind_group && l->group_open) {
            if (children) mark_layers_in(c, children, selected_count, depth + 1);
            continue;
        }
        // A pixel layer may carry children too; they are marked as well as the layer itself, so no
        // continue follows here.
        if (l->kind == picture_kind_pixel && children && !list_is_empty(children))
            mark_layers_in(c, children, selected_count, depth + 1);
        mark_layer(c, l, selected_count);
    }
}

} // namespace

int window_background_bands(const Rect& outer, const Rect& inner, Rect bands[4]) {
    int n = 0;
    auto add = [&](int16_t top, int16_t left, int16_t bottom, int16_t right) {
        const Rect r{top, left, bottom, right};
        if (!is_empty(r)) bands[n++] = r;
    };
    if (outer.left == inner.left && outer.right == inner.right) {
        if (outer.top < inner.top) add(outer.top, outer.left, inner.top, outer.right);
        if (outer.bottom > inner.bottom) add(inner.bottom, outer.left, outer.bottom, outer.right);
    } else if (outer.top == inner.top && outer.bottom == inner.bottom) {
        // Inner spans the full height here, so only side strips can remain; add drops a strip of
        // no width.
        add(outer.top, outer.left, outer.bottom, inner.left);
        add(outer.top, inner.right, outer.bottom, outer.right);
    } else if (inner.top != 0 || inner.left != 0 || inner.bottom != 0 || inner.right != 0) {
        // The sides take the full height and the top and bottom only the width of inner, so no
        // pixel is painted twice. Outer {0, 0, 100, 200} around inner {20, 30, 80, 150} gives {0,
        // 0, 100, 30}, {0, 150, 100, 200}, {0, 30, 20, 150} and {80, 30, 100, 150}.
        add(outer.top, outer.left, outer.bottom, inner.left);
        add(outer.top, inner.right, outer.bottom, outer.right);
        add(outer.top, inner.left, inner.top, inner.right);
        add(inner.bottom, inner.left, outer.bottom, inner.right);
    } else {
        // An all-zero inner stands for a picture with no visible part, as
        // update_picture_window_rect leaves it, so the whole of outer is background.
        add(outer.top, outer.left, outer.bottom, outer.right);
    }
    return n;
}

void paint_window_background(canvas* c) {
    auto* window = c ? static_cast<layer_window*>(c->window) : nullptr;
    if (!window) return;
    saved_port keep;
    set_port(window);
    pen_normal();
    set_fore_color24(window_background_color);
    Rect bands[4];
    const int n = window_background_bands(c->content_rect, c->picture_window_rect, bands);
    for (int i = 0; i < n; ++i)
        paint_rect(&bands[i]);
    set_fore_color24(0x000000);
}

void frame_handle_square(int16_t h, int16_t v) {
    const Rect r{int16_t(v - 3), int16_t(h - 3), int16_t(v + 4), int16_t(h + 4)};
    frame_rect(&r);
}

void frame_rect_handles(const Rect& r) {
    // The middles are taken between the first and last pixels, not the exclusive edge: left 10 and
    // right 21 give handles at 10, 15 and 20.
    const int16_t right = int16_t(r.right - 1), bottom = int16_t(r.bottom - 1);
    const int16_t mid_h = int16_t((r.left + right) / 2), mid_v = int16_t((r.top + bottom) / 2);
    frame_handle_square(r.left, r.top);
    frame_handle_square(mid_h, r.top);
    frame_handle_square(right, r.top);
    frame_handle_square(right, mid_v);
    frame_handle_square(right, bottom);
    frame_handle_square(mid_h, bottom);
    frame_handle_square(r.left, bottom);
    frame_handle_square(r.left, mid_v);
}

void draw_corner_brackets(Point top_left, Point top_right, Point bottom_left, Point bottom_right) {
    // One L per corner: sh and sv point away from the picture, so each arm runs 2 pixels outside it.
    auto bracket = [](Point p, int sh, int sv) {
        const int16_t h = p.h, v = p.v;
        // The second arm starts one pixel past the shared corner, since an inverting pen would
        // cancel a pixel drawn twice. For the top left corner at h 10, v 10 the arms run from (15,
        // 8) to (8, 8) and from (8, 9) to (8, 15).
        move_to(int16_t(h - 5 * sh), int16_t(v + 2 * sv));
        line_to(int16_t(h + 2 * sh), int16_t(v + 2 * sv));
        move_to(int16_t(h + 2 * sh), int16_t(v + 1 * sv));
        line_to(int16_t(h + 2 * sh), int16_t(v - 5 * sv));
    };
    bracket(top_left, -1, -1);
    bracket(top_right, 1, -1);
    bracket(bottom_left, -1, 1);
    bracket(bottom_right, 1, 1);
}

void draw_layer_adjuster_marks(canvas* c) {
    auto* window = c ? static_cast<layer_window*>(c->window) : nullptr;
    if (!window) return;
    saved_port keep;
    set_port(window);
    Rect view;
    get_view_content_rect(c, &view);
    // Keeps the marks off the rulers, which get_view_content_rect leaves out while they are shown.
    set_clip_rect(&view);
    pen_normal();
    pen_mode(pen_mode_xor);
    mark_layers_in(c, &c->children, count_selected_layers(c), 0);
    pen_normal();
    // The clip is opened to the whole port afterwards, not put back to what it was before the
    // call.
    Rect port;
    get_window_port_rect(window, &port);
    set_clip_rect(&port);
}

void redraw_document_window(canvas* c) {
    auto* window = c ? static_cast<layer_window*>(c->window) : nullptr;
    if (!window) return;
    // The picture is drawn over the ghost.
    mark_brush_ghost_hidden();
    paint_window_background(c);
    if (is_grab_scrolling() || playing) {
        (void)draw_document_view(c, nullptr, nullptr);
    } else {
        // If no region could be made, later is null, left_over stays false and the overlays are
        // drawn at once. The region is disposed of on both paths, after the invalidation has used
        // it.
        RgnHandle later = new_region();
        (void)draw_document_view(c, nullptr, later);
        const bool left_over = later && !is_empty_region(later);
        if (left_over) invalidate_window_region(window, later);
        if (later) dispose_region(later);
        // The overlays come with the update that draws the rest.
        if (left_over) return;
    }
    // Selection and tool overlays belong to the current document only; what follows this block is
    // drawn for other documents as well.
    if (c == current_canvas) {
        c->op_rect_window = picture_rect_to_window_rect(c, &c->op_rect);
        if (c->current_layer && current_tool_kind == tool_kind_layer_adjuster) draw_layer_adjuster_marks(c);
        // The picture was drawn over the handles.
        frisket_handles_painted_over();
        if (c->selection_active && current_tool_kind == tool_kind_selection_adjuster)
            show_frisket_handles(true);
        if (is_shape_edit_tool(current_tool_kind) || is_shape_point_tool(current_tool_kind))
            draw_canvas_shape_overlays(c);
    }
    draw_selected_tile_outlines(c);
    if (annotations_shown) draw_annotations(c, c);
    const auto* rulers = static_cast<const ruler_record*>(c->rulers);
    if (rulers && rulers->shown) draw_rulers(c);
    draw_guides(c);
    draw_clone_markers(c);
    draw_document_window_frame(window);
}
