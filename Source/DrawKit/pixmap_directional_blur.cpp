// The directional (motion) blur: passes of [1 2 1] / 4 along a line at an angle, the outer taps being
// bilinear samples a spacing away on either side, the spacing doubling from pass to pass. Each pass
// writes the temporary map and the two maps exchange pixel blocks.
// 8-bit: coverage; a sample whose top-left pixel is outside the map is 0. 32-bit: each byte alone; a
// position outside the map reads the nearest pixel inside as empty (top byte 255). 16-bit: each 5-bit
// channel and the flag bit alone; a position outside reads the nearest pixel without its flag.
#include <cassert>
#include <cstring>
#include <utility>

#include "DrawKit/blur_margins.h"
#include "DrawKit/pixmap.h"
#include "DrawKit/pixmap_blur_lanes.h"

namespace {

// Where the two samples of a pair lie along one axis: the first sample's top-left at first with
// fraction (0 ... 65536), the second's at second with its weights mirrored.
struct AxisPair {
    int32_t first, second, fraction;
};
AxisPair axis_pair(int32_t pos, int32_t d) {
    const int64_t magnitude = d < 0 ? -int64_t{d} : d;
    const auto whole = static_cast<int32_t>(magnitude >> 16);
    const auto phi = static_cast<int32_t>(magnitude & 0xFFFF);
    if (d >= 0) return {pos + whole, pos - whole - 1, phi};
    return {pos - whole - 1, pos + whole, 65536 - phi};
}

// The pair of bilinear samples from the four paired corner sums: corner (i, j) of the first sample goes
// with corner (1 - i, 1 - j) of the second.
int32_t pair_lane(const int32_t a[4], const int32_t b[4], int32_t fx, int32_t fy) {
    const int32_t s00 = a[0] + b[3], s10 = a[1] + b[2], s01 = a[2] + b[1], s11 = a[3] + b[0];
    const int32_t left = s00 + ((fy * (s01 - s00)) >> 16);
    const int32_t right = s10 + ((fy * (s11 - s10)) >> 16);
    return left + ((fx * (right - left)) >> 16);
}

bool inside(const CPixmap& m, int32_t x, int32_t y) {
    return x >= 0 && y >= 0 && x < m.width && y < m.height;
}

// 8-bit: the four corners (00, 10, 01, 11) of a sample with its top-left at (x, y).
void corners8(const CPixmap& m, int32_t x, int32_t y, int32_t out[4]) {
    out[0] = out[1] = out[2] = out[3] = 0;
    if (!inside(m, x, y)) return;
    const uint8_t* row = m.Row(y);
    const bool right = x + 1 < m.width, lower = y + 1 < m.height;
    out[0] = row[x];
    if (right) out[1] = row[x + 1];
    if (lower) {
        const uint8_t* next = m.Row(y + 1);
        out[2] = next[x];
        if (right) out[3] = next[x + 1];
    }
}

// 16 and 32-bit: a pixel standing in for a position outside the map is the nearest one inside, marked
// empty.
template <class T> T clamped_pixel(const CPixmap& m, int32_t x, int32_t y, T empty_mask, T empty_bits) {
    const bool in = inside(m, x, y);
    const int32_t cx = x < 0 ? 0 : x >= m.width ? m.width - 1 : x;
    const int32_t cy = y < 0 ? 0 : y >= m.height ? m.height - 1 : y;
    T v;
    std::memcpy(&v, m.Row(cy) + cx * static_cast<int32_t>(sizeof(T)), sizeof(T));
    return in ? v : static_cast<T>((v & empty_mask) | empty_bits);
}

template <class T>
void corner_pixels(const CPixmap& m, int32_t x, int32_t y, T out[4], T empty_mask, T empty_bits) {
    out[0] = clamped_pixel<T>(m, x, y, empty_mask, empty_bits);
    out[1] = clamped_pixel<T>(m, x + 1, y, empty_mask, empty_bits);
    out[2] = clamped_pixel<T>(m, x, y + 1, empty_mask, empty_bits);
    out[3] = clamped_pixel<T>(m, x + 1, y + 1, empty_mask, empty_bits);
}

// The mean of the two samples, lane by lane; lanes are given by shift and mask.
template <class T>
T pair_mean(const T a[4], const T b[4], int32_t fx, int32_t fy, const int* shifts, const uint32_t* masks,
            int lanes) {
    uint32_t out = 0;
    for (int i = 0; i < lanes; ++i) {
        int32_t la[4], lb[4];
        for (int c = 0; c < 4; ++c) {
            la[c] = static_cast<int32_t>((a[c] >> shifts[i]) & masks[i]);
            lb[c] = static_cast<int32_t>((b[c] >> shifts[i]) & masks[i]);
        }
        out |= (static_cast<uint32_t>(pair_lane(la, lb, fx, fy) >> 1) & masks[i]) << shifts[i];
    }
    return static_cast<T>(out);
}

constexpr int kShifts32[4] = {0, 8, 16, 24};
constexpr uint32_t kMasks32[4] = {0xFF, 0xFF, 0xFF, 0xFF};

// Each depth's pair of samples and its [1 2 1] / 4 with the pixel, each lane alone: (P + 2p) / 4 with P
// the 8-bit pair sum, and (2m + 2p) / 4 with m the mean of the 16 and 32-bit pairs.
struct Directional8 {
    using Lanes = BlurLanes8;
    static uint32_t pair(const CPixmap& m, const AxisPair& h, const AxisPair& v) {
        int32_t a[4], b[4];
        corners8(m, h.first, v.first, a);
        corners8(m, h.second, v.second, b);
        return static_cast<uint32_t>(pair_lane(a, b, h.fraction, v.fraction));
    }
    static uint8_t centre(uint32_t pair, uint8_t p) {
        return static_cast<uint8_t>((static_cast<int32_t>(pair) + 2 * p) >> 2);
    }
};
struct Directional16 {
    using Lanes = BlurLanes16;
    static uint32_t pair(const CPixmap& m, const AxisPair& h, const AxisPair& v) {
        uint16_t a[4], b[4];
        corner_pixels<uint16_t>(m, h.first, v.first, a, 0x7FFF, 0);
        corner_pixels<uint16_t>(m, h.second, v.second, b, 0x7FFF, 0);
        return pair_mean<uint16_t>(a, b, h.fraction, v.fraction, BlurLanes16::kShifts, BlurLanes16::kMasks,
                                   4);
    }
    static uint16_t centre(uint32_t pair, uint16_t p) {
        return BlurLanes16::combine(static_cast<uint16_t>(pair), p, static_cast<uint16_t>(pair));
    }
};
struct Directional32 {
    using Lanes = BlurLanes32;
    static uint32_t pair(const CPixmap& m, const AxisPair& h, const AxisPair& v) {
        uint32_t a[4], b[4];
        corner_pixels<uint32_t>(m, h.first, v.first, a, 0x00FFFFFFu, 0xFF000000u);
        corner_pixels<uint32_t>(m, h.second, v.second, b, 0x00FFFFFFu, 0xFF000000u);
        return pair_mean<uint32_t>(a, b, h.fraction, v.fraction, kShifts32, kMasks32, 4);
    }
    static uint32_t centre(uint32_t pair, uint32_t p) { return BlurLanes32::combine(pair, p, pair); }
};

template <class D, bool kFinal>
void directional_rows(const CPixmap& map, CPixmap& temp, int32_t dx, int32_t dy, int32_t f) {
    using T = typename D::Lanes::Pixel;
    for (int32_t y = 0; y < map.height; ++y) {
        const AxisPair v = axis_pair(y, dy);
        const T* src = reinterpret_cast<const T*>(map.Row(y));
        T* out = reinterpret_cast<T*>(temp.Row(y));
        for (int32_t x = 0; x < map.width; ++x) {
            const T blurred = D::centre(D::pair(map, axis_pair(x, dx), v), src[x]);
            out[x] = kFinal ? D::Lanes::mix(src[x], blurred, f) : blurred;
        }
    }
}

template <bool kFinal>
void directional_pass(const CPixmap& map, CPixmap& temp, int16_t spacing, int32_t angle, int32_t f) {
    const auto dx = static_cast<int32_t>(int64_t{spacing} * fixed_cosine(angle));
    const auto dy = static_cast<int32_t>(int64_t{spacing} * fixed_sine(angle));
    switch (map.bytes_per_pixel) {
    case 1:
        directional_rows<Directional8, kFinal>(map, temp, dx, dy, f);
        break;
    case 2:
        directional_rows<Directional16, kFinal>(map, temp, dx, dy, f);
        break;
    case 4:
        directional_rows<Directional32, kFinal>(map, temp, dx, dy, f);
        break;
    default:
        break;
    }
}

} // namespace

uint32_t CPixmap::SamplePair(int16_t x, int16_t y, int32_t dx, int32_t dy) const {
    const AxisPair h = axis_pair(x, dx), v = axis_pair(y, dy);
    switch (bytes_per_pixel) {
    case 1:
        return Directional8::pair(*this, h, v);
    case 2:
        return Directional16::pair(*this, h, v);
    default:
        return Directional32::pair(*this, h, v);
    }
}

void CPixmap::DirectionalBlurPass(CPixmap& temp, int16_t spacing, int32_t angle) const {
    directional_pass<false>(*this, temp, spacing, angle, 0);
}

void CPixmap::DirectionalBlurFinalPass(CPixmap& temp, int16_t spacing, int32_t angle,
                                       int32_t fraction) const {
    directional_pass<true>(*this, temp, spacing, angle, fraction);
}

void CPixmap::DirectionalBlur(int32_t length, int32_t angle) {
    if (length == 0 || data == nullptr) return;
    // The passes exchange whole blocks with the temporary map, which has the allocating constructor's
    // layout.
    assert(owns_data && top_down && row_bytes == width * bytes_per_pixel);
    const BlurSchedule plan = blur_schedule(length);
    CPixmap temp(LongRect{0, 0, width, height}, static_cast<PixelDepth>(bits_per_pixel));
    if (temp.data == nullptr) return;
    for (int32_t i = 0; i < plan.passes; ++i) {
        DirectionalBlurPass(temp, blur_spacing(i), angle);
        std::swap(data, temp.data);
    }
    DirectionalBlurFinalPass(temp, plan.passes >= 0 ? blur_spacing(plan.passes) : 0, angle, plan.fraction);
    std::swap(data, temp.data);
}
