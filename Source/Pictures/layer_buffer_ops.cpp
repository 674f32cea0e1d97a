#include "Pictures/layer_buffer_ops.h"

#include <algorithm>

#include "Base/current_document.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_conversion.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Shapes/shape_layer.h"
#include "Strokes/impasto_depth.h"

namespace {

// The planes that move with the content; the wet plane keeps its place.
IPictureDatabase* moved_planes(picture* layer, IPictureDatabase* (&out)[4]) {
    out[0] = slot_database(layer->image_plane);
    out[1] = slot_database(layer->extra_plane);
    out[2] = slot_database(layer->aux_plane);
    out[3] = slot_database(layer->spare_plane);
    return out[0];
}

} // namespace

void align_layer_content(picture* layer) {
    if (layer == nullptr || layer->kind != picture_kind_pixel || layer->is_canvas) return;
    IPictureDatabase* planes[4];
    IPictureDatabase* image = moved_planes(layer, planes);
    if (image == nullptr) return;
    update_layer_bounds(layer, 0);
    const Rect b = layer->bounds;
    const int column_offset = b.left - layer->origin_h;
    const int row_offset = b.top - layer->origin_v;
    layer->content_h = static_cast<int16_t>(column_offset);
    layer->content_v = static_cast<int16_t>(row_offset);
    const int rows = std::max(0, b.bottom - b.top);
    const int columns = std::max(0, b.right - b.left);
    const int database_rows = image->GetYTiles() * kRipTileSide;
    const int database_columns = image->GetXTiles() * kRipTileSide;
    auto* buffer = reinterpret_cast<uint32_t*>(
        alloc_ptr(static_cast<int32_t>(std::max(database_rows, database_columns) * sizeof(uint32_t))));
    if (buffer == nullptr) return;
    if (row_offset > 0) {
        for (IPictureDatabase* db : planes) {
            if (db == nullptr) continue;
            for (int i = 0; i < rows; ++i) {
                db->pb_get(static_cast<short>(row_offset + i), 0, static_cast<short>(database_columns),
                           buffer);
                db->pb_put(static_cast<short>(i), 0, static_cast<short>(database_columns), buffer);
            }
            std::fill(buffer, buffer + database_columns, db->GetConstValue());
            for (int i = 0; i < row_offset; ++i)
                db->pb_put(static_cast<short>(rows + i), 0, static_cast<short>(database_columns), buffer);
        }
    }
    if (column_offset > 0) {
        for (IPictureDatabase* db : planes) {
            if (db == nullptr) continue;
            for (int i = 0; i < columns; ++i) {
                db->pb_get_column(0, static_cast<short>(column_offset + i), static_cast<short>(database_rows),
                                  buffer);
                db->pb_put_column(0, static_cast<short>(i), static_cast<short>(database_rows), buffer);
            }
            std::fill(buffer, buffer + database_rows, db->GetConstValue());
            for (int i = 0; i < column_offset; ++i)
                db->pb_put_column(0, static_cast<short>(columns + i), static_cast<short>(database_rows),
                                  buffer);
        }
    }
    free_ptr(reinterpret_cast<Ptr>(buffer));
    layer->height = static_cast<int16_t>(rows);
    layer->width = static_cast<int16_t>(columns);
    layer->origin_h = b.left;
    layer->origin_v = b.top;
    layer->tile_aligned = 0;
    // At least one tile stays, also for a layer without content.
    const int surplus_columns = image->GetXTiles() - std::max(1, (columns + kRipTileSide - 1) / kRipTileSide);
    const int surplus_rows = image->GetYTiles() - std::max(1, (rows + kRipTileSide - 1) / kRipTileSide);
    if (surplus_columns > 0 || surplus_rows > 0) {
        // Every plane keeps the image plane's tile grid, the wet plane too.
        const short m = static_cast<short>(-std::max(surplus_rows, 0));
        const short n = static_cast<short>(-std::max(surplus_columns, 0));
        for (picture_database* slot : {&layer->image_plane, &layer->extra_plane, &layer->aux_plane,
                                       &layer->spare_plane, &layer->wet_plane})
            if (IPictureDatabase* db = slot_database(*slot)) db->resize_database(0, 0, m, n);
    }
}

void free_masked_copy(picture* layer) {
    if (layer == nullptr || layer->masked_copy == nullptr) return;
    picture* copy = layer->masked_copy;
    copy->layer_mask = nullptr; // the source's mask is not the rendition's to free
    dispose_picture(copy);
    layer->masked_copy = nullptr;
    layer->masked_copy_dirty = 1;
}

picture* render_layer_rendition(picture* layer) {
    if (layer == nullptr) return nullptr;
    free_masked_copy(layer);
    if (layer->kind == picture_kind_pixel) return layer;
    canvas* c = current_canvas;
    const Rect b = layer->bounds;
    if (b.bottom <= b.top || b.right <= b.left) return nullptr;
    picture* copy = create_layer_picture(c, b, 0xFF000000u);
    if (copy == nullptr) return nullptr;
    copy->kind = picture_kind_pixel;
    copy->origin_h = static_cast<int16_t>(b.left - copy->content_h);
    copy->origin_v = static_cast<int16_t>(b.top - copy->content_v);
    copy->bounds = b;
    copy->selection_mask_present = 1;
    copy->transparency_on = 1;
    if (c != nullptr && database_is_valid(c->extra_plane)) {
        if (!ensure_depth_database(copy)) {
            dispose_picture(copy);
            return nullptr;
        }
        copy->depth_composite_method = 1;
    }
    // The layer's channel view would send the rendering through its mask view; it is off meanwhile.
    const uint8_t view = layer->channel_view;
    layer->channel_view = 0;
    const bool rendered = render_layer_into(layer, copy, false, false);
    layer->channel_view = view;
    if (!rendered) {
        dispose_picture(copy);
        return nullptr;
    }
    if (layer->kind == picture_kind_shape)
        copy->composite_method = static_cast<int16_t>(layer->flags >> kShapeStrokeMethodShift);
    copy->selected = layer->selected;
    std::copy(std::begin(layer->name), std::end(layer->name), std::begin(copy->name));
    copy->depth = layer->depth;
    copy->group_open = layer->group_open;
    copy->note = nullptr;
    copy->extra_record = nullptr;
    copy->opacity = 0xFFFF;
    copy->transparency_inverted = 0;
    copy->selection_bounds = b;
    layer->masked_copy = copy;
    layer->masked_copy_dirty = 0;
    return copy;
}
