/*
 * Converts between colours and places on the palette's widgets in integer and 16.16 fixed-point
 * arithmetic, keeping no state between calls. The ring and the strip each pair a point-to-hue
 * function with one that places the marker for a hue. The triangle's drawing and its marker both
 * take row widths from row_end, while the lookup of a point works out the same widths by itself,
 * so a change of the triangle's shape has to be made in both places.
 */
#include "Color/colour_palette_geometry.h"

#include <algorithm>

#include "Color/hsl_colors.h"
#include "Platform/DAR32_14/dar_math.h"

namespace {
constexpr Fixed kTwoPi = 411776;

uint8_t clamp_byte(int32_t v) {
    return uint8_t(std::clamp(v, 0, 255));
}

// The last column of a triangle row: the rows widen to the middle one and narrow again.
int32_t row_end(int32_t rows, int32_t columns, int32_t row) {
    const int32_t half = (rows - 1) / 2;
    if (half <= 0) return columns - 1;
    // With 5 rows and 9 columns half is 2, and the rows end at columns 0, 4, 8, 4 and 0.
    return row <= half ? (columns - 1) * row / half : (columns - 1) * (rows - row - 1) / half;
}

// A point beyond one of the two coloured edges, projected on it: 0 at the grey corner, 1.0 at the apex.
void projected(int32_t along, int32_t w1, int32_t half, bool lower, uint8_t* s, uint8_t* l) {
    // along is a dot product with the edge vector (w1, half), so the quotient is the fraction of
    // the edge, in 16.16, where the perpendicular falls. Halfway, g is 32768 and g / 514 is 63:
    // lightness 63 on the lower edge, 192 on the upper.
    const Fixed g = fixed_div(along, w1 * w1 + half * half);
    if (g < 1) {
        *s = 0;
        *l = lower ? 0 : 255;
        return;
    }
    *s = 255;
    // Past the apex both edges meet at the full hue.
    if (g >= 0x10000) {
        *l = 128;
        return;
    }
    *l = clamp_byte(lower ? g / 514 : 255 - g / 514);
}
} // namespace

uint8_t hue_at_ring_point(const Rect& r, Point mouse) {
    const int32_t ch = (r.left + r.right) / 2 - 1, cv = (r.top + r.bottom) / 2 - 1;
    Fixed a = fixed_atan2(Fixed(mouse.h - ch) << 16, Fixed(cv - mouse.v) << 16);
    if (a < 0) a += kTwoPi;
    const Fixed turn = fixed_div(a, kTwoPi);
    // The turn is rounded to 256 steps counted from the right. The top is a quarter turn: 16384
    // becomes 64, and the hue 192 - 64 = 128. The mask wraps negative results, so step 256 gives
    // 192 just as step 0 does.
    return uint8_t((192 - ((turn + 128) >> 8)) & 255);
}

Rect hue_ring_marker_rect(const Rect& r, uint8_t hue, int16_t marker_width, int16_t marker_height) {
    // The inverse of the ring lookup: hue 128 gives 64, shifted to 16384, a quarter turn.
    const Fixed angle = fixed_mul(Fixed((192 - hue) & 255) << 8, kTwoPi);
    const Fixed dx = fixed_mul(frac_cos(angle) >> 14, Fixed((r.right - r.left) / 2 - 8) << 16);
    const Fixed dy = fixed_mul(frac_sin(angle) >> 14, Fixed((r.bottom - r.top) / 2 - 8) << 16);
    const int32_t left = (r.left + r.right) / 2 - 1 + ((dx + 0x8000) >> 16) - marker_width / 2;
    const int32_t top = (r.top + r.bottom) / 2 - ((dy + 0x8000) >> 16) - marker_height / 2;
    return Rect{int16_t(top), int16_t(left), int16_t(top + marker_height), int16_t(left + marker_width)};
}

uint8_t hue_at_strip_point(const Rect& r, Point mouse) {
    const bool vertical = r.bottom - r.top > r.right - r.left;
    const int32_t length = vertical ? r.bottom - r.top : r.right - r.left;
    if (length <= 1) return 0;
    // Points past either end stick to it. Dividing by length - 1 lets the last pixel reach 255; in
    // a strip of 101 pixels, p = 50 gives 127.
    const int32_t p = std::clamp<int32_t>(vertical ? mouse.v - r.top : mouse.h - r.left, 0, length - 1);
    return uint8_t(p * 255 / (length - 1));
}

Rect hue_strip_marker_rect(const Rect& r, uint8_t hue, int16_t marker_width, int16_t marker_height) {
    const int32_t width = r.right - r.left, height = r.bottom - r.top;
    int32_t left, top;
    if (height > width) {
        top = r.top + ((height * hue) >> 8) - marker_height / 2;
        left = r.left + (width - marker_width) / 2;
    } else {
        left = r.left + ((hue * width) >> 8) - marker_width / 2;
        top = r.bottom - 4;
    }
    return Rect{int16_t(top), int16_t(left), int16_t(top + marker_height), int16_t(left + marker_width)};
}

void render_color_triangle_pixels(uint32_t* pixels, int16_t rows, int16_t columns, int32_t row_stride,
                                  uint8_t hue) {
    if (!pixels || rows < 2 || columns < 1) return;
    for (int32_t i = 0; i < rows; ++i) {
        const int32_t n = std::min<int32_t>(row_end(rows, columns, i), columns - 1);
        const uint32_t l = uint32_t(255 * (rows - 1 - i) / (rows - 1));
        uint32_t* row = pixels + i * row_stride;
        for (int32_t j = 0; j <= n; ++j) {
            // The triangle's tips are rows of a single pixel, where n is 0 and cannot be a
            // divisor.
            const uint32_t s = n == 0 ? 0 : uint32_t(j * 255 / n);
            row[j] = hsl_to_rgb(uint32_t(hue) << 24 | s << 16 | l << 8) & 0x00FFFFFFu;
        }
    }
}

void triangle_saturation_lightness(int16_t rows, int16_t columns, int32_t x, int32_t y, uint8_t* saturation,
                                   uint8_t* lightness) {
    const int32_t half = (rows - 1) / 2, w1 = columns - 1;
    if (rows < 3 || w1 < 1) {
        *saturation = 0;
        *lightness = 0;
        return;
    }
    if (x <= 0) {
        *saturation = 0;
        *lightness = y <= 0          ? 255
                     : y >= rows - 1 ? 0
                                     : clamp_byte(255 - fixed_ratio(int16_t(y), rows - 1) / 257);
        return;
    }
    const bool lower = y > half;
    const int32_t from_edge = lower ? rows - 1 - y : y;
    // The sign of this cross product tells the side of the sloping edge; negative means outside
    // it. Rows above or below the map have a negative from_edge and land here too.
    if (from_edge * w1 - half * x < 0) {
        projected(x * w1 + from_edge * half, w1, half, lower, saturation, lightness);
        return;
    }
    // The row's width at this height. With 5 rows and 9 columns, point (2, 1) gives w = 4,
    // saturation 127 and lightness 255 - 63 = 192.
    const Fixed w = fixed_mul(fixed_ratio(int16_t(from_edge), int16_t(half)), Fixed(w1) << 16);
    *saturation = w <= 0 ? 255 : clamp_byte(fixed_div(Fixed(x) << 16, w) / 257);
    const int32_t part = fixed_ratio(int16_t(lower ? from_edge : y), int16_t(rows - 1)) / 257;
    *lightness = clamp_byte(lower ? part : 255 - part);
}

Point triangle_marker_point(int16_t rows, int16_t columns, uint8_t saturation, uint8_t lightness) {
    if (rows < 2) return Point{0, 0};
    const Fixed r = fixed_mul(Fixed(rows - 1) << 16, 0x10000 - fixed_ratio(lightness, 255));
    // Rounded to the nearest row: with 5 rows, lightness 128 gives 1.99 and so row 2, the widest.
    const int32_t row = (r + 0x8000) >> 16;
    const int32_t w = row_end(rows, columns, std::clamp<int32_t>(row, 0, rows - 1));
    return Point{int16_t(row), int16_t(w * saturation / 255)};
}
