#pragma once
// The clipboard picture as the clipboard tests make and read it, and an RGBA PNG as other programs put
// one on the system clipboard.
#include <cstdint>
#include <vector>

#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_scrap.h"
#include "Selections/clipboard_layer.h"
#include "support/png_bytes.h"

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

// An 8-bit RGBA PNG of 0xAARRGGBB pixels (colours not multiplied by the alpha), written by libpng itself,
// not by the program's own encoder; empty on failure.
inline std::vector<uint8_t> rgba_png(const std::vector<uint32_t>& argb, int width, int height) {
    std::vector<std::vector<uint8_t>> rows(size_t(height), std::vector<uint8_t>(size_t(width) * 4));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t p = argb[size_t(y) * size_t(width) + size_t(x)];
            uint8_t* q = &rows[size_t(y)][size_t(x) * 4];
            q[0] = uint8_t(p >> 16), q[1] = uint8_t(p >> 8), q[2] = uint8_t(p), q[3] = uint8_t(p >> 24);
        }
    return png_bytes::made(uint32_t(width), uint32_t(height), PNG_COLOR_TYPE_RGB_ALPHA, 8, rows);
}

// The layer pixels (top byte: transparency, 255 minus the alpha) that such a picture pastes as.
inline std::vector<uint32_t> as_layer_pixels(const std::vector<uint32_t>& argb) {
    std::vector<uint32_t> out;
    for (uint32_t p : argb)
        out.push_back((255u - (p >> 24)) << 24 | (p & 0x00FFFFFFu));
    return out;
}

} // namespace clipboard_test
