#pragma once
// The per-pixel arithmetic of the kit's blurs for each pixel depth, shared by the isotropic and the
// directional blur: the [1 2 1] / 4 combination of three taps and the mix of a final pass. Each lane
// (byte, 5-bit channel or flag bit) is computed alone and every division drops its remainder.
#include <cstdint>

// Rows of byte lanes (8-bit maps, and 32-bit maps whose bytes blur alone), n bytes each: out[i] =
// (a[i] + 2 b[i] + c[i]) >> 2, or with the mix, out[i] moved toward that value by f as blur_mix_lane does.
// out may be none of a, b and c.
void blur_combine_bytes(const uint8_t* a, const uint8_t* b, const uint8_t* c, uint8_t* out, int32_t n);
void blur_combine_mix_bytes(const uint8_t* a, const uint8_t* b, const uint8_t* c, uint8_t* out, int32_t n,
                            int32_t f);

// b + floor((v - b) f / 65536) for one lane.
inline int32_t blur_mix_lane(int32_t b, int32_t v, int32_t f) {
    return b + static_cast<int32_t>((int64_t{v - b} * f) >> 16);
}

// Coverage bytes; a missing tap is 0.
struct BlurLanes8 {
    using Pixel = uint8_t;
    static constexpr bool kByteLanes = true; // blur_combine_bytes gives combine and mix
    static constexpr Pixel kMissing = 0;
    static Pixel combine(Pixel a, Pixel b, Pixel c) { return static_cast<Pixel>((a + 2 * b + c) >> 2); }
    static Pixel mix(Pixel b, Pixel v, int32_t f) { return static_cast<Pixel>(blur_mix_lane(b, v, f)); }
};

// Top byte, red, green, blue; a missing tap is an empty pixel, colour 0 with top byte 255.
struct BlurLanes32 {
    using Pixel = uint32_t;
    static constexpr bool kByteLanes = true;
    static constexpr Pixel kMissing = 0xFF000000u;
    // Two bytes at a time in 16-bit lanes, whose sums (at most 1020) never reach the next lane.
    static Pixel combine(Pixel a, Pixel b, Pixel c) {
        constexpr uint32_t m = 0x00FF00FFu;
        const uint32_t even = (((a & m) + 2 * (b & m) + (c & m)) >> 2) & m;
        const uint32_t odd = ((((a >> 8) & m) + 2 * ((b >> 8) & m) + ((c >> 8) & m)) >> 2) & m;
        return even | odd << 8;
    }
    static Pixel mix(Pixel b, Pixel v, int32_t f) {
        uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8)
            out |= (static_cast<uint32_t>(blur_mix_lane((b >> shift) & 0xFF, (v >> shift) & 0xFF, f)) & 0xFF)
                   << shift;
        return out;
    }
};

// 1-5-5-5 pixels: the three channels and the flag bit as a channel of 0 and 1; a missing tap is 0 in all.
struct BlurLanes16 {
    using Pixel = uint16_t;
    static constexpr bool kByteLanes = false;
    static constexpr Pixel kMissing = 0;
    static constexpr int kShifts[4] = {0, 5, 10, 15};
    static constexpr uint32_t kMasks[4] = {31, 31, 31, 1};
    static Pixel combine(Pixel a, Pixel b, Pixel c) {
        uint32_t out = 0;
        for (int i = 0; i < 4; ++i) {
            const int sh = kShifts[i];
            const uint32_t m = kMasks[i];
            out |= ((((a >> sh) & m) + 2 * ((b >> sh) & m) + ((c >> sh) & m)) >> 2) << sh;
        }
        return static_cast<Pixel>(out);
    }
    static Pixel mix(Pixel b, Pixel v, int32_t f) {
        uint32_t out = 0;
        for (int i = 0; i < 4; ++i) {
            const int sh = kShifts[i];
            const auto m = static_cast<int32_t>(kMasks[i]);
            out |= static_cast<uint32_t>(blur_mix_lane((b >> sh) & m, (v >> sh) & m, f) & m) << sh;
        }
        return static_cast<Pixel>(out);
    }
};
