// PNG images held in memory: the form pictures take on the system clipboard.
#include "Platform/Display/display.h"
#include "Platform/Display/png_rows.h"

#include <cstring>

namespace display {

namespace {

struct png_source {
    const uint8_t* data;
    size_t size;
    size_t at;
};

void read_from_memory(png_structp png, png_bytep out, png_size_t count) {
    auto* src = static_cast<png_source*>(png_get_io_ptr(png));
    if (count > src->size - src->at) png_error(png, "truncated");
    std::memcpy(out, src->data + src->at, count);
    src->at += count;
}

void write_to_memory(png_structp png, png_bytep data, png_size_t count) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}

void flush_nothing(png_structp) {}

// Warnings of damaged ancillary chunks are not errors: the pixels still decode. Errors end the read
// quietly: damaged data from another program is expected.
void ignore_warning(png_structp, png_const_charp) {}
[[noreturn]] void quiet_error(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

} // namespace

namespace {

// The in-memory encoding of both forms: RGB, or RGBA with the top byte as the alpha.
bool encode(const uint32_t* pixels, int width, int height, int stride, bool alpha,
            std::vector<uint8_t>& out) {
    out.clear();
    if (!pixels || width <= 0 || height <= 0) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::vector<png_byte> row(size_t(width) * (alpha ? 4 : 3));
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        out.clear();
        return false;
    }
    png_set_write_fn(png, &out, write_to_memory, flush_nothing);
    write_png_rows(png, info, pixels, width, height, stride, 3, alpha, row.data());
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool encode_png(const uint32_t* pixels, int width, int height, int stride, std::vector<uint8_t>& out) {
    return encode(pixels, width, height, stride, false, out);
}

bool encode_png_with_alpha(const uint32_t* pixels, int width, int height, int stride,
                           std::vector<uint8_t>& out) {
    return encode(pixels, width, height, stride, true, out);
}

bool decode_png_with_alpha(const uint8_t* data, size_t size, std::vector<uint32_t>& pixels, int& width,
                           int& height, bool* has_alpha) {
    pixels.clear();
    width = height = 0;
    if (has_alpha) *has_alpha = false;
    if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, quiet_error, ignore_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    png_source src{data, size, 0};
    // Made before the jump point, so that a read ended by an error still frees it on the way out.
    std::vector<png_byte> rgba;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        pixels.clear();
        width = height = 0;
        return false;
    }
    png_set_read_fn(png, &src, read_from_memory);
    // The header's size is checked before any row is allocated: data from another program decides it.
    png_set_user_limits(png, kMaxDecodedSide, kMaxDecodedSide);
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    if (w == 0 || h == 0 || w > png_uint_32(kMaxDecodedSide) || h > png_uint_32(kMaxDecodedSide) ||
        int64_t(w) * int64_t(h) > kMaxDecodedPixels)
        png_error(png, "too large");
    // Every form becomes 8-bit RGBA.
    png_set_expand(png);
    // 16-bit levels are scaled to 8 bits with rounding, as other programs reduce them (not cut).
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(w) * 4) png_error(png, "unexpected row form");
    rgba.resize(size_t(w) * size_t(h) * 4);
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < h; ++y)
            png_read_row(png, rgba.data() + size_t(y) * size_t(w) * 4, nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    pixels.resize(size_t(w) * size_t(h));
    bool translucent = false;
    for (size_t i = 0; i < pixels.size(); ++i) {
        const png_byte* p = &rgba[i * 4];
        translucent |= p[3] != 0xFF;
        pixels[i] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
    if (has_alpha) *has_alpha = translucent;
    width = int(w);
    height = int(h);
    return true;
}

bool decode_png(const uint8_t* data, size_t size, std::vector<uint32_t>& pixels, int& width, int& height) {
    if (!decode_png_with_alpha(data, size, pixels, width, height, nullptr)) return false;
    for (uint32_t& pixel : pixels) {
        const uint32_t a = pixel >> 24;
        // Laid over white: c * a + 255 * (255 - a), rounded.
        auto over_white = [a](uint32_t c) { return (c * a + 255 * (255 - a) + 127) / 255; };
        pixel = over_white((pixel >> 16) & 0xFF) << 16 | over_white((pixel >> 8) & 0xFF) << 8 |
                over_white(pixel & 0xFF);
    }
    return true;
}

} // namespace display
