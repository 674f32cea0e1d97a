#pragma once
// PNG files in memory as other programs write them, made by libpng itself (not by the program's own
// encoder), for the tests of what the program takes from outside.
#include <png.h>

#include <cstdint>
#include <vector>

namespace png_bytes {

// A PNG of the header given whose rows are `rows` (one row alone stands for every row), each the bytes
// of one row in the colour type's order; empty on failure.
inline std::vector<uint8_t> made(uint32_t width, uint32_t height, int color_type, int bit_depth,
                                 std::vector<std::vector<uint8_t>> rows, bool interlaced = false) {
    std::vector<uint8_t> out;
    if (rows.empty()) return out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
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
    png_set_IHDR(png, info, width, height, bit_depth, color_type,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass)
        for (uint32_t y = 0; y < height; ++y)
            png_write_row(png, rows[rows.size() == 1 ? 0 : y].data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

} // namespace png_bytes
