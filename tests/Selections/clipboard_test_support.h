#pragma once
// The clipboard picture as the clipboard tests make and read it, and an RGBA PNG as other programs put
// one on the system clipboard.
#include <png.h>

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

// An 8-bit RGBA PNG of 0xAARRGGBB pixels (colours not multiplied by the alpha), written by libpng itself,
// not by the program's own encoder; empty on failure.
inline std::vector<uint8_t> rgba_png(const std::vector<uint32_t>& argb, int width, int height) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<png_byte> row(size_t(width) * 4);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return {};
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* o = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            o->insert(o->end(), data, data + n);
        },
        [](png_structp) {});
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t p = argb[size_t(y) * size_t(width) + size_t(x)];
            row[size_t(x) * 4 + 0] = png_byte(p >> 16);
            row[size_t(x) * 4 + 1] = png_byte(p >> 8);
            row[size_t(x) * 4 + 2] = png_byte(p);
            row[size_t(x) * 4 + 3] = png_byte(p >> 24);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// The layer pixels (top byte: transparency, 255 minus the alpha) that such a picture pastes as.
inline std::vector<uint32_t> as_layer_pixels(const std::vector<uint32_t>& argb) {
    std::vector<uint32_t> out;
    for (uint32_t p : argb)
        out.push_back((255u - (p >> 24)) << 24 | (p & 0x00FFFFFFu));
    return out;
}

} // namespace clipboard_test
