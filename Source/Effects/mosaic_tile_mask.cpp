/*
 * Turns mosaic tiles into selection values in a mask channel. Tiles are taken one at a time: the
 * rasteriser draws a tile's coverage into the document's spare plane, the rows inside the clip are
 * merged into the mask, and the drawn area is then set back to uncovered. That last step lets all
 * tiles share one plane, since leftover coverage would be counted again by the next tile touching
 * it. The whole-mosaic pass gets the mask, the plane and the rasteriser ready before it walks the
 * tile list.
 */
#include "Effects/mosaic_tile_mask.h"

#include <cstdint>

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Base/ring_list.h"
#include "Controls/alerts.h"
#include "Controls/progress_display.h"
#include "Effects/mosaic_rendering.h"
#include "Effects/mosaic_tile_store.h"
#include "Effects/tile_rasteriser.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Pictures/thumbnails.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Selections/channel_list.h"
#include "Selections/mask_channel.h"

namespace {

constexpr int16_t kMaskNames = 400;
constexpr int16_t kTileMaskName = 100;
constexpr int16_t kMaskNotListed = 591;
constexpr int16_t kMaskProgressTitles = 1;
constexpr int16_t kMaskTitle = 470;

// Mask values: 255 fully selected. k is the coverage top byte: 0 covered, 255 not.
void add_coverage(uint8_t* values, const uint32_t* coverage, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        const int k = static_cast<int>(coverage[i] >> 24);
        const int m = values[i];
        // A partly covered pixel closes the same share of the gap to 255: m = 100 and k = 55 give
        // 100 + 200 * 155 / 255 = 221. The value can only rise and never passes 255, so
        // overlapping tiles add to each other.
        if (k == 0)
            values[i] = 255;
        else if (k != 255)
            values[i] = static_cast<uint8_t>(m + (255 - k) * (255 - m) / 255);
    }
}

} // namespace

mask_channel* new_tile_mask() {
    canvas* doc = current_canvas;
    if (doc == nullptr) return nullptr;
    Str255 name{};
    get_indexed_pstring(name, kMaskNames, kTileMaskName);
    mask_channel* mask = new_mask_channel(doc, doc, name);
    if (mask == nullptr) return nullptr;
    if (new_channel_entry(doc, doc, channel_canvas_mask, name, mask) == nullptr) {
        report_error(kMaskNotListed);
        return nullptr;
    }
    mask->value16 = static_cast<int16_t>(0xffff);
    mark_thumbnails_dirty(doc, true);
    update_last_effect_items();
    return mask;
}

void render_tile_into_mask(mosaic_tile* tile, Rect clip, mask_channel* mask) {
    canvas* doc = current_canvas;
    if (doc == nullptr || tile == nullptr || tile->visible == nullptr || mask == nullptr) return;
    IPictureDatabase* plane = slot_database(doc->spare_plane);
    IPictureDatabase* values_db = slot_database(mask->plane);
    if (plane == nullptr || values_db == nullptr || !tile_raster_ready(doc)) return;
    Rect r{};
    // r comes back as the area the tile touched in the plane; both the merge and the reset below
    // work from it.
    if (render_tile(doc, tile->visible, &r) == 0 || rect_is_empty(r)) return;
    const int32_t width = r.right - r.left;
    // Rows are sized for the whole tile, not the clipped part, because the reset reads the full
    // width of r.
    auto* coverage = reinterpret_cast<uint32_t*>(alloc_ptr(width * static_cast<int32_t>(sizeof(uint32_t))));
    auto* values = reinterpret_cast<uint8_t*>(alloc_ptr(width));
    const Rect in = rect_intersection_of_edges(r, clip);
    if (coverage != nullptr && values != nullptr && !rect_is_empty(in)) {
        const auto count = static_cast<short>(in.right - in.left);
        for (int16_t y = in.top; y < in.bottom; ++y) {
            // The present values are read first, so what earlier tiles put in the mask is added to
            // and not replaced.
            values_db->pb_get_mask_packed(y, in.left, count, values, false);
            plane->pb_get(y, in.left, count, coverage);
            add_coverage(values, coverage, count);
            values_db->pb_put_mask_packed(y, in.left, count, values);
        }
    }
    // The coverage goes back to uncovered whatever happened above, as long as a row can be read.
    if (coverage != nullptr) {
        // The reset covers r and not the clipped part, as the tile may have been drawn outside the
        // clip too. Only the top byte is set; the lower 24 bits of each pixel keep what they held.
        const auto count = static_cast<short>(width);
        for (int16_t y = r.top; y < r.bottom; ++y) {
            plane->pb_get(y, r.left, count, coverage);
            for (short i = 0; i < count; ++i)
                coverage[i] |= 0xff000000u;
            plane->pb_put(y, r.left, count, coverage);
        }
    }
    free_ptr(reinterpret_cast<Ptr>(coverage));
    free_ptr(reinterpret_cast<Ptr>(values));
}

void render_all_tiles_into_mask() {
    canvas* doc = current_canvas;
    if (doc == nullptr) return;
    const Rect clip{0, 0, doc->height, doc->width};
    const int32_t tiles = count_mosaic_tiles(doc);
    mask_channel* mask = new_tile_mask();
    if (mask == nullptr) return;
    // A document opened without a mosaic command has neither the plane nor the rasteriser yet.
    if (!database_is_valid(doc->spare_plane) && !ensure_coverage_plane(doc)) return;
    // Remembers whether the rasteriser was made here, so that one already in use is left standing
    // at the end.
    const bool prepared = !tile_raster_ready(doc);
    if (prepared && !init_tile_raster(doc)) return;
    Str255 title{};
    get_indexed_pstring(title, kMaskProgressTitles, kMaskTitle);
    start_progress(title);
    list_node* head = mosaic_tile_list(doc);
    int32_t i = 0;
    // The ring ends where it comes back to head, so a document without tiles gets a mask with
    // nothing added.
    for (list_node* n = head->next; n != head; n = n->next, ++i) {
        render_tile_into_mask(reinterpret_cast<mosaic_tile*>(n), clip, mask);
        set_progress(mosaic_progress_ratio(i, tiles), false);
    }
    close_progress();
    if (prepared) free_tile_raster();
}
