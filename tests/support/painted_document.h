#pragma once
// The document most edit tests start from: a new current canvas painted pixel by pixel, a rectangle
// selected on it (or a selection of any shape), and one stored canvas mask; and a painted pixel layer over a
// rectangle, selected and current. Colours come from the test, so each keeps the pattern its assertions read.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Base/current_document.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_creation.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Selections/channel_list.h"
#include "Selections/mask_channel.h"
#include "Selections/selection_commands.h"

namespace painted_document {

using colour_at = uint32_t (*)(int x, int y);

// doc: the new canvas, current; mask: its stored mask, values left to the test.
inline void build_canvas(int16_t height, int16_t width, colour_at colour, const Rect& selected, canvas*& doc,
                         mask_channel*& mask) {
    doc = new_canvas(height, width, nullptr, 0x00FFFFFF, false);
    ASSERT_NE(doc, nullptr);
    current_canvas = doc;
    std::vector<uint32_t> row(static_cast<size_t>(width));
    for (int16_t y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            row[size_t(x)] = colour(x, y);
        slot_database(doc->image_plane)->pb_put(y, 0, width, row.data());
    }
    ASSERT_TRUE(make_rectangle_selection(&selected, 0, false));
    mask = new_mask_channel(doc, doc, nullptr);
    ASSERT_NE(mask, nullptr);
    ASSERT_NE(new_channel_entry(doc, doc, channel_canvas_mask, mask->name, mask), nullptr);
}

using selected_at = bool (*)(int x, int y);

// The canvas's selection made a mask of any shape: the selection byte 0 where selected holds, 255 elsewhere,
// the colours kept.
inline void select_where(canvas* doc, selected_at selected) {
    IPictureDatabase* db = slot_database(doc->image_plane);
    std::vector<uint32_t> row(static_cast<size_t>(doc->width));
    for (int16_t y = 0; y < doc->height; ++y) {
        db->pb_get(y, 0, doc->width, row.data());
        for (int x = 0; x < doc->width; ++x)
            row[size_t(x)] = (row[size_t(x)] & 0x00FFFFFFu) | (selected(x, y) ? 0u : 0xFF000000u);
        db->pb_put(y, 0, doc->width, row.data());
    }
    doc->selection_active = 1;
    doc->selection_is_rect = 0;
    doc->selection_mask_present = 1;
    doc->selection_bounds = Rect{0, 0, doc->height, doc->width};
}

// A pixel layer over r, colour(x, y) from r's corner, selected and current.
inline void add_layer(canvas* doc, const Rect& r, colour_at colour, picture*& layer) {
    const int16_t h = int16_t(r.bottom - r.top), w = int16_t(r.right - r.left);
    layer = create_layer_in_rect(doc, r.left, r.top, w, h, false, false, 0xFF000000u);
    ASSERT_NE(layer, nullptr);
    std::vector<uint32_t> pixels(static_cast<size_t>(w));
    for (int16_t y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            pixels[size_t(x)] = colour(x, y);
        slot_database(layer->image_plane)
            ->pb_put(int16_t(r.top + y - layer->origin_v), int16_t(r.left - layer->origin_h), w, pixels.data());
    }
    layer->selected = 1;
    doc->current_layer = layer;
}

} // namespace painted_document
