#include "Pictures/layer_buffer_ops.h"

#include <algorithm>

#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_pictures.h"
#include "Platform/DAR32_14/dar_memory.h"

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
