#pragma once
// The clipboard picture as the clipboard tests make and read it.
#include <cstdint>
#include <vector>

#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_scrap.h"
#include "Selections/clipboard_layer.h"

namespace clipboard_test {

// A picture of the pixels (top byte: 0 opaque, 0xFF transparent) laid out as Copy leaves one.
inline picture* picture_of(const std::vector<uint32_t>& pixels, int16_t rows, int16_t columns) {
    picture* p = new_picture(rows, columns, 0xFF000000u);
    if (!p) return nullptr;
    for (int16_t y = 0; y < rows; ++y)
        slot_database(p->image_plane)->pb_put(y, 0, columns, pixels.data() + size_t(y) * size_t(columns));
    p->bounds = Rect{0, 0, rows, columns};
    p->origin_h = p->origin_v = 0;
    p->transparency_on = 1;
    p->opacity = 0xFFFF;
    return p;
}

// Makes the picture the clipboard picture, newer than the system clipboard, as a copy leaves it.
inline void hold_as_copied(picture* p) {
    release_clipboard_layer();
    clipboard_layer = p;
    clipboard.own_content = 1;
    clipboard.last_scrap_count = scrap_change_count();
}

// The clipboard picture's pixels within its bounds, row by row (empty when there is none).
inline std::vector<uint32_t> layer_pixels() {
    std::vector<uint32_t> out;
    const picture* p = clipboard_layer;
    if (!p) return out;
    const int16_t rows = int16_t(p->bounds.bottom - p->bounds.top),
                  columns = int16_t(p->bounds.right - p->bounds.left);
    const int16_t top = int16_t(p->bounds.top - p->origin_v), left = int16_t(p->bounds.left - p->origin_h);
    out.resize(size_t(rows) * size_t(columns));
    for (int16_t y = 0; y < rows; ++y)
        slot_database(p->image_plane)
            ->pb_get(int16_t(top + y), left, columns, out.data() + size_t(y) * columns);
    return out;
}

} // namespace clipboard_test
