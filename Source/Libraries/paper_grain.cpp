#include "Libraries/paper_grain.h"

#include <cstring>

#include "Platform/DAR32_14/dar_memory.h"

paper_grain_state current_paper_grain{};

namespace {
constexpr int16_t kDefaultSize = 128;

// A repeatable hash of a lattice point, 0..255; the lattice wraps at `period` so the texture tiles.
uint32_t lattice(int32_t x, int32_t y, int32_t period, uint32_t seed) {
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    uint32_t h =
        static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return (h ^ (h >> 16)) & 0xFF;
}

// Smoothly interpolated lattice noise of one octave, 0..255 scaled by 256.
uint32_t octave(int32_t x, int32_t y, int32_t cell, uint32_t seed) {
    const int32_t period = kDefaultSize / cell;
    const int32_t gx = x / cell, gy = y / cell;
    const int32_t fx = (x % cell) * 256 / cell, fy = (y % cell) * 256 / cell;
    const uint32_t a = lattice(gx, gy, period, seed), b = lattice(gx + 1, gy, period, seed);
    const uint32_t c = lattice(gx, gy + 1, period, seed), d = lattice(gx + 1, gy + 1, period, seed);
    const uint32_t top = a * static_cast<uint32_t>(256 - fx) + b * static_cast<uint32_t>(fx);
    const uint32_t bottom = c * static_cast<uint32_t>(256 - fx) + d * static_cast<uint32_t>(fx);
    return (top * static_cast<uint32_t>(256 - fy) + bottom * static_cast<uint32_t>(fy)) >> 8;
}

// A paper-like tooth: a fine grain over a coarser one, spread over the whole byte range.
uint8_t default_texel(int32_t x, int32_t y) {
    const uint32_t fine = octave(x, y, 2, 1), mid = octave(x, y, 4, 2), coarse = octave(x, y, 16, 3);
    const uint32_t mixed = (fine * 5 + mid * 3 + coarse * 2) / 10; // 0..65535
    // Averaged octaves crowd about the middle (nine texels in ten lie within 56 of 128); stretched by 2.5
    // about it, the tooth reaches from bare valleys to full peaks.
    const int32_t stretched = 128 + (static_cast<int32_t>(mixed >> 8) - 128) * 5 / 2;
    return static_cast<uint8_t>(stretched < 0 ? 0 : (stretched > 255 ? 255 : stretched));
}
} // namespace

bool ensure_default_paper_grain() {
    paper_grain_state& p = current_paper_grain;
    if (p.texture) return true;
    Handle texture = NewHandle(int32_t(kDefaultSize) * kDefaultSize);
    if (!texture) return false;
    auto* bytes = reinterpret_cast<uint8_t*>(*texture);
    for (int32_t y = 0; y < kDefaultSize; ++y)
        for (int32_t x = 0; x < kDefaultSize; ++x)
            bytes[y * kDefaultSize + x] = default_texel(x, y);
    p.width = p.height = p.row_bytes = kDefaultSize;
    p.offset_v = p.offset_h = 0;
    p.texture = texture;
    return true;
}

void get_grain_row(int16_t row, int16_t col, int16_t count, uint8_t* out) {
    if (!out || count <= 0) return;
    const paper_grain_state& p = current_paper_grain;
    if (!p.texture || p.width <= 0 || p.height <= 0) {
        std::memset(out, 0, static_cast<size_t>(count));
        return;
    }
    const int32_t y = ((row % p.height) + p.height) % p.height;
    int32_t x = ((col % p.width) + p.width) % p.width;
    const auto* line = reinterpret_cast<const uint8_t*>(*p.texture) + int32_t(y) * p.row_bytes;
    for (int16_t i = 0; i < count; ++i) {
        out[i] = line[x];
        if (++x == p.width) x = 0;
    }
}

paper_grain_state* current_paper() {
    return &current_paper_grain;
}
