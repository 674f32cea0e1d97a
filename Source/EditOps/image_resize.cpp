/*
 * Resizes the current document by one factor, from the canvas down through its layer tree, as a
 * single undoable step. resize_document checks that the sizes fit, opens the undo record and calls
 * resize_picture, which recurses over the children and picks the treatment by layer kind. Pixel
 * planes and masks are resampled into new databases and swapped with the live ones, so the undo
 * record ends up holding the old ones. A failure stops the recursion and resize_document undoes
 * what was already changed. Shape points and text sizes take their factor from file-level
 * variables, which must be set before the calls that use them.
 */
#include "EditOps/image_resize.h"

#include <cmath>
#include <utility>

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Controls/alerts.h"
#include "Controls/cursor_manager.h"
#include "EditOps/image_resample.h"
#include "EditOps/mask_row_callbacks.h"
#include "Effects/annotations.h"
#include "Effects/mosaic_tile_store.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_resize_view.h"
#include "Scripts/undo_steps.h"
#include "Scripts/undo_steps_geometry.h"
#include "Base/fixed_point.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Selections/channel_list.h"
#include "Selections/frisket.h"
#include "Selections/frisket_editing.h"
#include "Selections/mask_channel.h"
#include "Selections/mask_geometry.h"
#include "Selections/selection_command_services.h"
#include "Selections/selection_state.h"
#include "Shapes/shape_point_transform.h"
#include "Text/text_layer.h"
#include "Text/text_tool_commands.h"

namespace {

// The same opcode names the undo step here and heads the token written by record_resize_image.
constexpr int16_t kResizeCommand = kResizeImageOpcode;
constexpr int16_t kSizeOutOfRange = 350; // the new size must be 1..32767 pixels on each side

// Row source and sink of one plane, the whole plane from row 0.
struct plane_rows {
    // The row counter advances by one per callback, which matches the resampler's strict top-down
    // order. An instance therefore serves one pass over one plane, and a new one is needed for the
    // next.
    IPictureDatabase* db;
    int16_t columns;
    int16_t row = 0;
};

int16_t read_plane_rows(void* context, uint32_t* row) {
    auto* p = static_cast<plane_rows*>(context);
    p->db->pb_get(p->row++, 0, p->columns, row);
    return 0;
}

// Returning 0 lets the resampler go on; 1 would end it early with kResampleStopped and leave the
// plane partly written.
int16_t write_plane_rows(void* context, uint32_t* row) {
    auto* p = static_cast<plane_rows*>(context);
    p->db->pb_put(p->row++, 0, p->columns, row);
    return 0;
}

// The factor of the texts' point sizes in the resize under way.
float g_text_scale = 1.0f;

// The one factor transform_shape_points applies to every point.
Fixed g_point_scale = 0x10000;

// The callback receives only the point, so the factor has to travel through g_point_scale, set
// just before transform_shape_points runs. With 0x8000 (one half) a coordinate of 0x30000 becomes
// 0x18000, that is 3.0 becomes 1.5.
void scale_point(FixedPoint* point) {
    point->h = fixed_mul(point->h, g_point_scale);
    point->v = fixed_mul(point->v, g_point_scale);
}

bool is_resampled_kind(int16_t kind) {
    return kind == picture_kind_pixel || kind == picture_kind_plugin || kind == picture_kind_water_color ||
           kind == picture_kind_liquid_ink;
}

// The upper limit keeps later casts of a resized side to int16_t from wrapping. The lower one
// refuses sides that round away: 1 at a factor of 0.4 gives 0.
bool side_fits(int32_t side, double scale) {
    const int32_t s = resized_side(side, scale);
    return s >= 1 && s <= 32767;
}

// A missing mask, or one without a plane, passes because resize_mask leaves it alone as well.
bool mask_fits(const mask_channel* m, double scale) {
    return m == nullptr || slot_database(m->plane) == nullptr ||
           (side_fits(m->bounds.bottom - m->bounds.top, scale) &&
            side_fits(m->bounds.right - m->bounds.left, scale));
}

// Checks the layer's own size only for kinds whose planes are resampled, but its mask for any
// kind, then descends. The children form a ring closed by a head node, so the walk starts after
// the head and ends on returning to it.
bool tree_fits(picture* p, double scale) {
    if (p == nullptr) return true;
    if (is_resampled_kind(p->kind) && (!side_fits(p->height, scale) || !side_fits(p->width, scale)))
        return false;
    if (!mask_fits(p->layer_mask, scale)) return false;
    if (list_node* children = layer_children(p); children != nullptr && children->next != nullptr)
        for (list_node* n = children->next; n != children; n = n->next)
            if (!tree_fits(as_picture(as_layer(n)), scale)) return false;
    return true;
}

// Releases what a record holds and takes it off the step.
void drop_record(bounds_change_record* g) {
    list_remove(reinterpret_cast<list_node*>(g));
    for (picture_database* slot :
         {&g->image_plane, &g->extra_plane, &g->wet_plane, &g->wet_paint_plane, &g->fifth_plane})
        release_database_ref(*slot);
    free_mosaic_tile_list(&g->saved_mosaic_tiles);
    free_tile_style_list(&g->saved_mosaic_list);
    free_ptr(reinterpret_cast<Ptr>(g));
}

// The is_canvas test must come first, since the cast to canvas is valid only for such a picture.
bool has_mosaic(picture* p) {
    if (!p->is_canvas) return false;
    auto* c = static_cast<canvas*>(p);
    return !list_is_empty(mosaic_tile_list(c)) || !list_is_empty(mosaic_style_list(c));
}

// A mask (a canvas channel or a layer mask) resampled by the factor; the record keeps its plane and
// bounds, the mask takes the new ones.
bool resize_mask(undo_record* r, picture* owner, mask_channel* mask, double scale) {
    IPictureDatabase* old = slot_database(mask->plane);
    if (old == nullptr) return true;
    // The record is appended before the plane is made, because the new plane is built in the
    // record's own slot. Dropping the record then cleans up a failed attempt while the mask is
    // still untouched.
    bounds_change_record* g = append_bounds_change_record(r);
    if (g == nullptr) {
        report_error(message_out_of_memory);
        return false;
    }
    const int32_t mh = mask->bounds.bottom - mask->bounds.top, mw = mask->bounds.right - mask->bounds.left;
    g->target = owner;
    g->mask = mask;
    // A shape or text layer is a layer header without a size of its own: its mask's size is kept instead.
    const bool layer_mask = owner->layer_mask == mask;
    // For a layer mask 100 rows high and 40 columns wide the record gets 100 and 40, whatever the
    // owner's size fields hold. A canvas channel records the canvas size instead.
    g->height = layer_mask ? int16_t(mh) : owner->height;
    g->width = layer_mask ? int16_t(mw) : owner->width;
    g->saved_bounds = owner->bounds;
    g->saved_origin[0] = mask->origin_h;
    g->saved_origin[1] = mask->origin_v;
    g->saved_mask_rect = mask->bounds;
    set_cursor_by_id(cursor_watch, false);
    r->busy = 1;
    const bool made =
        resample_mask_plane(mask, int16_t(resized_side(mh, scale)), int16_t(resized_side(mw, scale)),
                            old->GetConstValue(), g->image_plane);
    // Cleared before the result is tested, so neither outcome leaves the flag set.
    r->busy = 0;
    if (!made) {
        drop_record(g);
        report_error(message_no_memory_for_undo);
        return false;
    }
    // Until here the record held the new plane; from here it holds the old one and the mask the
    // new. The rectangles are scaled only now, after their old values were saved and used to
    // derive the new size.
    std::swap(mask->plane, g->image_plane);
    scale_mask_rects(mask, float(scale), float(scale));
    return true;
}

// The planes of a canvas or pixel layer, each resampled into a new database; the record keeps the old.
bool resize_planes(undo_record* r, picture* p, double scale) {
    // Up to the swaps near the end, the picture keeps its old planes and size while the record
    // collects the new ones. Any failure before that point needs only drop_record.
    bounds_change_record* g = append_bounds_change_record(r);
    if (g == nullptr) {
        report_error(message_out_of_memory);
        return false;
    }
    const int16_t h = p->height, w = p->width;
    const auto h2 = int16_t(resized_side(h, scale)), w2 = int16_t(resized_side(w, scale));
    g->target = p;
    g->saved_operation_rect = p->op_rect;
    g->saved_bounds = p->bounds;
    g->saved_origin[0] = p->origin_h;
    g->saved_origin[1] = p->origin_v;
    // The record carries the new size for now; the later swap with the picture's fields turns it
    // into the saved old size.
    g->height = h2;
    g->width = w2;
    struct plane_pair {
        picture_database* live;
        picture_database* made;
    } planes[] = {{&p->image_plane, &g->image_plane},
                  {&p->extra_plane, &g->extra_plane},
                  {&p->wet_plane, &g->wet_plane},
                  {&p->aux_plane, &g->wet_paint_plane},
                  {&p->spare_plane, &g->fifth_plane}};
    set_cursor_by_id(cursor_watch, false);
    r->busy = 1;
    bool made = true;
    // The image plane is always made, the others only where the layer has one. The new slot takes
    // width before height, the reverse of resample_image's rows before columns.
    for (size_t i = 0; made && i < std::size(planes); ++i)
        if (i == 0 || database_is_valid(*planes[i].live))
            made = make_plane_slot_like(*planes[i].made, *planes[i].live, p, w2, h2);
    r->busy = 0;
    if (!made) {
        drop_record(g);
        report_error(message_no_memory_for_undo);
        return false;
    }
    // The step keeps the mosaic as it was; the canvas's own tiles and styles are scaled below.
    const bool mosaic = has_mosaic(p);
    if (mosaic &&
        !copy_mosaic_lists(static_cast<canvas*>(p), &g->saved_mosaic_tiles, &g->saved_mosaic_list)) {
        drop_record(g);
        report_error(message_no_memory_for_undo);
        return false;
    }
    for (size_t i = 0; i < std::size(planes); ++i) {
        IPictureDatabase* from = slot_database(*planes[i].live);
        IPictureDatabase* to = slot_database(*planes[i].made);
        if (from == nullptr || to == nullptr) continue;
        // The image takes the cubic filter; a watercolour layer's other planes are interpolated bilinearly.
        const uint8_t cubic = i == 0 || p->kind != picture_kind_water_color ? 1 : 0;
        // The image is handled as four-channel pixels whatever its database reports, and that
        // format needs no bounds. Other planes pass their own type and value range, so that cubic
        // overshoot is held within it.
        const int32_t format = i == 0 ? kResampleFourChannels : from->GetType();
        const double minimum = i == 0 ? 0.0 : from->GetMinVal();
        const double maximum = i == 0 ? 0.0 : from->GetMaxVal();
        plane_rows reader{from, w}, writer{to, w2};
        // Abort checking is off, so a user's request to stop does not interrupt a plane halfway.
        if (resample_image(cubic, h, w, h2, w2, read_plane_rows, &reader, write_plane_rows, &writer, 0,
                           format, minimum, maximum) != kResampleDone) {
            drop_record(g);
            set_cursor_by_id(-1, false);
            return false;
        }
    }
    // Runs only after each plane has been resampled successfully. A slot without a new plane is
    // skipped, so an absent plane stays absent.
    for (const plane_pair& pair : planes)
        if (slot_database(*pair.made) != nullptr) std::swap(*pair.live, *pair.made);
    std::swap(p->height, g->height);
    std::swap(p->width, g->width);
    // The annotations are copied before they are scaled, so the step keeps the old ones. The
    // scaling calls take the locals h and w because the picture's own fields already hold the new
    // size.
    copy_annotation_list(&g->saved_annotations, &p->annotations);
    scale_annotations(p, h, w, h2, w2);
    if (mosaic) scale_mosaic(static_cast<canvas*>(p), h, w, h2, w2);
    const Fixed s = real_to_fixed(scale);
    if (p == current_canvas) {
        auto* c = static_cast<canvas*>(p);
        g->saved_view_centre_h = c->view_centre[0];
        g->saved_view_centre_v = c->view_centre[1];
        c->view_centre[0] = fixed_mul(c->view_centre[0], s);
        c->view_centre[1] = fixed_mul(c->view_centre[1], s);
    }
    // The null test covers a list head that was never linked, before list_is_empty looks at it.
    if (p->friskets.next != nullptr && !list_is_empty(&p->friskets)) {
        copy_frisket_list(&g->saved_friskets, &p->friskets);
        map_frisket_list(&p->friskets, 0, 0, s, s, 0, 0);
    }
    return true;
}

} // namespace

// Adds one half and truncates, so positive sides round half up: 101 at 0.5 gives 51.0 and so 51,
// while 3 at 0.25 gives 1.25 and so 1. Huge results are clamped to 65535, which fits the return
// type yet still lies above the 32767 that side_fits accepts.
int32_t resized_side(int32_t side, double scale) {
    const double v = std::trunc(double(side) * scale + 0.5);
    return v > 65535.0 ? 65535 : v < -65535.0 ? -65535 : int32_t(v);
}

// Walks the canvas, its channels and the layer tree without changing anything, so an oversized
// result is refused before the first plane is touched. Writing the test as !(scale > 0) rejects
// NaN along with zero and negative factors.
bool resize_fits(double scale) {
    canvas* c = current_canvas;
    if (c == nullptr || !(scale > 0) || !side_fits(c->height, scale) || !side_fits(c->width, scale))
        return false;
    for (list_node* n = c->masks.next; n != nullptr && n != &c->masks; n = n->next)
        if (!mask_fits(reinterpret_cast<mask_channel*>(n), scale)) return false;
    for (list_node* n = c->children.next; n != nullptr && n != &c->children; n = n->next)
        if (!tree_fits(as_picture(as_layer(n)), scale)) return false;
    return true;
}

// Needs an undo record already open, as the planes and masks it replaces are stored there. On
// false, parts handled earlier stay resized, and the caller has to undo them.
bool resize_picture(picture* p, double scale) {
    undo_record* r = newest_undo_record();
    if (p == nullptr || r == nullptr) return false;
    const bool is_canvas = p == current_canvas;
    if (p->kind == picture_kind_shape) {
        g_point_scale = real_to_fixed(scale);
        transform_shape_points(p, scale_point);
    } else if (p->kind == picture_kind_text) {
        // The text's size and origin follow the pixels; its bounds come from its placement. Its layer mask
        // is pixels like any other layer's.
        scale_text_layer(as_text(p), g_text_scale);
        return p->layer_mask == nullptr || resize_mask(r, p, p->layer_mask, scale);
    } else if (is_canvas || is_resampled_kind(p->kind)) {
        if (!resize_planes(r, p, scale)) return false;
        if (is_canvas)
            for (list_node* n = p->masks.next; n != nullptr && n != &p->masks; n = n->next)
                if (!resize_mask(r, p, reinterpret_cast<mask_channel*>(n), scale)) return false;
    }
    if (p->layer_mask != nullptr && !resize_mask(r, p, p->layer_mask, scale)) return false;
    // Children are resized before the parent's bounds are settled below, because
    // compute_group_bounds has to see a group's children at their new size.
    if (p->kind != picture_kind_shape)
        if (list_node* children = layer_children(p); children != nullptr && children->next != nullptr)
            for (list_node* n = children->next; n != children; n = n->next)
                if (!resize_picture(as_picture(as_layer(n)), scale)) return false;
    if (is_canvas) {
        // resize_planes has already swapped in the new height and width, so these bounds are the
        // resized canvas.
        p->bounds = Rect{0, 0, p->height, p->width};
        auto* c = static_cast<canvas*>(p);
        c->op_rect = p->bounds;
        refresh_view_after_resize_exchange(c);
    } else if (p->kind == picture_kind_group) {
        compute_group_bounds(p);
    } else if (p->kind != picture_kind_shape) {
        // An origin of 10 at 1.5 gives 15.5, stored as 15. The bounds are refreshed afterwards,
        // once both size and origin are new.
        p->origin_h = int16_t(resized_side(p->origin_h, scale));
        p->origin_v = int16_t(resized_side(p->origin_v, scale));
        update_layer_bounds(p, 1);
    }
    return true;
}

// The checks that change nothing come first. After recording is suspended, each way out must
// restore the earlier state held in suspended. previous_resolution goes only into the undo record.
bool resize_document(double scale, double previous_resolution) {
    canvas* c = current_canvas;
    if (c == nullptr || c->frame_stack != nullptr) return false;
    if (!resize_fits(scale)) {
        report_error(kSizeOutOfRange);
        return false;
    }
    const float resolution = c->canvas_resolution;
    const uint8_t thumbnails = c->thumbnails_dirty;
    const bool suspended = suspend_recording();
    deselect_layers(c, 0);
    set_current_channel(c, get_channel_entry_at(c, 0));
    // Both flags are read before clear_selection, since the bounds adjustment at the end depends
    // on the selection as it stood on entry.
    const bool from_friskets = c->selection_from_friskets != 0;
    const bool masked = c->selection_mask_present != 0;
    clear_selection(c);
    if (!begin_undo_record(c, undo_kind_image_resized, kResizeCommand, false)) {
        report_error(message_out_of_memory);
        set_recording_suspended(suspended);
        return false;
    }
    undo_record* r = newest_undo_record();
    r->saved_resolution = previous_resolution;
    // Set once for the whole tree; resize_picture reads it at each text layer, so it must be in
    // place before the recursion starts.
    g_text_scale = float(scale);
    if (!resize_picture(c, scale)) {
        // What was resized so far goes back: the document is as it was, with no step.
        if (!perform_undo(true)) {
            // Unlinked before it is freed, so that the undo list keeps no pointer to released
            // memory.
            unlink_undo_record(r);
            free_undo_record(r);
        }
        // Goes back to the value read on entry, not to previous_resolution.
        c->canvas_resolution = resolution;
        c->thumbnails_dirty = thumbnails;
        set_cursor_by_id(-1, false);
        set_recording_suspended(suspended);
        update_last_effect_items();
        return false;
    }
    c->thumbnails_dirty = 1;
    if (from_friskets || masked) {
        Rect& b = c->selection_bounds;
        // Top and left are truncated, bottom and right rounded: rows 11 to 21 at 0.5 become 5 to
        // 11. The two-pixel margin below widens that to 3 to 13, clipped to zero and to the
        // canvas's new size.
        b = Rect{int16_t(std::trunc(b.top * scale)), int16_t(std::trunc(b.left * scale)),
                 int16_t(std::trunc(b.bottom * scale + 0.5)), int16_t(std::trunc(b.right * scale + 0.5))};
        b = Rect{int16_t(std::max(0, b.top - 2)), int16_t(std::max(0, b.left - 2)),
                 int16_t(std::min<int32_t>(c->height, b.bottom + 2)),
                 int16_t(std::min<int32_t>(c->width, b.right + 2))};
    }
    set_cursor_by_id(-1, false);
    set_recording_suspended(suspended);
    update_last_effect_items();
    return true;
}

// resize_document does not call this. The token carries the factor alone, written as the raw bytes
// of a double after the header, so changing the parameter's type would change the recorded format.
void record_resize_image(double scale) {
    const script_token header{uint16_t(kResizeImageOpcode), 0, kResizeImageTokenLength};
    record_token(&header, kScriptTokenHeaderSize, script_data_token);
    record_token(&scale, sizeof scale, script_data_extended);
}
