#include "Selections/layer_mask_transparency.h"

#include <algorithm>
#include <vector>

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Controls/alerts.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/thumbnails.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Scripts/script_token.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Selections/canvas_selection.h"
#include "Selections/channel_list.h"
#include "Selections/mask_channel.h"
#include "Selections/mask_channel_disposal.h"

namespace {

constexpr uint16_t kNewLayerMaskOpcode = 329;
constexpr uint16_t kDeleteLayerMaskOpcode = 330;
constexpr uint16_t kApplyLayerMaskOpcode = 331;
constexpr uint16_t kMaskFromTransparencyOpcode = 332;

// A run of one canvas row clipped to what a database holds: canvas columns [first, last) map to database
// column first - left_in_db.
struct row_span {
    int first = 0, last = 0;
};

// Clips the canvas columns [left, right) of canvas row y to a database placed with its corner at
// (top, corner_left) and holding rows by columns; an empty span when the row is outside it.
row_span clip_to(int y, int left, int right, int top, int corner_left, int rows, int columns) {
    row_span s;
    if (y - top < 0 || y - top >= rows) return s;
    s.first = std::max(left, corner_left);
    s.last = std::min(right, corner_left + columns);
    if (s.last < s.first) s.last = s.first;
    return s;
}

int mask_columns(IPictureDatabase* db) {
    return db->GetXTiles() * kRipMaskTileBytesAcross;
}

int mask_rows(IPictureDatabase* db) {
    return db->GetYTiles() * kRipTileSide;
}

// One row of a picture clipped to its database, with the part of it the mask's database holds. The
// pixel and value buffers hold count entries; mask_values points at the value of the mask span's first
// column.
struct layer_row {
    short row = 0, column = 0, count = 0;
    short mask_row = 0, mask_column = 0, mask_count = 0;
    uint32_t* pixels = nullptr;
    uint8_t* values = nullptr;
    uint8_t* mask_values = nullptr;
};

// Calls visit for every canvas row of bounds b that the picture's database holds (corner at (origin_v,
// origin_h), rows by columns), with the mask placed at mb. The row buffers are made once, for the
// widest row; false when memory for them is refused.
template <class Visit>
bool for_each_layer_row(Rect b, int origin_v, int origin_h, int rows, int columns, IPictureDatabase* mask,
                        Rect mb, Visit visit) {
    const int width = b.right - b.left;
    if (width <= 0 || b.bottom <= b.top) return true;
    std::vector<uint32_t> pixels;
    std::vector<uint8_t> values;
    try {
        pixels.resize(static_cast<size_t>(width));
        values.resize(static_cast<size_t>(width));
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (int y = b.top; y < b.bottom; ++y) {
        const row_span p = clip_to(y, b.left, b.right, origin_v, origin_h, rows, columns);
        const int n = p.last - p.first;
        if (n <= 0) continue;
        const row_span m = clip_to(y, p.first, p.last, mb.top, mb.left, mask_rows(mask), mask_columns(mask));
        layer_row r;
        r.row = static_cast<short>(y - origin_v);
        r.column = static_cast<short>(p.first - origin_h);
        r.count = static_cast<short>(n);
        r.mask_row = static_cast<short>(y - mb.top);
        r.mask_column = static_cast<short>(m.first - mb.left);
        r.mask_count = static_cast<short>(m.last - m.first);
        r.pixels = pixels.data();
        r.values = values.data();
        if (r.mask_count > 0) r.mask_values = values.data() + (m.first - p.first);
        visit(r);
    }
    return true;
}

// What every layer mask command does once it changed something: the channel list and display bytes
// follow the layer, the thumbnails are made again and the menus read the new state.
void layer_mask_changed(canvas* c) {
    sync_channel_list();
    update_mask_display_flags();
    mark_thumbnails_dirty(c, true);
    update_last_effect_items();
}

picture* current_layer_of(canvas* c) {
    return c != nullptr ? c->current_layer : nullptr;
}

} // namespace

bool layer_pixels_are_own(const picture* layer) {
    return layer != nullptr && (layer->kind == picture_kind_pixel || layer->kind == picture_kind_water_color) &&
           !(layer->kind == picture_kind_pixel && layer->tile_aligned && layer->transform_mode >= 1);
}

// Pixels are 32-bit with the top byte 255 minus coverage; a mask value m scales coverage by m / 256.
bool apply_layer_mask(picture* layer) {
    if (layer == nullptr || layer->layer_mask == nullptr) return false;
    picture* dest = layer_pixels_are_own(layer) ? layer : layer->masked_copy;
    IPictureDatabase* image = dest != nullptr ? slot_database(dest->image_plane) : nullptr;
    IPictureDatabase* mask = slot_database(layer->layer_mask->plane);
    if (image == nullptr || mask == nullptr) return false;
    Rect mb;
    get_mask_bounds(layer->layer_mask, &mb);
    return for_each_layer_row(
        layer->bounds, layer->origin_v, layer->origin_h, dest->height, dest->width, mask, mb,
        [&](const layer_row& r) {
            image->pb_get(r.row, r.column, r.count, r.pixels);
            // Outside the mask's plane the layer keeps its coverage, as compositing shows it.
            std::fill(r.values, r.values + r.count, uint8_t{255});
            if (r.mask_count > 0)
                mask->pb_get_mask_packed(r.mask_row, r.mask_column, r.mask_count, r.mask_values, false);
            for (int i = 0; i < r.count; ++i) {
                const uint32_t top = r.pixels[i] >> 24;
                if (top == 0xFF) continue;
                const uint32_t v = r.values[i];
                r.pixels[i] = ((255u - ((v * (255u - top)) >> 8)) << 24) | (r.pixels[i] & 0x00FFFFFFu);
            }
            image->pb_put(r.row, r.column, r.count, r.pixels);
        });
}

bool new_layer_mask_from_transparency(picture* source, picture* target, Rect other, bool make_opaque) {
    if (source == nullptr || target == nullptr) return false;
    if (source != target && target->layer_mask != nullptr) delete_layer_mask(target);
    if (target->layer_mask == nullptr && !new_layer_mask(target, rect_union(source->bounds, other), 0))
        return false;
    IPictureDatabase* image = slot_database(source->image_plane);
    IPictureDatabase* mask = slot_database(target->layer_mask->plane);
    if (image == nullptr || mask == nullptr) return false;
    Rect mb;
    get_mask_bounds(target->layer_mask, &mb);
    // The mask takes each pixel's coverage, read before the pixel is made opaque.
    const auto take_coverage = [&](const layer_row& r) {
        image->pb_get(r.row, r.column, r.count, r.pixels);
        for (int i = 0; i < r.count; ++i) {
            const uint32_t top = r.pixels[i] >> 24;
            r.values[i] = static_cast<uint8_t>(255u - top);
            if (make_opaque && top != 0xFF) r.pixels[i] &= 0x00FFFFFFu;
        }
        if (make_opaque) image->pb_put(r.row, r.column, r.count, r.pixels);
        if (r.mask_count > 0)
            mask->pb_put_mask_packed(r.mask_row, r.mask_column, r.mask_count, r.mask_values);
    };
    return for_each_layer_row(source->bounds, source->origin_v, source->origin_h, source->height,
                              source->width, mask, mb, take_coverage);
}

bool new_layer_mask_from_trans_command(picture* layer) {
    canvas* c = current_canvas;
    if (layer == nullptr && c != nullptr) layer = c->current_layer;
    if (c == nullptr || layer == nullptr || layer->kind != picture_kind_pixel) return false;
    // The step keeps the layer's pixels and the mask it had, so undo gives back every byte of both.
    if (!begin_layer_copy_undo(c, layer, static_cast<int16_t>(kMaskFromTransparencyOpcode),
                               undo_kind_mask_from_transparency)) {
        report_error(message_no_memory_for_undo);
        return false;
    }
    record_command(kMaskFromTransparencyOpcode);
    undo_record* r = newest_undo_record();
    layer->layer_mask = nullptr;
    const bool made = new_layer_mask_from_transparency(layer, layer, Rect{0, 0, c->height, c->width}, true);
    if (!made) {
        // Nothing was made opaque before the new mask existed: the layer keeps its own mask.
        if (layer->layer_mask != nullptr) free_layer_mask_record(layer->layer_mask);
        layer->layer_mask = r->saved_mask;
    }
    redraw_canvas_area(c, &layer->bounds);
    layer_mask_changed(c);
    return made;
}

bool new_layer_mask_command() {
    canvas* c = current_canvas;
    picture* layer = current_layer_of(c);
    if (layer == nullptr || !new_layer_mask_for_layer(layer, Rect{0, 0, c->height, c->width}, 255))
        return false;
    if (!begin_undo_record(c, undo_kind_layer_mask_added, static_cast<int16_t>(kNewLayerMaskOpcode), false)) {
        report_error(message_no_memory_for_undo);
        delete_layer_mask(layer);
        return false;
    }
    // The step holds the layer; undo takes the mask into it and redo gives it back.
    undo_record* r = newest_undo_record();
    r->layer = layer;
    r->saved_mask = nullptr;
    record_command(kNewLayerMaskOpcode);
    redraw_canvas_area(c, &layer->bounds);
    layer_mask_changed(c);
    return true;
}

bool delete_layer_mask_command() {
    canvas* c = current_canvas;
    picture* layer = current_layer_of(c);
    if (layer == nullptr || layer->layer_mask == nullptr) return false;
    if (!begin_undo_record(c, undo_kind_layer_mask_deleted, static_cast<int16_t>(kDeleteLayerMaskOpcode),
                           false)) {
        report_error(message_no_memory_for_undo);
        return false;
    }
    undo_record* r = newest_undo_record();
    r->layer = layer;
    r->saved_mask = layer->layer_mask;
    record_command(kDeleteLayerMaskOpcode);
    layer->layer_mask = nullptr;
    redraw_canvas_area(c, nullptr);
    layer_mask_changed(c);
    return true;
}

bool apply_layer_mask_command() {
    canvas* c = current_canvas;
    picture* layer = current_layer_of(c);
    if (layer == nullptr || layer->layer_mask == nullptr || !layer_pixels_are_own(layer)) return false;
    if (!begin_layer_copy_undo(c, layer, static_cast<int16_t>(kApplyLayerMaskOpcode),
                               undo_kind_layer_mask_applied)) {
        report_error(message_no_memory_for_undo);
        return false;
    }
    record_command(kApplyLayerMaskOpcode);
    apply_layer_mask(layer);
    // The mask now belongs to the step.
    layer->layer_mask = nullptr;
    redraw_canvas_area(c, &layer->bounds);
    layer_mask_changed(c);
    return true;
}

void toggle_layer_mask_enabled() {
    canvas* c = current_canvas;
    picture* layer = current_layer_of(c);
    if (layer == nullptr || layer->layer_mask == nullptr) return;
    layer->layer_mask->active = layer->layer_mask->active ? 0 : 1;
    redraw_canvas_area(c, &layer->bounds);
    update_mask_display_flags();
    mark_thumbnails_dirty(c, true);
    update_last_effect_items();
}
