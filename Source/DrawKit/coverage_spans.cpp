#include "DrawKit/coverage_spans.h"

#include <algorithm>

#include "DrawKit/pixmap.h"
#include "DrawKit/row_compositors.h"

namespace {

constexpr int32_t kFull = 0x10000;

// The coverage scaled by an amount other than full: ((c >> 1) (a >> 1)) >> 14.
int32_t scaled_coverage(int32_t c, int32_t amount) {
    return int32_t((int64_t(c >> 1) * (amount >> 1)) >> 14);
}

uint32_t channel(uint32_t color, int shift) {
    return (color >> shift) & 0xff;
}

} // namespace

uint16_t& CPixmap::GetPixel16(uint16_t& value, int16_t h, int16_t v) const {
    value = reinterpret_cast<const uint16_t*>(span_row_address(*this, v))[h];
    return value;
}

void write_span_argb(void* context, int32_t row, int32_t x, int32_t count, const int32_t* coverage) {
    const auto* c = static_cast<const ColorSpanContext*>(context);
    if (c->opacity == 0) return;
    auto* pixels = reinterpret_cast<uint32_t*>(span_row_address(*c->view, row)) + x;
    // An opaque fill of the normal method, the most common by far, goes straight to its direct path.
    if (full_normal(c->method, c->opacity) && count > 0)
        full_normal_colour_fixed_row(pixels, c->color, coverage, count);
    else
        composite_color_fixed_coverage_row(c->method, c->opacity, pixels, c->color, coverage, int16_t(count));
}

void write_span_rgb555(void* context, int32_t row, int32_t x, int32_t count, const int32_t* coverage) {
    const auto* c = static_cast<const ColorSpanContext*>(context);
    if (c->opacity == 0) return;
    auto* pixels = reinterpret_cast<uint16_t*>(span_row_address(*c->view, row)) + x;
    composite_color16_fixed_coverage_row(c->method, c->opacity, pixels, uint16_t(c->color), coverage,
                                         int16_t(count));
}

void write_span_mask8(void* context, int32_t row, int32_t x, int32_t count, const int32_t* coverage) {
    const auto* c = static_cast<const MaskSpanContext*>(context);
    if (c->amount == 0) return;
    union_mask_row(span_row_address(*c->view, row) + x, coverage, count, c->amount);
}

void write_span_top_byte(void* context, int32_t row, int32_t x, int32_t count, const int32_t* coverage) {
    const auto* c = static_cast<const MaskSpanContext*>(context);
    if (c->amount == 0) return;
    union_inverted_row(reinterpret_cast<uint32_t*>(span_row_address(*c->view, row)) + x, coverage, count,
                       c->amount);
}

void write_span_mixed(void* context, int32_t row, int32_t x, int32_t count, const int32_t* coverage) {
    const auto* c = static_cast<const MixedSpanContext*>(context);
    if (c->fill_opacity == 0) return;
    uint32_t mixed;
    if (c->mix >= kFull) {
        mixed = (c->second_color & 0x00ffffff) | (c->fill_color & 0xff000000);
    } else if (c->mix <= 0) {
        mixed = c->fill_color;
    } else {
        mixed = c->fill_color & 0xff000000;
        for (int shift = 0; shift < 24; shift += 8) {
            const int32_t f = int32_t(channel(c->fill_color, shift));
            const int32_t s = int32_t(channel(c->second_color, shift));
            const int32_t v = std::min(255, f + (((s - f) * (c->mix >> 1) + 0x4000) >> 15));
            mixed |= uint32_t(v) << shift;
        }
    }
    std::fill(c->row_buffer, c->row_buffer + count, mixed);

    const LongRect& m = c->mask_rect;
    if (row >= m.top && row < m.bottom) {
        const int32_t from = std::max(x, m.left), to = std::min(x + count, m.right);
        if (from < to) {
            const uint8_t* mask_row = span_row_address(*c->mask, row - m.top) + (from - m.left);
            composite_color_coverage_row(c->mask_method, kFull, c->row_buffer + (from - x), c->fill_color,
                                         mask_row, int16_t(to - from));
        }
    }
    auto* pixels = reinterpret_cast<uint32_t*>(span_row_address(*c->view, row)) + x;
    composite_pixels_fixed_coverage_row(c->method, c->fill_opacity, pixels, c->row_buffer, coverage,
                                        int16_t(count));
}

uint8_t union_coverage8(uint8_t m, int32_t c) {
    if (c >= kFull) return 255;
    if (c <= 0) return m;
    return uint8_t(std::min(255, m + (((255 - m) * (c >> 1) + 0x4000) >> 15)));
}

void union_mask_row(uint8_t* mask, const int32_t* coverage, int32_t count, int32_t amount) {
    if (amount == kFull) {
        for (int32_t i = 0; i < count; ++i) {
            const int32_t c = coverage[i];
            if (c <= 0) continue;
            const int32_t m = mask[i];
            mask[i] = c >= kFull ? 255
                                 : uint8_t(std::min<int64_t>(
                                       255, m + ((int64_t(c) * 255 - int64_t(c) * m + 0x8000) >> 16)));
        }
        return;
    }
    for (int32_t i = 0; i < count; ++i)
        mask[i] = union_coverage8(mask[i], scaled_coverage(coverage[i], amount));
}

void union_inverted_row(uint32_t* pixels, const int32_t* coverage, int32_t count, int32_t amount) {
    for (int32_t i = 0; i < count; ++i) {
        const int32_t c = coverage[i];
        const uint32_t t = pixels[i] >> 24;
        uint32_t top;
        if (amount == kFull) {
            if (c <= 0) continue;
            const int64_t left = int64_t(t) - ((int64_t(c) * t + 0x8000) >> 16);
            top = c >= kFull || left <= 0 ? 0 : uint32_t(left);
        } else {
            top = 255 - union_coverage8(uint8_t(255 - t), scaled_coverage(c, amount));
        }
        pixels[i] = (pixels[i] & 0x00ffffff) | top << 24;
    }
}

uint16_t color_to_rgb555(uint32_t color) {
    return uint16_t((channel(color, 24) & 0x80) << 8 | (channel(color, 16) >> 3) << 10 |
                    (channel(color, 8) >> 3) << 5 | channel(color, 0) >> 3);
}

uint32_t blend_pixel_with_transparency(uint32_t pixel, uint32_t color, int32_t amount) {
    const int32_t d = (amount - (amount >> 8)) >> 8;
    if ((color >> 24) == 0xff) return (pixel & 0x00ffffff) | uint32_t(255 - d) << 24;
    const int32_t o = 255 - int32_t(color >> 24);
    const int32_t m0 = o == 255 ? 0 : 255 - d - ((o * (255 - d) * 257 + 0x8000) >> 16);
    int32_t y[3];
    for (int k = 0; k < 3; ++k) {
        const int shift = 16 - 8 * k;
        // The colour over white, then moved toward the pixel by the amount.
        const int32_t x = 255 - (((255 - int32_t(channel(color, shift))) * o * 257 + 0x8000) >> 16);
        const int32_t p = int32_t(channel(pixel, shift));
        y[k] = x + int32_t((int64_t(p - x) * amount + 0x8000) >> 16);
    }
    int32_t m = m0;
    if (m != 0 && m != 255) {
        m = std::min({m, y[0], y[1], y[2]});
        const int32_t w = 0x7f8000 / (255 - m);
        for (int32_t& v : y)
            v = (w * (v - m) + 0x4000) >> 15;
    }
    const uint32_t top = uint32_t(m) << 24;
    if ((color & 0x00ffffff) == (pixel & 0x00ffffff)) return top | (pixel & 0x00ffffff);
    return top | uint32_t(y[0] & 0xff) << 16 | uint32_t(y[1] & 0xff) << 8 | uint32_t(y[2] & 0xff);
}
