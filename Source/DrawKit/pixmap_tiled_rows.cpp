// Rows read from a map repeated without end in both directions, straight or with every second tile
// mirrored: the fills of patterns and textures. Pixels of 1, 2 or 4 bytes are copied whole.
#include <cstring>

#include "DrawKit/pixmap.h"

namespace {

// a modulo m, made non-negative.
int32_t wrap(int32_t a, int32_t m) {
    const int32_t r = a % m;
    return r < 0 ? r + m : r;
}
// The tile index of a: floor(a / m), also for negative a.
int32_t tile_of(int32_t a, int32_t m) {
    return (a - wrap(a, m)) / m;
}

bool has_pixels(const CPixmap& m) {
    return m.data != nullptr && m.width > 0 && m.height > 0;
}

} // namespace

void CPixmap::GetTiledRow(int16_t y, int16_t x, int16_t count, void* out) const {
    if (!has_pixels(*this) || count <= 0) return;
    const auto bpp = static_cast<size_t>(bytes_per_pixel);
    const uint8_t* row = Row(wrap(y, height));
    const int32_t k = wrap(x, width);
    auto* dst = static_cast<uint8_t*>(out);
    int32_t left = count;
    const int32_t first = left < width - k ? left : width - k;
    std::memcpy(dst, row + k * bpp, first * bpp);
    dst += first * bpp;
    left -= first;
    if (left == 0) return;
    // Every later stretch starts at column 0: once a whole row has gone out it is copied from there.
    const uint8_t* whole = nullptr;
    while (left > 0) {
        const int32_t n = left < width ? left : width;
        std::memcpy(dst, whole != nullptr ? whole : row, n * bpp);
        if (whole == nullptr && n == width) whole = dst;
        dst += n * bpp;
        left -= n;
    }
}

void CPixmap::GetMirroredTiledRow(int16_t y, int16_t x, int16_t count, void* out) const {
    if (!has_pixels(*this) || count <= 0) return;
    const auto bpp = static_cast<size_t>(bytes_per_pixel);
    const int32_t r = wrap(y, height);
    const uint8_t* row = Row((tile_of(y, height) & 1) ? height - 1 - r : r);
    bool mirrored = (tile_of(x, width) & 1) != 0;
    int32_t k = wrap(x, width);
    auto* dst = static_cast<uint8_t*>(out);
    for (int32_t left = count; left > 0; mirrored = !mirrored, k = 0) {
        const int32_t n = left < width - k ? left : width - k;
        if (mirrored) {
            for (int32_t i = 0; i < n; ++i)
                std::memcpy(dst + i * bpp, row + (width - 1 - k - i) * bpp, bpp);
        } else {
            std::memcpy(dst, row + k * bpp, n * bpp);
        }
        dst += n * bpp;
        left -= n;
    }
}
