#pragma once
// Plain per-pixel forms of the kit's compositing arithmetic, written straight from the rules with 64-bit
// products and explicit floor divisions, for the compositor tests to check the row loops against.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace composite_ref {

inline int64_t floor_div(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

inline int32_t channel(uint32_t p, int index) { // 3 top byte, 2 red, 1 green, 0 blue
    return static_cast<int32_t>((p >> (8 * index)) & 0xFF);
}

inline uint32_t pixel(int32_t top, int32_t r, int32_t g, int32_t b) {
    return static_cast<uint32_t>(top & 0xFF) << 24 | static_cast<uint32_t>(r & 0xFF) << 16 |
           static_cast<uint32_t>(g & 0xFF) << 8 | static_cast<uint32_t>(b & 0xFF);
}

// Weight rules, amount a: floor((a >> 3) * x / 4096) with x = q >> 1, (257 b) >> 1, (65535 - 257 k) >> 1.
inline int32_t fixed_weight(int32_t a, int32_t q) {
    return static_cast<int32_t>(floor_div(floor_div(a, 8) * floor_div(q, 2), 4096));
}
inline int32_t byte_weight(int32_t a, int32_t b) {
    return static_cast<int32_t>(floor_div(floor_div(a, 8) * ((257 * b) / 2), 4096));
}
inline int32_t inverse_weight(int32_t a, int32_t k) {
    return static_cast<int32_t>(floor_div(floor_div(a, 8) * ((65535 - 257 * k) / 2), 4096));
}

// d + floor(((x - d) * k + 16384) / 32768) for k = floor(t / 2), clamped; top byte d's.
inline uint32_t blend(uint32_t d, uint32_t x, int32_t t) {
    if (t >= 65536) return x;
    if (t <= 0) return d;
    const int64_t k = t / 2;
    int32_t c[3];
    for (int i = 0; i < 3; ++i) {
        int64_t v = channel(d, i) + floor_div((channel(x, i) - channel(d, i)) * k + 16384, 32768);
        c[i] = static_cast<int32_t>(v < 0 ? 0 : v > 255 ? 255 : v);
    }
    return pixel(channel(d, 3), c[2], c[1], c[0]);
}

// Packed HSV: hue, saturation, value, top byte.
inline uint32_t rgb_to_hsv(uint32_t p) {
    const int32_t r = channel(p, 2), g = channel(p, 1), b = channel(p, 0);
    const int32_t mx = std::max({r, g, b}), mn = std::min({r, g, b}), delta = mx - mn;
    const int32_t sat = delta != 0 ? 255 * delta / mx : 0;
    int32_t hue = 0;
    if (sat != 0) {
        if (r == mx)
            hue = 85 + 256 * (g - b) / (6 * delta); // C++ division truncates toward zero, as the rule says
        else if (g == mx)
            hue = 171 + 256 * (b - r) / (6 * delta);
        else
            hue = 256 * (r - g) / (6 * delta);
        hue = ((hue % 256) + 256) % 256;
    }
    return static_cast<uint32_t>(hue) << 24 | static_cast<uint32_t>(sat) << 16 |
           static_cast<uint32_t>(mx) << 8 | (p >> 24);
}

inline uint32_t hsv_to_rgb(uint32_t hsv) {
    const int32_t h = static_cast<int32_t>(hsv >> 24), s = channel(hsv, 2), v = channel(hsv, 1);
    const int32_t c = s * v / 255, m = v - c;
    int32_t r, g, b;
    if (h <= 42)
        r = m + ((6 * c * h) >> 8), g = m, b = v;
    else if (h <= 84)
        r = v, g = m, b = m + ((6 * c * (85 - h)) >> 8);
    else if (h <= 127)
        r = v, g = m + ((6 * c * (h - 85)) >> 8), b = m;
    else if (h <= 170)
        r = m + ((6 * c * (170 - h)) >> 8), g = v, b = m;
    else if (h <= 212)
        r = m, g = v, b = m + ((6 * c * (h - 171)) >> 8);
    else
        r = m, g = m + ((6 * c * (255 - h)) >> 8), b = v;
    return pixel(static_cast<int32_t>(hsv & 0xFF), r, g, b);
}

// The Park-Miller minimal standard step, written with 64-bit products.
inline int32_t park_miller(int32_t x) {
    return static_cast<int32_t>(static_cast<int64_t>(x) * 16807 % 2147483647);
}

inline std::string hex(uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", v);
    return text;
}

// Random pixels with corner values mixed in: black, white, full and empty top bytes, greys.
inline std::vector<uint32_t> random_pixels(std::mt19937& gen, size_t n) {
    static const uint32_t corners[] = {0x00000000u, 0xFFFFFFFFu, 0x00FFFFFFu, 0xFF000000u, 0x80808080u,
                                       0x7F404040u, 0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0x00010203u};
    std::vector<uint32_t> out(n);
    for (size_t i = 0; i < n; ++i)
        out[i] = gen() % 5 == 0 ? corners[gen() % std::size(corners)] : static_cast<uint32_t>(gen());
    return out;
}

// Coverage bytes: none, full and partial in about equal shares.
inline std::vector<uint8_t> random_bytes(std::mt19937& gen, size_t n) {
    std::vector<uint8_t> out(n);
    for (size_t i = 0; i < n; ++i) {
        const uint32_t kind = gen() % 3;
        out[i] = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<uint8_t>(1 + gen() % 254);
    }
    return out;
}

// 16.16 coverage: none, negative, full, beyond full and partial.
inline std::vector<int32_t> random_fixed(std::mt19937& gen, size_t n) {
    std::vector<int32_t> out(n);
    for (size_t i = 0; i < n; ++i) {
        switch (gen() % 6) {
        case 0:
            out[i] = 0;
            break;
        case 1:
            out[i] = -static_cast<int32_t>(1 + gen() % 0x10000);
            break;
        case 2:
            out[i] = 0x10000;
            break;
        case 3:
            out[i] = 0x10000 + static_cast<int32_t>(gen() % 0x8000);
            break;
        default:
            out[i] = static_cast<int32_t>(1 + gen() % 0xFFFF);
            break;
        }
    }
    return out;
}

} // namespace composite_ref
