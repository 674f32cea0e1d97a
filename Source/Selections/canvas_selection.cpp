/*
 * Keeps a canvas's selection, which lives in the top byte of its image plane pixels (0xff means
 * not selected), together with the bounds, outline and flags derived from it. A selection comes
 * either from friskets, rendered by apply_friskets_to_selection, or from mask pixels already
 * written, which rebuild_selection_outline then measures and traces. The flags
 * selection_from_friskets and selection_mask_present tell the two apart. Edits call
 * compute_operation_area to turn this state into target rectangles. Redraws go through one
 * installed procedure, and functions that replace the selection mark the old area before its
 * bounds are lost.
 */
#include "Selections/canvas_selection.h"

#include <algorithm>
#include <vector>

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Controls/cursor_manager.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Selections/channel_entry.h"
#include "Selections/frisket.h"
#include "Selections/frisket_render.h"
#include "Selections/path_feather.h"
#include "Selections/selection_marquee.h"
#include "Selections/selection_outline.h"
#include "Selections/selection_services.h"
#include "Selections/selection_state.h"
#include "Selections/selection_tool_settings.h"

namespace {

canvas_redraw_proc g_canvas_redraw = nullptr;

// The selection byte of a pixel; the low 24 bits are colour and must survive each write to the
// mask.
constexpr uint32_t kMaskBits = 0xff000000u;
// Masks read as selected below this top byte.
constexpr uint32_t kSelectedBelow = 0x80u;

bool is_document_canvas(const canvas* c) {
    return c != nullptr && c->kind == picture_kind_pixel && c->is_canvas;
}

// The window area of a canvas rectangle, clipped to the view's content.
Rect window_area(const canvas* c, const Rect& area) {
    Rect r = map_picture_rect_to_window(c, area);
    Rect clipped{};
    rect_intersect(r, c->content_rect, &clipped);
    return clipped;
}

// Canvas to layer coordinates: a left edge of 120 on a layer whose origin_h is 100 becomes 20.
Rect minus_origin(const Rect& r, const picture* layer) {
    const int16_t h = layer->origin_h, v = layer->origin_v;
    return Rect{static_cast<int16_t>(r.top - v), static_cast<int16_t>(r.left - h),
                static_cast<int16_t>(r.bottom - v), static_cast<int16_t>(r.right - h)};
}

// A canvas without a current channel is treated as if its composite were chosen.
int16_t current_channel_kind(const canvas* c) {
    const auto* entry = static_cast<const channel_entry*>(c->current_channel);
    return entry ? entry->kind : int16_t(channel_composite);
}

bool has_mask_or_friskets(canvas* c) {
    return c->selection_mask_present || has_selected_friskets(c);
}

// The bounds of the mask bytes that are not 0xff, or empty.
Rect selected_mask_bounds(canvas* c) {
    IPictureDatabase* db = slot_database(c->image_plane);
    // Starts inside out, so the first selected pixel sets all four edges: one at x 5, y 3 gives
    // top 3, left 5, bottom 4, right 6. If no pixel is found, top stays at or below bottom and the
    // empty rectangle is returned.
    Rect found{c->height, c->width, 0, 0};
    if (db == nullptr || c->width <= 0) return Rect{0, 0, 0, 0};
    std::vector<uint32_t> row(static_cast<size_t>(c->width));
    for (int16_t y = 0; y < c->height; ++y) {
        db->pb_get(y, 0, c->width, row.data());
        for (int16_t x = 0; x < c->width; ++x) {
            // Partly selected pixels count too; a byte of 0xfe is enough to widen the bounds.
            if ((row[static_cast<size_t>(x)] >> 24) == 0xff) continue;
            found.top = std::min(found.top, y);
            found.bottom = std::max<int16_t>(found.bottom, static_cast<int16_t>(y + 1));
            found.left = std::min(found.left, x);
            found.right = std::max<int16_t>(found.right, static_cast<int16_t>(x + 1));
        }
    }
    return found.top < found.bottom ? found : Rect{0, 0, 0, 0};
}

void clear_whole_mask(canvas* c) {
    Rect whole{0, 0, c->height, c->width};
    clear_selection_mask(c, &whole, 0);
}

// Carries the result out of the walk, as the callback's parameters have no place for one.
frisket* g_first_marked = nullptr;

// Returns 0 once a marked path is stored, to end the walk there, and 1 to pass over groups and
// unmarked paths.
int16_t find_first_marked(frisket* path, int16_t, int16_t) {
    if (path->group || (path->flags & frisket_marked) == 0) return 1;
    g_first_marked = path;
    return 0;
}

// The global is cleared before the walk, so that no match reads as a feather of 0, and after it,
// so that no pointer to a frisket that may be freed later stays behind.
Fixed first_marked_feather(canvas* c) {
    g_first_marked = nullptr;
    walk_friskets(&c->friskets, find_first_marked);
    const Fixed feather = g_first_marked ? g_first_marked->feather_radius : 0;
    g_first_marked = nullptr;
    return feather;
}

} // namespace

int16_t selection_kind(const canvas* c) {
    if (c == nullptr) return 0;
    if (c->selection_is_rect) return 1;
    if (c->selection_active && has_selected_friskets(const_cast<canvas*>(c))) return 2;
    return 0;
}

// The selection is one of three cases: a rectangle, whose op_rect is taken as already set; a mask
// or selected friskets, whose bounds are used with is_rectangle left clear; or none, where the
// layer's bounds or the whole canvas are used. An inactive selection counts as none. For a picture
// that is not a document canvas the flags are all false and the rectangles stay untouched.
operation_area_flags compute_operation_area(canvas* c, bool keep_floating) {
    (void)keep_floating;
    operation_area_flags f;
    if (!is_document_canvas(c)) return f;
    const bool rectangle = c->selection_active && c->selection_is_rect;
    const bool masked = c->selection_active && has_mask_or_friskets(c);
    const int16_t channel = current_channel_kind(c);
    // A canvas mask is edited in canvas coordinates, so the current layer is left out and the code
    // takes the branch without a layer below.
    picture* layer = channel == channel_canvas_mask ? nullptr : c->current_layer;
    if (channel == channel_canvas_mask) f.mask_channel_target = true;
    if (layer != nullptr) {
        f.layer_is_target = true;
        if (channel == channel_transparency || channel == channel_layer_mask) f.mask_channel_target = true;
        bool window = true;
        if (rectangle) {
            f.is_rectangle = true;
            // With a rectangle selection op_rect is an input here, and op_rect_window keeps the
            // value it had.
            window = false;
        } else if (masked) {
            c->op_rect = c->selection_bounds;
        } else {
            c->op_rect = layer->bounds;
            f.is_rectangle = true;
            f.whole_target = layer->kind == picture_kind_pixel;
        }
        // Must follow the choice of op_rect above, since it is derived from it.
        c->op_rect_layer = minus_origin(c->op_rect, layer);
        if (is_pixel_layer_kind(layer->kind)) layer->op_rect_layer = c->op_rect_layer;
        if (window) c->op_rect_window = window_area(c, c->op_rect);
        return f;
    }
    if (rectangle) {
        c->op_rect_layer = c->op_rect;
        f.is_rectangle = true;
        return f;
    }
    if (masked) {
        c->op_rect = c->op_rect_layer = c->selection_bounds;
    } else {
        f.whole_target = f.is_rectangle = true;
        c->op_rect = c->op_rect_layer = Rect{0, 0, c->height, c->width};
    }
    c->op_rect_window = window_area(c, c->op_rect);
    return f;
}

// Rendering rewrites the whole mask, so edits made to the mask pixels alone are lost; the selected
// friskets are the source. Afterwards selection_from_friskets is 1 and selection_mask_present 0,
// which lets convert_frisket_to_selection add further friskets to the list instead of painting
// them into pixels.
void apply_friskets_to_selection(canvas* c) {
    if (c == nullptr) return;
    // A copy, because render_friskets_to_mask is handed the address of selection_bounds for the
    // new bounds while the old area still needs marking.
    Rect old_bounds = c->selection_bounds;
    if (c->selection_from_friskets || c->selection_mask_present)
        redraw_canvas_area(c, c->selection_from_friskets ? &old_bounds : nullptr);
    // The mask bytes outside the selection bounds are not known to be clear (a new picture's are all 0),
    // so the whole mask is cleared before the friskets are rendered.
    clear_whole_mask(c);
    c->selection_from_friskets = 0;
    c->selection_mask_present = 0;
    redraw_canvas_area(c, &old_bounds);
    render_friskets_to_mask(c, &c->friskets, &c->selection_bounds);
    // compute_operation_area trusts op_rect for a rectangle selection, so it has to follow the new
    // bounds.
    if (c->selection_is_rect) c->op_rect = c->selection_bounds;
    c->selection_mask_present = 0;
    c->selection_from_friskets = 1;
    c->thumbnails_dirty = 1;
    redraw_canvas_area(c, &c->selection_bounds);
    set_cursor_by_id(cursor_arrow, false);
    if (c == current_canvas) end_selection_drawing_if_empty();
    current_path_feather = first_marked_feather(c);
    set_element_value(kElementPathFeather, current_path_feather, false);
    set_element_value(kElementMaskMode, selection_drawing_mode, false);
    update_selection_fields(0);
}

// The frisket belongs to this function from the call on: it is freed when there is no canvas or
// once rendered into a pixel mask, and otherwise handed to the canvas's list.
void convert_frisket_to_selection(frisket* path, int16_t style) {
    canvas* c = current_canvas;
    if (path == nullptr) return;
    if (c == nullptr) {
        free_frisket(path);
        return;
    }
    path->flags |= frisket_selected | frisket_marked;
    if (style == 2) path->flags |= frisket_inverted;
    // Done before the path is linked, so freeing the canvas's friskets does not take the new one
    // along. It also clears selection_mask_present, which sends style 0 to the list branch below.
    if (style == 0) drop_selection_mask();
    if (c->selection_mask_present) {
        Rect changed{};
        render_frisket(c, path, &changed);
        rebuild_selection_outline(&changed);
        free_frisket(path);
        redraw_canvas_area(c, &changed);
    } else {
        if (c->friskets.next == nullptr) list_init(&c->friskets);
        // In a ring the head's prev is the last node, so the path is appended.
        list_insert_after(c->friskets.prev, reinterpret_cast<list_node*>(path));
        apply_friskets_to_selection(c);
    }
    c->selection_active = 1;
    c->selection_is_rect = 0;
    update_last_effect_items();
}

void drop_selection_mask() {
    drop_selection_mask_outside(Rect{0, 0, 0, 0});
}

void drop_selection_mask_outside(const Rect& kept) {
    canvas* c = current_canvas;
    if (c == nullptr) return;
    // Comes before the bounds are emptied below, as they are the area to mark.
    if (c->selection_mask_present || c->selection_from_friskets) redraw_canvas_area(c, &c->selection_bounds);
    // Clips kept to the canvas. On a canvas 100 wide and 80 high, kept rows 10 to 30 and columns
    // 20 to 50 leave four bands: rows 0 to 10, rows 30 to 80, and within rows 10 to 30 the columns
    // 0 to 20 and 50 to 100. An empty result clears everything.
    const int16_t top = std::max<int16_t>(kept.top, 0), bottom = std::min(kept.bottom, c->height);
    const int16_t left = std::max<int16_t>(kept.left, 0), right = std::min(kept.right, c->width);
    if (top >= bottom || left >= right) {
        clear_whole_mask(c);
    } else {
        // The bands above and below the kept rectangle, then the parts of its rows beside it.
        const Rect bands[4] = {{0, 0, top, c->width},
                               {bottom, 0, c->height, c->width},
                               {top, 0, bottom, left},
                               {top, right, bottom, c->width}};
        for (const Rect& band : bands)
            clear_selection_mask(c, &band, 0);
    }
    c->selection_from_friskets = 0;
    c->selection_mask_present = 0;
    c->selection_is_rect = 0;
    c->selection_bounds = Rect{0, 0, 0, 0};
    free_canvas_friskets(c);
}

// With an area the bounds can grow but not shrink, which spares a scan of the whole mask; pass
// null after erasing parts so that they are measured anew.
void rebuild_selection_outline(const Rect* area, const outline_row_hint* hint) {
    canvas* c = current_canvas;
    if (c == nullptr) return;
    release_outline(&c->selection_outline);
    if (area == nullptr) {
        // The callers that drop or flip the whole mask rely on the bounds of what it really holds.
        c->selection_mask_present = 0;
        c->selection_bounds = selected_mask_bounds(c);
    } else if (rect_is_empty(c->selection_bounds)) {
        c->selection_bounds = *area;
    } else {
        c->selection_bounds = rect_union(c->selection_bounds, *area);
    }
    // The marquee follows the new mask.
    if (!rect_is_empty(c->selection_bounds))
        (void)rebuild_outline_from_mask(c->image_plane, c->selection_bounds, &c->selection_outline, hint);
    marquee_valid = 0;
    if (!rect_is_empty(c->selection_bounds)) {
        c->selection_from_friskets = 0;
        c->selection_mask_present = 1;
    }
}

// Unlike rebuild_selection_outline, this works on the canvas given and leaves both origin flags as
// they are.
void retrace_selection_outline(canvas* c) {
    if (c == nullptr) return;
    release_outline(&c->selection_outline);
    c->selection_bounds = selected_mask_bounds(c);
    if (!rect_is_empty(c->selection_bounds))
        (void)rebuild_outline_from_mask(c->image_plane, c->selection_bounds, &c->selection_outline);
    marquee_valid = 0;
}

bool set_marquee_visible(bool on) {
    canvas* c = current_canvas;
    if (c == nullptr) return false;
    const bool was = c->marquee_visible != 0;
    c->marquee_visible = on ? 1 : 0;
    // Marked on the change from shown to hidden, to wipe the drawn marquee; showing it marks
    // nothing here.
    if (was && !on) redraw_canvas_area(c, &c->selection_bounds);
    return was;
}

void invalidate_operation_area() {
    canvas* c = current_canvas;
    if (c == nullptr) return;
    redraw_canvas_area(c, &c->op_rect);
}

// Positive values move right and down. With columns 3, pixel 10 takes the mask of pixel 7, and
// pixels 0 to 2 become 0xff. The selection bounds and outline are not moved, so the caller has to
// bring them in line.
void shift_selection_mask(canvas* c, int16_t columns, int16_t rows) {
    if (c == nullptr || (columns == 0 && rows == 0)) return;
    IPictureDatabase* db = slot_database(c->image_plane);
    const int width = c->width, height = c->height;
    if (db == nullptr || width <= 0 || height <= 0) return;
    std::vector<uint32_t> source, target;
    try {
        source.resize(static_cast<size_t>(width));
        target.resize(static_cast<size_t>(width));
    } catch (const std::bad_alloc&) {
        // Both buffers are obtained before the first write, so a failure cannot leave a half-moved
        // mask.
        return;
    }
    // Rows are visited so that no source row is overwritten before it is read.
    const int first = rows >= 1 ? height - 1 : 0, step = rows >= 1 ? -1 : 1;
    for (int y = first; y >= 0 && y < height; y += step) {
        db->pb_get(static_cast<short>(y), 0, static_cast<short>(width), target.data());
        const int from = y - rows;
        const bool inside = from >= 0 && from < height;
        if (inside) db->pb_get(static_cast<short>(from), 0, static_cast<short>(width), source.data());
        for (int x = 0; x < width; ++x) {
            const int sx = x - columns;
            const uint32_t mask =
                inside && sx >= 0 && sx < width ? source[size_t(sx)] & kMaskBits : kMaskBits;
            target[size_t(x)] = (target[size_t(x)] & ~kMaskBits) | mask;
        }
        db->pb_put(static_cast<short>(y), 0, static_cast<short>(width), target.data());
    }
}

bool is_drag_rect_large(const Rect* window_rect) {
    if (window_rect == nullptr) return false;
    const canvas* c = current_canvas;
    // The zoom is 16.16 fixed point and adding 0x8000 rounds it: 6.5 gives 7, so a side of 7 still
    // counts as a click and 8 as a drag. At zoom 1, or without a canvas, the limit is 4.
    int32_t limit = c ? (c->zoom + 0x8000) >> 16 : 0;
    limit = std::max<int32_t>(limit, 4);
    return window_rect->bottom - window_rect->top > limit || window_rect->right - window_rect->left > limit;
}

void set_canvas_redraw(canvas_redraw_proc proc) {
    g_canvas_redraw = proc;
}

void redraw_canvas_area(canvas* c, const Rect* area) {
    if (g_canvas_redraw) g_canvas_redraw(c, area);
}
