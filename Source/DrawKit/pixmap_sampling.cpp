// Reading single pixels of a map at integer, float and 16.16 positions.
// 8-bit: coverage 0 ... 255. 32-bit: top byte, red, green, blue. 16-bit: flag bit 15, then red, green and
// blue of 5 bits. Only the 8-bit forms test their position against the map; the others trust the caller.
#include <cmath>
#include <cstring>

#include "Base/fixed_point.h"
#include "DrawKit/pixmap.h"

namespace {

uint8_t byte_at(const CPixmap& m, int32_t x, int32_t y) {
    return m.Row(y)[x];
}
uint16_t pixel16_at(const CPixmap& m, int32_t x, int32_t y) {
    uint16_t v;
    std::memcpy(&v, m.Row(y) + 2 * x, 2);
    return v;
}
uint32_t pixel32_at(const CPixmap& m, int32_t x, int32_t y) {
    uint32_t v;
    std::memcpy(&v, m.Row(y) + 4 * x, 4);
    return v;
}
uint32_t pixel_at(const CPixmap& m, int32_t x, int32_t y) {
    switch (m.bytes_per_pixel) {
    case 1:
        return byte_at(m, x, y);
    case 2:
        return pixel16_at(m, x, y);
    default:
        return pixel32_at(m, x, y);
    }
}

bool outside(const CPixmap& m, float x, float y) {
    return x < 0.0f || y < 0.0f || x >= static_cast<float>(m.width) || y >= static_cast<float>(m.height);
}

// a + ((w (b - a) + 0x4000) >> 15) on each of the four bytes; w is a fraction times 32767.
uint32_t lerp32(uint32_t a, uint32_t b, int32_t w) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int32_t ca = static_cast<int32_t>((a >> shift) & 0xFF),
                      cb = static_cast<int32_t>((b >> shift) & 0xFF);
        out |= (static_cast<uint32_t>(ca + ((w * (cb - ca) + 0x4000) >> 15)) & 0xFF) << shift;
    }
    return out;
}

// The same on the three 5-bit channels; the flag is the first sample's below half weight, the second's
// above and either's at exactly half.
uint16_t lerp16(uint16_t a, uint16_t b, int32_t w) {
    uint32_t out = 0;
    for (int shift = 0; shift < 15; shift += 5) {
        const int32_t ca = (a >> shift) & 31, cb = (b >> shift) & 31;
        out |= (static_cast<uint32_t>(ca + ((w * (cb - ca) + 0x4000) >> 15)) & 31) << shift;
    }
    const uint32_t flag = w < 0x4000 ? a : w > 0x4000 ? b : (a | b);
    return static_cast<uint16_t>(out | (flag & 0x8000u));
}

} // namespace

uint32_t CPixmap::GetPixel(int16_t x, int16_t y) const {
    if (bytes_per_pixel == 1 && (x < 0 || y < 0 || x >= width || y >= height)) return 0;
    return pixel_at(*this, x, y);
}

uint32_t CPixmap::SampleNearest(float x, float y) const {
    if (bytes_per_pixel == 1 && outside(*this, x, y)) return 0;
    return pixel_at(*this, static_cast<int32_t>(std::floor(x)), static_cast<int32_t>(std::floor(y)));
}

uint32_t CPixmap::SampleBilinear(float x, float y) const {
    const float fl = std::floor(x), fm = std::floor(y);
    const auto l = static_cast<int32_t>(fl), m = static_cast<int32_t>(fm);
    if (bytes_per_pixel == 2) {
        // Fractions times 0x7FFF, truncated; the right of the last column is column 0, below the last row
        // is row 0.
        const auto wx = static_cast<int32_t>((x - fl) * 32767.0f),
                   wy = static_cast<int32_t>((y - fm) * 32767.0f);
        const int32_t r = l + 1 < width ? l + 1 : 0, b = m + 1 < height ? m + 1 : 0;
        const uint16_t left = lerp16(pixel16_at(*this, l, m), pixel16_at(*this, l, b), wy);
        const uint16_t right = lerp16(pixel16_at(*this, r, m), pixel16_at(*this, r, b), wy);
        return lerp16(left, right, wx);
    }
    if (outside(*this, x, y)) return 0;
    // Fractions at the nearest 1/65536; a missing right pixel or lower row repeats its neighbour.
    const auto fx = static_cast<int32_t>(std::nearbyint((static_cast<double>(x) - fl) * 65536.0));
    const auto fy = static_cast<int32_t>(std::nearbyint((static_cast<double>(y) - fm) * 65536.0));
    const int32_t r = l + 1 < width ? l + 1 : l, b = m + 1 < height ? m + 1 : m;
    const int32_t tl = byte_at(*this, l, m), tr = byte_at(*this, r, m);
    const int32_t bl = byte_at(*this, l, b), br = byte_at(*this, r, b);
    const int32_t left = tl + ((fy * (bl - tl)) >> 16);
    const int32_t right = tr + ((fy * (br - tr)) >> 16);
    return static_cast<uint8_t>(left + (((right - left) * fx) >> 16));
}

void CPixmap::SampleBilinear(float x, float y, uint32_t* out) const {
    const float fl = std::floor(x), fm = std::floor(y);
    const auto l = static_cast<int32_t>(fl), m = static_cast<int32_t>(fm);
    const auto wx = static_cast<int32_t>((x - fl) * 32767.0f), wy = static_cast<int32_t>((y - fm) * 32767.0f);
    const int32_t r = l + 1 < width ? l + 1 : 0, b = m + 1 < height ? m + 1 : 0;
    const uint32_t left = lerp32(pixel32_at(*this, l, m), pixel32_at(*this, l, b), wy);
    const uint32_t right = lerp32(pixel32_at(*this, r, m), pixel32_at(*this, r, b), wy);
    *out = lerp32(left, right, wx);
}

namespace {

// The four pixels of a 16.16 position with the last column and row repeated.
struct Corners {
    uint32_t tl, tr, bl, br;
    bool equal() const { return tl == tr && tl == bl && tl == br; }
};
Corners corners_at(const CPixmap& m, const FixedPoint& p) {
    const int32_t l = p.h >> 16, t = p.v >> 16;
    const int32_t r = l + 1 < m.width ? l + 1 : l, b = t + 1 < m.height ? t + 1 : t;
    return {pixel32_at(m, l, t), pixel32_at(m, r, t), pixel32_at(m, l, b), pixel32_at(m, r, b)};
}

// a + (b - a) c / 256 on each byte, rounding down, as a (256 - c) + b c over 256 so that two bytes can
// share a word without borrowing from each other.
uint32_t lerp_bytes256(uint32_t a, uint32_t b, uint32_t c) {
    const uint32_t even = (((a & 0x00FF00FFu) * (256 - c) + (b & 0x00FF00FFu) * c) >> 8) & 0x00FF00FFu;
    const uint32_t odd =
        ((((a >> 8) & 0x00FF00FFu) * (256 - c) + ((b >> 8) & 0x00FF00FFu) * c)) & 0xFF00FF00u;
    return even | odd;
}

// q × b + (4 − q) × a on each byte of two quartered pixels (bytes 0 ... 63).
uint32_t mix_quarters(uint32_t a, uint32_t b, uint32_t q) {
    return q * b + (4 - q) * a; // bytes stay below 256, so the sums never carry
}

} // namespace

void CPixmap::SampleBilinearFixed(const FixedPoint& p, uint32_t* out) const {
    const Corners c = corners_at(*this, p);
    if (c.equal()) {
        *out = c.tl;
        return;
    }
    const uint32_t cx = static_cast<uint32_t>(p.h >> 8) & 255, cy = static_cast<uint32_t>(p.v >> 8) & 255;
    *out = lerp_bytes256(lerp_bytes256(c.tl, c.tr, cx), lerp_bytes256(c.bl, c.br, cx), cy);
}

void CPixmap::SampleBilinearQuarter(const FixedPoint& p, uint32_t* out) const {
    const Corners c = corners_at(*this, p);
    if (c.equal()) {
        *out = c.tl;
        return;
    }
    const uint32_t qx = static_cast<uint32_t>(p.h >> 14) & 3, qy = static_cast<uint32_t>(p.v >> 14) & 3;
    auto quarter = [](uint32_t v) { return (v >> 2) & 0x3F3F3F3Fu; };
    const uint32_t top = quarter(mix_quarters(quarter(c.tl), quarter(c.tr), qx));
    const uint32_t bottom = quarter(mix_quarters(quarter(c.bl), quarter(c.br), qx));
    *out = mix_quarters(top, bottom, qy);
}
