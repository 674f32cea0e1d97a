#pragma once
// The float pixel form as inline routines for the mask_float row loops (the exported functions of the
// same names wrap these). alpha = 1 - top / 255; channels premultiplied by it; single precision.
#include <cstdint>

namespace float_pixel {

// Limited to 0..1; a value that is not a number counts as 0.
inline float unit(float v) {
    if (!(v > 0.0f)) return 0.0f;
    return v < 1.0f ? v : 1.0f;
}

// Truncated toward zero and kept inside a byte, so that rounding drift or a channel larger than its
// alpha can never spill into the neighbouring channel.
inline uint32_t to_byte(float v) {
    if (!(v > 0.0f)) return 0;
    if (v >= 255.0f) return 255;
    return static_cast<uint32_t>(v);
}

inline void unpack(uint32_t pixel, float& alpha, float& red, float& green, float& blue) {
    alpha = 1.0f - static_cast<float>(pixel >> 24) / 255.0f;
    red = static_cast<float>((pixel >> 16) & 0xFF) / 255.0f * alpha;
    green = static_cast<float>((pixel >> 8) & 0xFF) / 255.0f * alpha;
    blue = static_cast<float>(pixel & 0xFF) / 255.0f * alpha;
}

inline void scale(float factor, float& alpha, float& red, float& green, float& blue) {
    alpha *= factor;
    red *= factor;
    green *= factor;
    blue *= factor;
}

// Top byte 255 - 255 alpha; each channel limited to 0..1, times 255, over alpha. No coverage gives
// top byte 255 and colour 0.
inline uint32_t pack(float alpha, float red, float green, float blue) {
    if (!(alpha > 0.0f)) return 0xFF000000u;
    uint32_t top = to_byte(255.0f - 255.0f * alpha);
    uint32_t r = to_byte(unit(red) * 255.0f / alpha);
    uint32_t g = to_byte(unit(green) * 255.0f / alpha);
    uint32_t b = to_byte(unit(blue) * 255.0f / alpha);
    return top << 24 | r << 16 | g << 8 | b;
}

} // namespace float_pixel
