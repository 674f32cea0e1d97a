#include "DrawKit/color_blend.h"

#include <algorithm>
#include <initializer_list>

#include "DrawKit/float_rounding.h"

namespace {

constexpr double kByteUnit = 0.00392156862745098; // 1/255
constexpr double kHueUnit = 0.00390625;           // 1/256

// The hue thresholds as decimals: the sixths of a turn are not met exactly, which decides the sector of
// hue bytes 43, 85, 128, 171 and 213.
constexpr double kSixth = 0.1666666667;
constexpr double kThird = 0.3333333333;
constexpr double kHalf = 0.5;
constexpr double kTwoThirds = 0.6666666667;
constexpr double kFiveSixths = 0.8333333333;

int32_t channel(uint32_t pixel, int shift) {
    return static_cast<int32_t>((pixel >> shift) & 0xFF);
}

// value * scale converted to single precision, rounded as the kit rounds floats, low 8 bits kept (so a
// slightly negative hue wraps to the top of the circle).
uint32_t packed_byte(double value, double scale) {
    return static_cast<uint32_t>(float_to_short_nearest(static_cast<float>(value * scale))) & 0xFF;
}

} // namespace

uint32_t blend_colors(uint32_t a, uint32_t b, uint16_t fraction) {
    const int32_t w = fraction >> 1;
    uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
        const int32_t ca = channel(a, shift), cb = channel(b, shift);
        const int32_t mixed = ca + ((w * (cb - ca) + 16384) >> 15);
        out |= static_cast<uint32_t>(mixed) << shift;
    }
    return out;
}

uint32_t kit_rgb_to_hsl(uint32_t pixel) {
    const double r = channel(pixel, 16) * kByteUnit;
    const double g = channel(pixel, 8) * kByteUnit;
    const double b = channel(pixel, 0) * kByteUnit;
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double sum = max + min;
    const double l = sum / 2;
    double h = 0, s = 0;
    if (max != min) {
        const double d = max - min;
        s = std::min(l <= 0.5 ? d / sum : d / (2 - sum), 1.0);
        // The order of the tests decides the hue when two channels share the maximum.
        if (r == max)
            h = (2 * d + g - b) / (6 * d);
        else if (g == max)
            h = (4 * d + b - r) / (6 * d);
        else
            h = (r - g) / (6 * d);
    }
    return packed_byte(h, 256) << 24 | packed_byte(s, 255) << 16 | packed_byte(l, 255) << 8 | (pixel >> 24);
}

uint32_t kit_hsl_to_rgb(uint32_t hsl) {
    const double h = static_cast<double>(hsl >> 24) * kHueUnit;
    const double s = static_cast<double>((hsl >> 16) & 0xFF) / 255;
    const double l = static_cast<double>((hsl >> 8) & 0xFF) / 255;
    const double m2 = l <= 0.5 ? l * (1 + s) : l + s - l * s;
    const double m1 = 2 * l - m2;
    const double d = m2 - m1;
    const double sextant = 6 * d;
    const double lo = std::min(m1, 1.0), hi = std::min(m2, 1.0);
    double red, green, blue;
    if (h < kSixth) {
        red = std::min(sextant * h + lo, 1.0), green = lo, blue = hi;
    } else if (h < kThird) {
        red = hi, green = lo, blue = std::min(lo + 2 * d - sextant * h, 1.0);
    } else if (h < kHalf) {
        red = hi, green = sextant * (h - kThird) + lo, blue = lo;
    } else if (h < kTwoThirds) {
        red = std::min(lo + 4 * d - sextant * h, 1.0), green = hi, blue = lo;
    } else if (h < kFiveSixths) {
        red = lo, green = hi, blue = std::min(sextant * h + lo - 4 * d, 1.0);
    } else {
        red = lo, green = std::min(lo + sextant - sextant * h, 1.0), blue = hi;
    }
    return (hsl & 0xFF) << 24 | packed_byte(red, 255) << 16 | packed_byte(green, 255) << 8 |
           packed_byte(blue, 255);
}
