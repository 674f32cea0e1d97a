#pragma once
// The per-pixel arithmetic under the kit's row compositors: the weight of a pixel from the amount and its
// coverage, and the rounded blend of two pixels.
//
// 32-bit pixel: top byte (inverse coverage where a row carries coverage: 255 empty, 0 covered), then red,
// green, blue. 16-bit pixel: 1-5-5-5, bit 15 the presence flag, then red, green, blue of 5 bits each.
// Weights and amounts are 16.16: 0x10000 or more means the blend colour replaces the pixel whole, 0 or
// less means no change. All arithmetic is on 32-bit integers; right shifts round toward minus infinity.
#include <cstdint>

constexpr int32_t kFullAmount = 0x10000;

// Products wrap at 32 bits, as the compositors have always formed them; amounts and coverage in their
// ranges never come near that.
inline int32_t wrapping_product(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

// 16.16 coverage q (0x10000 full): full amount and coverage give exactly 0x10000.
inline int32_t fixed_coverage_weight(int32_t amount, int32_t q) {
    return wrapping_product(amount >> 3, q >> 1) >> 12;
}
// Coverage byte b (255 full): at full amount 255 gives 0xFFFE, so this rule never replaces whole.
inline int32_t byte_coverage_weight(int32_t amount, uint32_t b) {
    return wrapping_product(amount >> 3, static_cast<int32_t>(257 * b) >> 1) >> 12;
}
// Inverse coverage byte k (0 full, 255 none): at full amount 0 gives 0xFFFE and 255 gives 0.
inline int32_t inverse_coverage_weight(int32_t amount, uint32_t k) {
    return wrapping_product(amount >> 3, static_cast<int32_t>(65535 - 257 * k) >> 1) >> 12;
}

// Channel c of d moved toward that of x by k / 32768 (k below 0x8000), rounded to nearest, halves up.
inline int32_t blend_channel(int32_t d, int32_t x, int32_t k) {
    return d + (((x - d) * k + 0x4000) >> 15);
}

// d toward x by the weight t: x whole (top byte included) from 0x10000 up, d at 0 or below, otherwise
// each colour channel rounded and d's top byte kept.
inline uint32_t blend_pixel(uint32_t d, uint32_t x, int32_t t) {
    if (t >= kFullAmount) return x;
    if (t <= 0) return d;
    const int32_t k = t >> 1;
    uint32_t out = d & 0xFF000000u;
    for (int shift = 16; shift >= 0; shift -= 8) {
        int32_t c = blend_channel(static_cast<int32_t>((d >> shift) & 0xFF),
                                  static_cast<int32_t>((x >> shift) & 0xFF), k);
        c = c < 0 ? 0 : c > 255 ? 255 : c;
        out |= static_cast<uint32_t>(c) << shift;
    }
    return out;
}

// blend_pixel with a float weight w in (0, 1) turned to k = round(w * 65536) >> 1.
uint32_t blend_pixel_float(uint32_t d, uint32_t x, float w);

// blend_pixel on the three 5-bit channels; d's flag bit is kept unless t reaches 0x10000.
inline uint16_t blend_pixel16(uint16_t d, uint16_t x, int32_t t) {
    if (t >= kFullAmount) return x;
    if (t <= 0) return d;
    const int32_t k = t >> 1;
    uint32_t out = d & 0x8000u;
    for (int shift = 10; shift >= 0; shift -= 5) {
        const int32_t c = blend_channel(static_cast<int32_t>((d >> shift) & 31),
                                        static_cast<int32_t>((x >> shift) & 31), k);
        out |= (static_cast<uint32_t>(c) & 31) << shift;
    }
    return static_cast<uint16_t>(out);
}
