// Whole-map pixel operations: top bytes and flags, colour inversion and blends, coverage moved between
// masks and pixels, mask union, painting through a mask and tints along an axis.
// 8-bit: coverage, 0 empty, 255 full. 32-bit: top byte (inverse coverage, 255 empty), red, green, blue.
// 16-bit: bit 15 the presence flag, then red, green and blue of 5 bits.
#include <algorithm>
#include <cstring>

#include "Base/fixed_point.h"
#include "DrawKit/color_blend.h"
#include "DrawKit/pixmap.h"
#include "DrawKit/pixmap_tint.h"

namespace {

uint32_t* row32(const CPixmap& m, int32_t y) {
    return reinterpret_cast<uint32_t*>(m.Row(y));
}
uint16_t* row16(const CPixmap& m, int32_t y) {
    return reinterpret_cast<uint16_t*>(m.Row(y));
}

int32_t channel(uint32_t pixel, int shift, uint32_t mask) {
    return static_cast<int32_t>((pixel >> shift) & mask);
}

uint16_t limit_fraction(int32_t fraction) {
    return static_cast<uint16_t>(std::clamp(fraction, 0, 0xFFFF));
}

// The paint coverage v of a mask byte under the amount (0 to 255 for amounts up to full).
int32_t paint_coverage(int32_t amount, uint8_t q) {
    return static_cast<int32_t>((int64_t{amount} * q + 32768) >> 16);
}

// One destination pixel painted with s under coverage v (1 ... 255): a full paint or an empty destination
// takes s whole; otherwise coverages unite and the colour moves by the paint's share of the result.
uint32_t paint_pixel32(uint32_t d, uint32_t s, int32_t v) {
    const int32_t o = static_cast<int32_t>(d >> 24);
    if (v >= 255 || o == 255) return (s & 0x00FFFFFFu) | (static_cast<uint32_t>(255 - v) & 0xFF) << 24;
    int32_t a, w;
    if (o == 0) {
        a = 255;
        w = v * 257;
    } else {
        a = v + (((255 - v) * (255 - o) * 257) >> 16);
        w = (v * 65536) / a;
    }
    uint32_t out = static_cast<uint32_t>(255 - a) << 24;
    for (int shift = 16; shift >= 0; shift -= 8) {
        const int32_t t = channel(d, shift, 0xFF), p = channel(s, shift, 0xFF);
        out |= (static_cast<uint32_t>(t + ((w * (p - t) + 32768) >> 16)) & 0xFF) << shift;
    }
    return out;
}

// The 16-bit twin: partial paint mixes into present pixels; on absent ones the flag is decided at half.
uint16_t paint_pixel16(uint16_t d, uint16_t s, int32_t h) {
    if (h < 255 && (d & 0x8000u)) {
        uint32_t out = 0x8000u;
        for (int shift = 0; shift < 15; shift += 5) {
            const int32_t dc = channel(d, shift, 31), sc = channel(s, shift, 31);
            out |= (static_cast<uint32_t>(dc + ((257 * h * (sc - dc) + 0x8000) >> 16)) & 31) << shift;
        }
        return static_cast<uint16_t>(out);
    }
    return static_cast<uint16_t>((s & 0x7FFFu) | (h >= 128 ? 0x8000u : 0u));
}

// The weight of one row or column of a tint as K = weight * 4096, truncated toward zero.
int32_t tint_factor(int16_t shape, float t, float far_weight, float near_weight) {
    return static_cast<int32_t>(ease_ramp(shape, t) * (far_weight + t * (near_weight - far_weight)) *
                                4096.0f);
}

uint32_t tint_pixel32(uint32_t p, uint32_t color, int32_t k) {
    uint32_t out = p & 0xFF000000u;
    for (int shift = 16; shift >= 0; shift -= 8) {
        const int32_t v = channel(p, shift, 0xFF), c = channel(color, shift, 0xFF);
        out |= (static_cast<uint32_t>(v + ((k * (c - v)) >> 12)) & 0xFF) << shift;
    }
    return out;
}

uint16_t tint_pixel16(uint16_t p, uint32_t color, int32_t k) {
    uint32_t out = p & 0x8000u;
    for (int shift = 0; shift < 15; shift += 5) {
        const int32_t v = channel(p, shift, 31), c = channel(color, shift, 31);
        out |= (static_cast<uint32_t>(v + ((k * (c - v)) >> 12)) & 31) << shift;
    }
    return static_cast<uint16_t>(out);
}

// Tints row y of m from column x0 to x1 by the factor k.
void tint_span(const CPixmap& m, int32_t y, int32_t x0, int32_t x1, uint32_t color, int32_t k) {
    if (m.bytes_per_pixel == 4) {
        uint32_t* row = row32(m, y);
        for (int32_t x = x0; x < x1; ++x)
            row[x] = tint_pixel32(row[x], color, k);
    } else if (m.bytes_per_pixel == 2) {
        uint16_t* row = row16(m, y);
        for (int32_t x = x0; x < x1; ++x)
            row[x] = tint_pixel16(row[x], color, k);
    }
}

// The tint of a map whose first row or column lies at position first along a ramp n long: t is 1 at
// the near end (top or left for directions 0 and 1, bottom or right for 2 and 3).
void tint_map(const CPixmap& m, uint32_t color, int16_t direction, float far_weight, float near_weight,
              int16_t shape, int32_t first, int32_t n) {
    if (direction < 0 || direction > 3 || n < 1 || m.data == nullptr) return;
    const bool rows = direction == 0 || direction == 2;
    const int32_t lines = rows ? m.height : m.width;
    const auto fn = static_cast<float>(n);
    for (int32_t i = 0; i < lines; ++i) {
        const auto pos = static_cast<float>(first + i);
        const float t = direction < 2 ? 1.0f - pos / fn : (pos + 1.0f) / fn;
        const int32_t k = tint_factor(shape, t, far_weight, near_weight);
        if (rows) {
            tint_span(m, i, 0, m.width, color, k);
        } else {
            for (int32_t y = 0; y < m.height; ++y)
                tint_span(m, y, i, i + 1, color, k);
        }
    }
}

} // namespace

float ease_ramp(int16_t shape, float t) {
    switch (shape) {
    case 1:
        return 3.0f * t * t - 2.0f * t * t * t;
    case 2:
        return t * t;
    case 3:
        return 2.0f * t - t * t;
    default:
        return t;
    }
}

uint16_t blend_colors16(uint16_t a, uint16_t b, uint16_t fraction) {
    const int32_t w = fraction >> 1;
    uint32_t out = 0;
    for (int shift = 0; shift < 15; shift += 5) {
        const int32_t ca = channel(a, shift, 31), cb = channel(b, shift, 31);
        out |= (static_cast<uint32_t>(ca + (((cb - ca) * w + 0x4000) >> 15)) & 31) << shift;
    }
    return static_cast<uint16_t>(out);
}

void CPixmap::SetTopByte(uint8_t value) {
    const uint32_t top = uint32_t{value} << 24;
    for (int32_t y = 0; y < height; ++y) {
        uint32_t* row = row32(*this, y);
        for (int32_t x = 0; x < width; ++x)
            row[x] = (row[x] & 0x00FFFFFFu) | top;
    }
}

void CPixmap::SetFlag(uint32_t value) {
    const auto flag = static_cast<uint16_t>((value & 1) << 15);
    for (int32_t y = 0; y < height; ++y) {
        uint16_t* row = row16(*this, y);
        for (int32_t x = 0; x < width; ++x)
            row[x] = static_cast<uint16_t>((row[x] & 0x7FFFu) | flag);
    }
}

void CPixmap::InvertColors() {
    for (int32_t y = 0; y < height; ++y) {
        uint32_t* row = row32(*this, y);
        for (int32_t x = 0; x < width; ++x)
            row[x] ^= 0x00FFFFFFu;
    }
}

void CPixmap::BlendToward(uint32_t color, int32_t fraction) {
    const uint16_t f = limit_fraction(fraction);
    for (int32_t y = 0; y < height; ++y) {
        if (bytes_per_pixel == 2) {
            uint16_t* row = row16(*this, y);
            for (int32_t x = 0; x < width; ++x)
                row[x] = blend_colors16(row[x], static_cast<uint16_t>(color), f);
        } else {
            uint32_t* row = row32(*this, y);
            for (int32_t x = 0; x < width; ++x)
                row[x] = blend_colors(row[x], color, f);
        }
    }
}

void CPixmap::MaskToTopByte(CPixmap& dst) const {
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* mask = Row(y);
        uint32_t* row = row32(dst, y);
        for (int32_t x = 0; x < width; ++x)
            row[x] = (row[x] & 0x00FFFFFFu) | static_cast<uint32_t>(255 - mask[x]) << 24;
    }
}

void CPixmap::TopByteToMask(CPixmap& dst) const {
    for (int32_t y = 0; y < height; ++y) {
        const uint32_t* row = row32(*this, y);
        uint8_t* mask = dst.Row(y);
        for (int32_t x = 0; x < width; ++x)
            mask[x] = static_cast<uint8_t>(255 - (row[x] >> 24));
    }
}

void CPixmap::FlagToMask(CPixmap& dst) const {
    for (int32_t y = 0; y < height; ++y) {
        const uint16_t* row = row16(*this, y);
        uint8_t* mask = dst.Row(y);
        for (int32_t x = 0; x < width; ++x)
            mask[x] = (row[x] & 0x8000u) ? 255 : 0;
    }
}

void CPixmap::UnionMask(const CPixmap& src) {
    for (int32_t y = 0; y < src.height; ++y) {
        const uint8_t* s_row = src.Row(y);
        uint8_t* d_row = Row(y);
        for (int32_t x = 0; x < src.width; ++x) {
            const int32_t s = s_row[x], d = d_row[x];
            if (s == 0 || d == 255) continue;
            if (s == 255 || d == 0) {
                d_row[x] = static_cast<uint8_t>(s);
                continue;
            }
            d_row[x] = static_cast<uint8_t>(s + (((255 - s) * d * 257) >> 16));
        }
    }
}

void CPixmap::PaintThroughMask(const CPixmap& src, const CPixmap& mask, int32_t amount) {
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* q = mask.Row(y);
        if (bytes_per_pixel == 2) {
            const uint16_t* s = row16(src, y);
            uint16_t* d = row16(*this, y);
            for (int32_t x = 0; x < width; ++x)
                if (const int32_t h = paint_coverage(amount, q[x]); h != 0)
                    d[x] = paint_pixel16(d[x], s[x], h);
        } else {
            const uint32_t* s = row32(src, y);
            uint32_t* d = row32(*this, y);
            for (int32_t x = 0; x < width; ++x)
                if (const int32_t v = paint_coverage(amount, q[x]); v != 0)
                    d[x] = paint_pixel32(d[x], s[x], v);
        }
    }
}

void CPixmap::PaintColorThroughMask(const CPixmap& mask, int32_t amount, uint32_t color) {
    for (int32_t y = 0; y < mask.height; ++y) {
        const uint8_t* q = mask.Row(y);
        if (bytes_per_pixel == 2) {
            uint16_t* d = row16(*this, y);
            for (int32_t x = 0; x < mask.width; ++x)
                if (const int32_t h = paint_coverage(amount, q[x]); h != 0)
                    d[x] = paint_pixel16(d[x], static_cast<uint16_t>(color), h);
        } else {
            uint32_t* d = row32(*this, y);
            for (int32_t x = 0; x < mask.width; ++x)
                if (const int32_t v = paint_coverage(amount, q[x]); v != 0)
                    d[x] = paint_pixel32(d[x], color, v);
        }
    }
}

void CPixmap::TintAlongAxis(uint32_t color, int16_t direction, float far_weight, float near_weight,
                            int16_t shape) {
    const int32_t n = direction == 0 || direction == 2 ? height : width;
    tint_map(*this, color, direction, far_weight, near_weight, shape, 0, n);
}

void CPixmap::TintAlongAxisInRect(uint32_t color, int16_t direction, float far_weight, float near_weight,
                                  int16_t shape, const LongRect& area, const LongRect& ramp) {
    if (height == 0) return;
    LongRect moved = area;
    moved -= FixedPoint{ramp.left, ramp.top};
    const bool rows = direction == 0 || direction == 2;
    // A ramp rectangle without height or width has no positions to measure by.
    const int32_t n = rows ? ramp.bottom - ramp.top : ramp.right - ramp.left;
    tint_map(*this, color, direction, far_weight, near_weight, shape, rows ? moved.top : moved.left, n);
}
