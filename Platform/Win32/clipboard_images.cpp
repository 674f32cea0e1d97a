// Device-independent bitmaps as the clipboard holds them (CF_DIB: a 40-byte header, a colour table when
// the pixels are indexed, the rows), turned into 32-bit pixels and back; and BMP files, which are a
// file header before such a bitmap. Every field is read little-endian with its offset checked. A 32-bit
// bitmap with a longer header may name an alpha mask among its bit fields: its pixels keep their alpha.
#include "Platform/Win32/win32_internal.h"

#include <cstring>

namespace win32 {

namespace {

constexpr size_t kInfoHeader = 40;
// The header that holds an alpha mask after the three colour masks, and the longest one (version 5).
constexpr size_t kAlphaHeader = 56;
constexpr size_t kV5Header = 124;
constexpr uint32_t kSrgbSpace = 0x73524742; // 'sRGB'
constexpr uint32_t kImagesIntent = 4;
constexpr size_t kFileHeader = 14;
constexpr uint32_t kRgb = 0, kBitFields = 3;
// The largest bitmap taken: the sides the program's pictures can have, and no more pixels than its
// clipboard import takes.
constexpr int64_t kMaxSide = 32767;
constexpr int64_t kMaxPixels = 64000000;

uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t le16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}
void put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

// The pixels of a bitmap whose header starts at `info` and whose rows start at `bits`, both inside
// [data, data + size).
// Pixels come out as 0xAARRGGBB, with 0xFF at the top unless the bitmap names an alpha mask.
bool decode(const uint8_t* data, size_t size, size_t info, size_t bits_at, bool bits_given,
            std::vector<uint32_t>& pixels, int& width, int& height, bool& has_alpha) {
    has_alpha = false;
    if (info + kInfoHeader > size) return false;
    const uint8_t* h = data + info;
    const uint32_t header_size = le32(h);
    const int64_t w = int32_t(le32(h + 4));
    int64_t rows = int32_t(le32(h + 8));
    const uint16_t planes = le16(h + 12), depth = le16(h + 14);
    const uint32_t compression = le32(h + 16);
    uint32_t colours = le32(h + 32);
    if (header_size < kInfoHeader || header_size > size - info || planes != 1) return false;
    const bool top_down = rows < 0;
    if (top_down) rows = -rows;
    if (w <= 0 || rows <= 0 || w > kMaxSide || rows > kMaxSide || w * rows > kMaxPixels) return false;
    if (!(depth == 24 || depth == 32 || depth == 8)) return false;
    if (!(compression == kRgb || (compression == kBitFields && depth == 32))) return false;
    size_t after_header = info + header_size;
    uint32_t masks[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0};
    if (compression == kBitFields) {
        // The three masks follow a 40-byte header; a longer header holds them itself.
        const size_t at = info + 40;
        if (at + 12 > size) return false;
        for (int i = 0; i < 3; ++i)
            masks[i] = le32(data + at + 4 * size_t(i));
        if (header_size == kInfoHeader) after_header += 12;
        // Headers from 56 bytes on hold the alpha mask after the colour masks.
        if (header_size >= kAlphaHeader) masks[3] = le32(data + info + 52);
    }
    const uint8_t* palette = nullptr;
    if (depth == 8) {
        if (colours == 0 || colours > 256) colours = 256;
        if (after_header + size_t(colours) * 4 > size) return false;
        palette = data + after_header;
        after_header += size_t(colours) * 4;
    }
    const size_t row_bytes = (size_t(w) * depth / 8 + 3) & ~size_t(3);
    const size_t bits = bits_given ? bits_at : after_header;
    if (bits > size || row_bytes * size_t(rows) > size - bits) return false;
    // A mask of one 8-bit run is read by its shift; others are not taken. No alpha mask: opaque.
    int shifts[4] = {0, 0, 0, 0};
    has_alpha = masks[3] != 0;
    for (int i = 0; i < (has_alpha ? 4 : 3); ++i) {
        uint32_t m = masks[i];
        if (!m) return false;
        int s = 0;
        while (!(m & 1)) {
            m >>= 1;
            ++s;
        }
        if (m != 0xFF) return false;
        shifts[i] = s;
    }
    pixels.assign(size_t(w) * size_t(rows), 0);
    const uint32_t opaque = 0xFF000000u;
    for (int64_t y = 0; y < rows; ++y) {
        const uint8_t* row = data + bits + row_bytes * size_t(top_down ? y : rows - 1 - y);
        uint32_t* out = pixels.data() + size_t(y) * size_t(w);
        for (int64_t x = 0; x < w; ++x) {
            if (depth == 32) {
                const uint32_t v = le32(row + x * 4);
                const uint32_t alpha = has_alpha ? ((v >> shifts[3]) & 0xFF) << 24 : opaque;
                out[x] = alpha | ((v >> shifts[0]) & 0xFF) << 16 | ((v >> shifts[1]) & 0xFF) << 8 |
                         ((v >> shifts[2]) & 0xFF);
            } else if (depth == 24) {
                const uint8_t* p = row + x * 3;
                out[x] = opaque | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
            } else {
                const uint32_t index = row[x];
                const uint8_t* q = palette + (index < colours ? index : 0) * 4;
                out[x] = opaque | uint32_t(q[2]) << 16 | uint32_t(q[1]) << 8 | q[0];
            }
        }
    }
    if (has_alpha) {
        // An alpha of zero everywhere is a writer that left the alpha unused, not an invisible picture;
        // an alpha of 255 everywhere is no transparency at all.
        bool all_clear = true, all_opaque = true;
        for (uint32_t p : pixels) {
            all_clear &= (p >> 24) == 0;
            all_opaque &= (p >> 24) == 0xFF;
        }
        if (all_clear)
            for (uint32_t& p : pixels)
                p |= opaque;
        has_alpha = !all_clear && !all_opaque;
    }
    width = int(w);
    height = int(rows);
    return true;
}

// The pixels without their alpha, as the callers of plain bitmaps take them.
bool without_alpha(bool decoded, std::vector<uint32_t>& pixels) {
    if (!decoded) return false;
    for (uint32_t& p : pixels)
        p &= 0x00FFFFFFu;
    return true;
}

void put_info_header(uint8_t* h, uint32_t header_size, int width, int height, uint32_t compression,
                     size_t image) {
    put32(h, header_size);
    put32(h + 4, uint32_t(width));
    put32(h + 8, uint32_t(height)); // rows bottom-up
    h[12] = 1;
    h[14] = 32;
    put32(h + 16, compression);
    put32(h + 20, uint32_t(image));
    put32(h + 24, 2835); // 72 dots per inch
    put32(h + 28, 2835);
}

} // namespace

bool dib_to_pixels(const uint8_t* dib, size_t size, std::vector<uint32_t>& pixels, int& width, int& height) {
    pixels.clear();
    bool has_alpha = false;
    return without_alpha(dib && decode(dib, size, 0, 0, false, pixels, width, height, has_alpha), pixels);
}

bool dib_to_argb(const uint8_t* dib, size_t size, std::vector<uint32_t>& pixels, int& width, int& height,
                 bool& has_alpha) {
    pixels.clear();
    has_alpha = false;
    return dib && decode(dib, size, 0, 0, false, pixels, width, height, has_alpha);
}

bool bmp_to_argb(const uint8_t* bmp, size_t size, std::vector<uint32_t>& pixels, int& width, int& height,
                 bool& has_alpha) {
    pixels.clear();
    has_alpha = false;
    if (!bmp || size < kFileHeader + kInfoHeader || bmp[0] != 'B' || bmp[1] != 'M') return false;
    return decode(bmp, size, kFileHeader, le32(bmp + 10), true, pixels, width, height, has_alpha);
}

bool bmp_to_pixels(const uint8_t* bmp, size_t size, std::vector<uint32_t>& pixels, int& width, int& height) {
    bool has_alpha = false;
    return without_alpha(bmp_to_argb(bmp, size, pixels, width, height, has_alpha), pixels);
}

std::vector<uint8_t> pixels_to_dib(const uint32_t* pixels, int width, int height) {
    std::vector<uint8_t> dib;
    if (!pixels || width <= 0 || height <= 0) return dib;
    const size_t image = size_t(width) * size_t(height) * 4;
    dib.assign(kInfoHeader + image, 0);
    put_info_header(dib.data(), kInfoHeader, width, height, kRgb, image);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = dib.data() + kInfoHeader + size_t(height - 1 - y) * size_t(width) * 4;
        for (int x = 0; x < width; ++x)
            put32(row + size_t(x) * 4, pixels[size_t(y) * size_t(width) + size_t(x)] & 0x00FFFFFFu);
    }
    return dib;
}

std::vector<uint8_t> argb_to_dib(const uint32_t* pixels, int width, int height) {
    std::vector<uint8_t> dib;
    if (!pixels || width <= 0 || height <= 0) return dib;
    const size_t image = size_t(width) * size_t(height) * 4;
    dib.assign(kV5Header + image, 0);
    uint8_t* h = dib.data();
    put_info_header(h, kV5Header, width, height, kBitFields, image);
    put32(h + 40, 0x00FF0000);
    put32(h + 44, 0x0000FF00);
    put32(h + 48, 0x000000FF);
    put32(h + 52, 0xFF000000);
    put32(h + 56, kSrgbSpace);
    put32(h + 108, kImagesIntent);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = dib.data() + kV5Header + size_t(height - 1 - y) * size_t(width) * 4;
        for (int x = 0; x < width; ++x)
            put32(row + size_t(x) * 4, pixels[size_t(y) * size_t(width) + size_t(x)]);
    }
    return dib;
}

} // namespace win32
