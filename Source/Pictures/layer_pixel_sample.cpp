/*
 * Reads one pixel through the tile database and blends it with the paper, returning plain paper
 * when the layer is null, has no database or has an empty size.
 */
#include "Pictures/layer_pixel_sample.h"

#include <algorithm>

#include "Base/current_document.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"

uint32_t layer_pixel_over_canvas_colour(picture* layer, int16_t x, int16_t y) {
    const uint32_t paper =
        current_canvas != nullptr ? current_canvas->paper_color & 0x00ffffffu : 0x00ffffffu;
    IPictureDatabase* db = layer != nullptr ? slot_database(layer->image_plane) : nullptr;
    if (db == nullptr || layer->height <= 0 || layer->width <= 0) return paper;
    uint32_t p = 0;
    db->pb_get(std::clamp<int16_t>(y, 0, int16_t(layer->height - 1)),
               std::clamp<int16_t>(x, 0, int16_t(layer->width - 1)), 1, &p);
    const uint32_t coverage = 255 - (p >> 24);
    uint32_t out = 0;
    // Adding 127 rounds the division: colour 200 over paper 100 at coverage 128 gives (25600 +
    // 12700 + 127) / 255 = 150.
    for (int shift : {16, 8, 0}) {
        const uint32_t a = (p >> shift) & 0xff, b = (paper >> shift) & 0xff;
        out |= ((a * coverage + b * (255 - coverage) + 127) / 255) << shift;
    }
    return out;
}
