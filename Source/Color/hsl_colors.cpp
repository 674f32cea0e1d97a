#include "Color/hsl_colors.h"

#include <algorithm>
#include <cmath>

namespace {

uint8_t to_byte(float v) {
    const float s = std::round(v * 255.0f);
    return uint8_t(s < 0.0f ? 0.0f : s > 255.0f ? 255.0f : s);
}

float hue_channel(float p, float q, float t) {
    if (t < 0.0f) t += 1.0f;
    if (t > 1.0f) t -= 1.0f;
    if (t < 1.0f / 6.0f) return p + (q - p) * 6.0f * t;
    if (t < 0.5f) return q;
    if (t < 2.0f / 3.0f) return p + (q - p) * (2.0f / 3.0f - t) * 6.0f;
    return p;
}

} // namespace

uint32_t rgb_to_hsl(uint32_t colour) {
    const float r = float((colour >> 16) & 0xFF) / 255.0f;
    const float g = float((colour >> 8) & 0xFF) / 255.0f;
    const float b = float(colour & 0xFF) / 255.0f;
    const float hi = std::max({r, g, b}), lo = std::min({r, g, b});
    const float l = (hi + lo) * 0.5f;
    float h = 0.0f, s = 0.0f;
    const float d = hi - lo;
    if (d > 0.0f) {
        s = l > 0.5f ? d / (2.0f - hi - lo) : d / (hi + lo);
        if (hi == r)
            h = (g - b) / d + (g < b ? 6.0f : 0.0f);
        else if (hi == g)
            h = (b - r) / d + 2.0f;
        else
            h = (r - g) / d + 4.0f;
        h /= 6.0f;
    }
    const uint32_t hb = uint32_t(std::lround(h * 256.0f)) & 0xFF;
    return hb << 24 | uint32_t(to_byte(s)) << 16 | uint32_t(to_byte(l)) << 8;
}

uint32_t hsl_to_rgb(uint32_t hsl) {
    const float h = float(hsl >> 24) / 256.0f;
    const float s = float((hsl >> 16) & 0xFF) / 255.0f;
    const float l = float((hsl >> 8) & 0xFF) / 255.0f;
    if (s <= 0.0f) {
        const uint32_t v = to_byte(l);
        return v << 16 | v << 8 | v;
    }
    const float q = l < 0.5f ? l * (1.0f + s) : l + s - l * s;
    const float p = 2.0f * l - q;
    return uint32_t(to_byte(hue_channel(p, q, h + 1.0f / 3.0f))) << 16 |
           uint32_t(to_byte(hue_channel(p, q, h))) << 8 | to_byte(hue_channel(p, q, h - 1.0f / 3.0f));
}
