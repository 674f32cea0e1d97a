#pragma once
// Packed HSV and HLS forms of a pixel as inline routines for the colour-model row loops (the exported
// functions of the same names wrap these). Hue runs over one byte with blue at 0, red near 85 and
// green near 171; every division truncates, as the procs expect.
#include <algorithm>
#include <cstdint>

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

} // namespace color_models
