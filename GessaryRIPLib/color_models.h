#pragma once
// Packed HSV and HLS forms of a pixel as inline routines for the colour-model row loops (the exported
// functions of the same names wrap these), and their lane forms, which give the same fields for N
// pixels at once. Hue runs over one byte with blue at 0, red near 85 and green near 171; every
// division truncates, as the procs expect.
#include <algorithm>
#include <cstdint>

#include "GessaryRIPLib/combine_lanes.h"

namespace color_models {

struct Channels {
    int32_t r, g, b;
};

inline Channels channels_of(uint32_t pixel) {
    return {int32_t((pixel >> 16) & 0xFF), int32_t((pixel >> 8) & 0xFF), int32_t(pixel & 0xFF)};
}

inline uint32_t pack_model(int32_t hue, int32_t saturation, int32_t level, uint32_t pixel) {
    return (uint32_t(hue) & 0xFF) << 24 | (uint32_t(saturation) & 0xFF) << 16 |
           (uint32_t(level) & 0xFF) << 8 | (pixel >> 24);
}

inline uint32_t pack_rgb(int32_t r, int32_t g, int32_t b, uint32_t packed) {
    return (packed & 0xFF) << 24 | (uint32_t(r) & 0xFF) << 16 | (uint32_t(g) & 0xFF) << 8 |
           (uint32_t(b) & 0xFF);
}

inline int32_t at_most_255(int32_t v) {
    return std::min(v, 255);
}

inline uint32_t rgb_to_hsv(uint32_t pixel) {
    Channels c = channels_of(pixel);
    int32_t max = std::max({c.r, c.g, c.b});
    int32_t min = std::min({c.r, c.g, c.b});
    int32_t delta = max - min;
    int32_t saturation = delta == 0 ? 0 : delta * 255 / max;
    int32_t hue = 0;
    if (saturation != 0) {
        int32_t d6 = 6 * delta;
        if (c.r == max)
            hue = (c.g - c.b) * 256 / d6 + 85;
        else if (c.g == max)
            hue = (c.b - c.r) * 256 / d6 + 171;
        else
            hue = (c.r - c.g) * 256 / d6;
    }
    return pack_model(hue, saturation, max, pixel);
}

inline uint32_t hsv_to_rgb(uint32_t packed) {
    int32_t h = packed >> 24;
    int32_t s = (packed >> 16) & 0xFF;
    int32_t v = (packed >> 8) & 0xFF;
    int32_t chroma = s * v / 255;
    int32_t m = v - chroma;
    int32_t k = 6 * chroma;
    if (h <= 42) return pack_rgb(m + ((k * h) >> 8), m, v, packed);
    if (h <= 84) return pack_rgb(v, m, m + ((k * (85 - h)) >> 8), packed);
    if (h <= 127) return pack_rgb(v, m + ((k * (h - 85)) >> 8), m, packed);
    if (h <= 170) return pack_rgb(m + ((k * (170 - h)) >> 8), v, m, packed);
    if (h <= 212) return pack_rgb(m, v, m + ((k * (h - 171)) >> 8), packed);
    return pack_rgb(m, m + ((k * (255 - h)) >> 8), v, packed);
}

inline uint32_t rgb_to_hls(uint32_t pixel) {
    Channels c = channels_of(pixel);
    int32_t max = std::max({c.r, c.g, c.b});
    int32_t min = std::min({c.r, c.g, c.b});
    int32_t sum = max + min;
    int32_t lightness = (sum + 1) >> 1;
    int32_t divisor = lightness > 128 ? 511 - sum : sum;
    int32_t delta = max - min;
    int32_t saturation = 0;
    int32_t hue = 0;
    if (delta != 0) {
        saturation = at_most_255(delta * 256 / divisor);
        int32_t d6 = 6 * delta;
        if (c.r == max)
            hue = ((c.g - c.b) * 256 + delta * 512) / d6;
        else if (c.g == max)
            hue = ((c.b - c.r) * 256 + delta * 1024) / d6;
        else
            hue = ((c.r - c.g) * 256) / d6;
    }
    return pack_model(hue, saturation, lightness, pixel);
}

inline uint32_t hls_to_rgb(uint32_t packed) {
    int32_t h = packed >> 24;
    int32_t s = (packed >> 16) & 0xFF;
    int32_t l = (packed >> 8) & 0xFF;
    int32_t p = s * l;
    int32_t big = l <= 128 ? (p + 256 * l) >> 8 : l + s - (p >> 8);
    int32_t small = 2 * l - big;
    int32_t d = big - small;
    big = at_most_255(big);
    small = at_most_255(small);
    int32_t k = 6 * d;
    int32_t kh = k * h / 255;
    if (h <= 42) return pack_rgb(at_most_255(small + kh), small, big, packed);
    if (h <= 84) return pack_rgb(big, small, at_most_255(small + 2 * d - kh), packed);
    if (h <= 127) return pack_rgb(big, small + ((k * (h - 85)) >> 8), small, packed);
    if (h <= 170) return pack_rgb(at_most_255(small + 4 * d - kh), big, small, packed);
    if (h <= 212) return pack_rgb(small, big, at_most_255(small + kh - 4 * d), packed);
    return pack_rgb(small, at_most_255(small + 6 * d - kh), big, packed);
}

// Lane forms. The fields of a model, each 0..255 (the low byte, as the packed form keeps it). Every
// branch of the scalar forms is worked out in every lane and the lane's own branch chosen by an
// arithmetic mask (combine_lanes.h); the divisions by a pixel's own numbers go through lanes::divide,
// which truncates as the integer one does for numerators below 2^24.
template <int N> struct ModelLanes { lanes::ivec<N> hue, saturation, level; };

template <int N> struct Extremes {
    lanes::ivec<N> max, min, red_max, green_max; // red_max: red is the largest; green_max: green is

    GESSARY_LANES_FN explicit Extremes(const lanes::Rgb<N>& c) {
        const lanes::ivec<N> rg_max = c.r > c.g ? c.r : c.g;
        const lanes::ivec<N> rg_min = c.r < c.g ? c.r : c.g;
        max = rg_max > c.b ? rg_max : c.b;
        min = rg_min < c.b ? rg_min : c.b;
        lanes::equal<N>(red_max, c.r, max);
        lanes::equal<N>(green_max, c.g, max);
    }
    // The first of the three that the lane's largest channel is, in the order red, green, blue.
    GESSARY_LANES_FN void by_largest(lanes::ivec<N>& out, const lanes::ivec<N>& red,
                                     const lanes::ivec<N>& green, const lanes::ivec<N>& blue) const {
        lanes::choose<N>(out, green_max, green, blue);
        lanes::choose<N>(out, red_max, red, out);
    }
};

template <int N> GESSARY_LANES_FN void rgb_to_hsv_lanes(ModelLanes<N>& m, const lanes::Rgb<N>& c) {
    using V = lanes::ivec<N>;
    const Extremes<N> e(c);
    const V delta = e.max - e.min;
    V saturation;
    lanes::divide<N>(saturation, delta * 255, e.max); // 0 where max and so delta are 0
    V numerator, offset, quotient, grey;
    e.by_largest(numerator, (c.g - c.b) * 256, (c.b - c.r) * 256, (c.r - c.g) * 256);
    e.by_largest(offset, V{} + 85, V{} + 171, V{});
    lanes::divide<N>(quotient, numerator, 6 * delta);
    lanes::equal<N>(grey, saturation, V{});
    m.hue = (quotient + offset) & ~grey & 0xFF;
    m.saturation = saturation & 0xFF;
    m.level = e.max;
}

// The six hue sextants, and the channels of each from the two extremes and the ramp between them as
// the tables of the scalar forms give them: red, green and blue are each the high, the low or the ramp.
template <int N> struct Sextants {
    lanes::ivec<N> upto42, upto84, upto127, upto170, upto212; // masks: the hue is at most 42, ...

    GESSARY_LANES_FN explicit Sextants(const lanes::ivec<N>& h)
        : upto42((h - 43) >> 31), upto84((h - 85) >> 31), upto127((h - 128) >> 31), upto170((h - 171) >> 31),
          upto212((h - 213) >> 31) {}

    // The value of the lane's sextant, from the first (0 to 42) to the last (213 to 255).
    GESSARY_LANES_FN void pick(lanes::ivec<N>& out, const lanes::ivec<N>& s0, const lanes::ivec<N>& s1,
                               const lanes::ivec<N>& s2, const lanes::ivec<N>& s3, const lanes::ivec<N>& s4,
                               const lanes::ivec<N>& s5) const {
        lanes::choose<N>(out, upto212, s4, s5);
        lanes::choose<N>(out, upto170, s3, out);
        lanes::choose<N>(out, upto127, s2, out);
        lanes::choose<N>(out, upto84, s1, out);
        lanes::choose<N>(out, upto42, s0, out);
    }

    GESSARY_LANES_FN void channels(lanes::Rgb<N>& c, const lanes::ivec<N>& high, const lanes::ivec<N>& low,
                                   const lanes::ivec<N>& ramp) const {
        pick(c.r, ramp, high, high, ramp, low, low);
        pick(c.g, low, low, ramp, high, high, ramp);
        pick(c.b, high, ramp, low, low, ramp, high);
    }
};

template <int N> GESSARY_LANES_FN void hsv_to_rgb_lanes(lanes::Rgb<N>& c, const ModelLanes<N>& m) {
    using V = lanes::ivec<N>;
    const V h = m.hue;
    const V v = m.level;
    V chroma;
    lanes::div255<N>(chroma, m.saturation * v);
    const V low = v - chroma;
    const V k = 6 * chroma;
    const Sextants<N> sextant(h);
    V ramp_h;
    sextant.pick(ramp_h, h, 85 - h, h - 85, 170 - h, h - 171, 255 - h);
    sextant.channels(c, v, low, low + ((k * ramp_h) >> 8));
}

template <int N> GESSARY_LANES_FN void rgb_to_hls_lanes(ModelLanes<N>& m, const lanes::Rgb<N>& c) {
    using V = lanes::ivec<N>;
    const Extremes<N> e(c);
    const V sum = e.max + e.min;
    const V lightness = (sum + 1) >> 1;
    V bright, divisor, grey, saturation, numerator, hue;
    lanes::less<N>(bright, V{} + 128, lightness);
    lanes::choose<N>(divisor, bright, 511 - sum, sum);
    const V delta = e.max - e.min;
    lanes::equal<N>(grey, delta, V{});
    lanes::divide<N>(saturation, delta * 256, divisor);
    saturation = saturation < 255 ? saturation : 255;
    e.by_largest(numerator, (c.g - c.b) * 256 + delta * 512, (c.b - c.r) * 256 + delta * 1024,
                 (c.r - c.g) * 256);
    lanes::divide<N>(hue, numerator, 6 * delta);
    m.hue = hue & ~grey & 0xFF;
    m.saturation = saturation & ~grey & 0xFF;
    m.level = lightness & 0xFF;
}

template <int N> GESSARY_LANES_FN void hls_to_rgb_lanes(lanes::Rgb<N>& c, const ModelLanes<N>& m) {
    using V = lanes::ivec<N>;
    const V h = m.hue;
    const V s = m.saturation;
    const V l = m.level;
    const V p = s * l;
    V dark, big;
    lanes::less<N>(dark, l, V{} + 129);
    lanes::choose<N>(big, dark, (p + 256 * l) >> 8, l + s - (p >> 8));
    V small = 2 * l - big;
    const V d = big - small;
    big = big < 255 ? big : 255;
    small = small < 255 ? small : 255;
    const V k = 6 * d;
    V kh;
    lanes::divide<N>(kh, k * h, V{} + 255);
    // The sextant of 85 to 127 shifts and is not limited; the others divide by 255 and are.
    const Sextants<N> sextant(h);
    const V shifted = small + ((k * (h - 85)) >> 8);
    V divided, ramp;
    sextant.pick(divided, small + kh, small + 2 * d - kh, shifted, small + 4 * d - kh, small + kh - 4 * d,
                 small + 6 * d - kh);
    const V limited = divided < 255 ? divided : 255;
    lanes::choose<N>(ramp, sextant.upto127 & ~sextant.upto84, shifted, limited);
    sextant.channels(c, big, small, ramp);
}

} // namespace color_models
