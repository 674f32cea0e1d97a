#pragma once
// The per-pixel arithmetic of the kit's blurs for each pixel depth, shared by the isotropic and the
// directional blur: the [1 2 1] / 4 combination of three taps and the mix of a final pass. Each lane
// (byte, 5-bit channel or flag bit) is computed alone. The directional blur's divisions drop their
// remainder (combine, mix); the isotropic blur's round to nearest (rounded, mix_rounded), so that its many
// passes do not darken the picture a little more each time. A quarter lands on a half one time in four, so
// those halves go to the even value, lest they brighten it instead; the mix's halves, rare, go up. A flag
// bit is no level: it stays set only where all three taps were, either way.
#include <cstdint>

// Rows of byte lanes (8-bit maps, and 32-bit maps whose bytes blur alone), n bytes each: out[i] =
// (a[i] + 2 b[i] + c[i]) >> 2, or with the mix, out[i] moved toward that value by f as blur_mix_lane does.
// out may be none of a, b and c.
void blur_combine_bytes(const uint8_t* a, const uint8_t* b, const uint8_t* c, uint8_t* out, int32_t n);
void blur_combine_mix_bytes(const uint8_t* a, const uint8_t* b, const uint8_t* c, uint8_t* out, int32_t n,
                            int32_t f);
// The same rounded: out[i] = blur_quarter_rounded(a[i] + 2 b[i] + c[i]), and with the mix as
// blur_mix_lane_rounded.
void blur_round_bytes(const uint8_t* a, const uint8_t* b, const uint8_t* c, uint8_t* out, int32_t n);
void blur_round_mix_bytes(const uint8_t* a, const uint8_t* b, const uint8_t* c, uint8_t* out, int32_t n,
                          int32_t f);

// b + floor((v - b) f / 65536) for one lane.
inline int32_t blur_mix_lane(int32_t b, int32_t v, int32_t f) {
    return b + static_cast<int32_t>((int64_t{v - b} * f) >> 16);
}

// sum / 4 to nearest, halves to even.
inline uint32_t blur_quarter_rounded(uint32_t sum) {
    return (sum + 1 + ((sum >> 2) & 1)) >> 2;
}

// b + round((v - b) f / 65536), halves up, for one lane.
inline int32_t blur_mix_lane_rounded(int32_t b, int32_t v, int32_t f) {
    return b + static_cast<int32_t>((int64_t{v - b} * f + 0x8000) >> 16);
}

// Coverage bytes; a missing tap is 0.
struct BlurLanes8 {
    using Pixel = uint8_t;
    static constexpr bool kByteLanes = true; // blur_combine_bytes gives combine and mix
    static constexpr Pixel kMissing = 0;
    static Pixel combine(Pixel a, Pixel b, Pixel c) { return static_cast<Pixel>((a + 2 * b + c) >> 2); }
    static Pixel mix(Pixel b, Pixel v, int32_t f) { return static_cast<Pixel>(blur_mix_lane(b, v, f)); }
    static Pixel rounded(Pixel a, Pixel b, Pixel c) {
        return static_cast<Pixel>(blur_quarter_rounded(uint32_t{a} + 2u * b + c));
    }
    static Pixel mix_rounded(Pixel b, Pixel v, int32_t f) {
        return static_cast<Pixel>(blur_mix_lane_rounded(b, v, f));
    }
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
    static Pixel rounded(Pixel a, Pixel b, Pixel c) {
        constexpr uint32_t m = 0x00FF00FFu, ones = 0x00010001u;
        const auto quarter = [](uint32_t sums) { return ((sums + ones + ((sums >> 2) & ones)) >> 2) & m; };
        const uint32_t even = quarter((a & m) + 2 * (b & m) + (c & m));
        const uint32_t odd = quarter(((a >> 8) & m) + 2 * ((b >> 8) & m) + ((c >> 8) & m));
        return even | odd << 8;
    }
    static Pixel mix_rounded(Pixel b, Pixel v, int32_t f) {
        uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8)
            out |=
                (static_cast<uint32_t>(blur_mix_lane_rounded((b >> shift) & 0xFF, (v >> shift) & 0xFF, f)) &
                 0xFF)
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
        return per_lane([&](int, int sh, uint32_t m) {
            return ((((a >> sh) & m) + 2 * ((b >> sh) & m) + ((c >> sh) & m)) >> 2);
        });
    }
    static Pixel mix(Pixel b, Pixel v, int32_t f) {
        return per_lane([&](int, int sh, uint32_t m) {
            return static_cast<uint32_t>(blur_mix_lane((b >> sh) & m, (v >> sh) & m, f));
        });
    }
    // The channels rounded, the flag bit as combine and mix take it.
    static Pixel rounded(Pixel a, Pixel b, Pixel c) {
        return per_lane([&](int i, int sh, uint32_t m) {
            const uint32_t sum = ((a >> sh) & m) + 2 * ((b >> sh) & m) + ((c >> sh) & m);
            return i < 3 ? blur_quarter_rounded(sum) : sum >> 2;
        });
    }
    static Pixel mix_rounded(Pixel b, Pixel v, int32_t f) {
        return per_lane([&](int i, int sh, uint32_t m) {
            const auto lane = [&](auto mix_one) {
                return static_cast<uint32_t>(mix_one((b >> sh) & m, (v >> sh) & m, f));
            };
            return i < 3 ? lane(blur_mix_lane_rounded) : lane(blur_mix_lane);
        });
    }

  private:
    // Each lane's value from fn(lane, shift, mask), kept to its bits and put in place.
    template <class Fn> static Pixel per_lane(Fn fn) {
        uint32_t out = 0;
        for (int i = 0; i < 4; ++i)
            out |= (fn(i, kShifts[i], kMasks[i]) & kMasks[i]) << kShifts[i];
        return static_cast<Pixel>(out);
    }
};
