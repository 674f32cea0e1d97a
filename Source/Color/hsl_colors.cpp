/*
 * Converts between 8-bit RGB and two hue, saturation and lightness forms, one packed in bytes and
 * one in 12-bit fields. Towards HSL, the largest and smallest channels give lightness by their sum
 * and saturation by their difference, and the largest channel decides the hue's third of the
 * circle. Back to RGB, lightness and saturation give a low level m1 and a high level m2, and the
 * hue's sector decides which channel takes which and which one ramps between them. The functions
 * keep no state.
 */
#include "Color/hsl_colors.h"

#include <algorithm>

// Integer arithmetic throughout: divisions truncate towards zero, as the stored colours and tokens were
// made with it, so a colour read back converts to the same bytes.

namespace {

// The largest and smallest of r, g and b, found in the order the conversions compare them: b replaces the
// maximum only when it is above it (packed form) or not below it (12-bit form); for equal channels the
// outcome is the same.
struct extremes {
    int32_t max, min;
};

extremes channel_extremes(int32_t r, int32_t g, int32_t b, bool b_wins_ties) {
    extremes e = r > g ? extremes{r, g} : extremes{g, r};
    // The minimum is already no greater than the maximum, so b can replace at most one of them.
    if (b < e.min)
        e.min = b;
    else if (b > e.max || (b_wins_ties && b == e.max))
        e.max = b;
    return e;
}

uint32_t at_most_255(int32_t v) {
    return static_cast<uint32_t>(std::clamp(v, 0, 255));
}

} // namespace

uint32_t rgb_to_hsl(uint32_t argb) {
    const int32_t r = static_cast<int32_t>((argb >> 16) & 0xFF), g = static_cast<int32_t>((argb >> 8) & 0xFF),
                  b = static_cast<int32_t>(argb & 0xFF);
    const extremes e = channel_extremes(r, g, b, false);
    const int32_t sum = e.max + e.min;
    const int32_t lightness = (sum + 1) >> 1;
    // Never zero when it is used as a divisor: with diff above 0, sum lies in 1..509, so 511 - sum
    // is at least 2.
    const int32_t d = lightness <= 128 ? sum : 511 - sum;
    const int32_t diff = e.max - e.min;
    int32_t saturation = 0, hue = 0;
    if (diff != 0) {
        // Pure red has diff 255 and d 255, which gives 256; the limit keeps it within a byte.
        saturation = std::min((diff * 256) / d, 255);
        const int32_t six = 6 * diff;
        if (r == e.max)
            hue = ((g - b) * 256 + diff * 512) / six;
        else if (g == e.max)
            hue = ((b - r) * 256 + diff * 1024) / six;
        else
            hue = ((r - g) * 256) / six;
    }
    // Blues with more green than red get a negative hue, which the mask wraps round the circle:
    // 0x0080FF gives -21, stored as 235.
    return (static_cast<uint32_t>(hue) & 0xFF) << 24 | static_cast<uint32_t>(saturation) << 16 |
           static_cast<uint32_t>(lightness) << 8 | argb >> 24;
}

uint32_t hsl_to_rgb(uint32_t hsl) {
    const int32_t h = static_cast<int32_t>(hsl >> 24), s = static_cast<int32_t>((hsl >> 16) & 0xFF),
                  l = static_cast<int32_t>((hsl >> 8) & 0xFF);
    // With saturation 0 both levels equal the lightness, so hue has no effect. Pure red (lightness
    // 128, saturation 255) gives m2 = 255 and m1 = 1, the source of the 1s in 0xFF0101.
    int32_t m2 = l <= 128 ? (l * (256 + s)) >> 8 : l + s - ((s * l) >> 8);
    int32_t m1 = 2 * l - m2;
    // Taken before the levels are held at 255, so the ramps use the full difference.
    const int32_t d = m2 - m1;
    m2 = std::min(m2, 255);
    m1 = std::min(m1, 255);
    const int32_t q = (6 * d * h) / 255;
    int32_t r, g, b;
    if (h <= 42) {
        r = m1 + q, g = m1, b = m2;
    } else if (h <= 84) {
        r = m2, g = m1, b = m1 + 2 * d - q;
    } else if (h <= 127) {
        r = m2, g = m1 + ((6 * d * h - 510 * d) >> 8), b = m1;
    } else if (h <= 170) {
        r = m1 + 4 * d - q, g = m2, b = m1;
    } else if (h <= 212) {
        r = m1, g = m2, b = m1 + q - 4 * d;
    } else {
        r = m1, g = m1 + 6 * d - q, b = m2;
    }
    return (hsl & 0xFF) << 24 | at_most_255(r) << 16 | at_most_255(g) << 8 | at_most_255(b);
}

void rgb_to_hsl12(uint32_t rgb, hsl12_color* out) {
    const int32_t r = static_cast<int32_t>((rgb >> 16) & 0xFF), g = static_cast<int32_t>((rgb >> 8) & 0xFF),
                  b = static_cast<int32_t>(rgb & 0xFF);
    const extremes e = channel_extremes(r, g, b, true);
    const int32_t sum = e.max + e.min;
    const int32_t d = sum <= 255 ? sum : 510 - sum;
    const int32_t diff = e.max - e.min;
    int32_t saturation = 0, hue = 0;
    if (diff != 0) {
        saturation = std::min((diff * 4096) / d, 4095);
        const int32_t six = 6 * diff;
        if (r == e.max)
            hue = (((g - b) * 4096) / six + 1365) & 4095;
        else if (g == e.max)
            hue = (((b - r) * 4096) / six + 2731) & 4095;
        else
            hue = (((r - g) * 4096) / six) & 4095;
    }
    out->hue = static_cast<int16_t>(hue);
    out->saturation = static_cast<int16_t>(saturation);
    // The added 255 is half the divisor and rounds to nearest: sum 510 gives 4095, and pure red's
    // 255 gives 2048.
    out->lightness = static_cast<int16_t>((sum * 4095 + 255) / 510);
}

uint32_t hsl12_to_rgb(const hsl12_color& hsl) {
    const int32_t h = hsl.hue & 4095;
    const int32_t s = std::clamp<int32_t>(hsl.saturation, 0, 4095),
                  l = std::clamp<int32_t>(hsl.lightness, 0, 4095);
    int32_t m2 = l <= 2048 ? ((s + 4096) * l) >> 12 : s + l - ((s * l) >> 12);
    int32_t m1 = 2 * l - m2;
    const int32_t d6 = 6 * (m2 - m1);
    m2 = std::min(m2, 4095);
    m1 = std::min(m1, 4095);
    int32_t r, g, b;
    if (h <= 682) {
        r = m1 + ((h * d6) >> 12), g = m1, b = m2;
    } else if (h <= 1364) {
        r = m2, g = m1, b = m1 + (((1365 - h) * d6) >> 12);
    } else if (h <= 2047) {
        r = m2, g = m1 + (((h - 1365) * d6) >> 12), b = m1;
    } else if (h <= 2730) {
        r = m1 + (((2731 - h) * d6) >> 12), g = m2, b = m1;
    } else if (h <= 3412) {
        r = m1, g = m2, b = m1 + (((h - 2731) * d6) >> 12);
    } else {
        r = m1, g = m1 + (((4095 - h) * d6) >> 12), b = m2;
    }
    // Dropping four bits takes 4095 to 255 and a leftover level of 1 to 0, so pure red (1365,
    // 4095, 2048) returns as 0xFF0000.
    return at_most_255(r >> 4) << 16 | at_most_255(g >> 4) << 8 | at_most_255(b >> 4);
}
