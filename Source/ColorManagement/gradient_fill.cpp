#include "ColorManagement/gradient_fill.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "Base/fixed_math.h"
#include "ColorManagement/gradient_record.h"

namespace {

constexpr int32_t kOne = 0x10000;           // 1.0 in 16.16
constexpr int64_t kFracOne = 1LL << 30;     // 1.0 in 2.30
constexpr int32_t kTwoPi = 411776;          // 2 pi in 16.16
constexpr int32_t kDefaultAngle = 0x19220;  // pi / 2: a gradient without a record runs downward
constexpr int kTableSteps = 4096;

enum gradient_type : int16_t { linear = 0, angular = 1, radial = 2, spiral = 3 };

// The record's fields this file reads (memory order, see gradient_record.h).
int16_t field16(const std::vector<uint8_t>& r, size_t at, int16_t otherwise) {
    if (r.size() < at + 2) return otherwise;
    int16_t v;
    std::memcpy(&v, r.data() + at, 2);
    return v;
}
int32_t field32(const std::vector<uint8_t>& r, size_t at, int32_t otherwise) {
    if (r.size() < at + 4) return otherwise;
    int32_t v;
    std::memcpy(&v, r.data() + at, 4);
    return v;
}

struct prepared_fill {
    int16_t type = linear;
    Rect rect{};
    int32_t centre_h = 0, centre_v = 0;
    int64_t x_step = 0, y_step = 0, offset = 0; // linear, 2.30
    int32_t max_distance = 1;                   // radial and spiral, 16.16
    int32_t angle_offset = 0;                   // angular and spiral, a 16-bit turn
    int32_t spirality = kOne;
};
prepared_fill g_fill;

// Per channel a + ((w >> 1) x (b - a) + 0x3fff) >> 15 for w in 0..0x10000, top byte cleared.
uint32_t ramp_blend(uint32_t a, uint32_t b, int32_t w) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int32_t ca = int32_t((a >> shift) & 0xff), cb = int32_t((b >> shift) & 0xff);
        out |= uint32_t((ca + (((w >> 1) * (cb - ca) + 0x3fff) >> 15)) & 0xff) << shift;
    }
    return out;
}

// The order's position t of a position a (16.16).
int32_t ordered(int32_t a, int16_t order) {
    auto mirror = [](int32_t x) {
        const int32_t t = 2 * x;
        return t >= kOne ? 2 * kOne - t : t;
    };
    auto twice = [](int32_t x) {
        const int32_t t = 2 * x;
        return t >= kOne ? t - kOne : t;
    };
    switch (order) {
    case 1: return mirror(a);
    case 2: return twice(a);
    case 3: return 0xffff - a;
    case 4: return 0xffff - mirror(a);
    case 5: return 0xffff - twice(a);
    default: return a;
    }
}

uint32_t evaluate(int32_t a, const gradient_fill_area& area) {
    const std::vector<uint8_t>& r = current_gradient.record;
    const int32_t t = ordered(a, field16(r, 6, 0));
    const int16_t n = field16(r, 4, -1);
    const int16_t kind = field16(r, 0, 1);
    if (kind == 2 && n >= 1 && r.size() >= size_t(kGradientRecordHeader + 4 * n)) {
        auto colour = [&](int k) { return uint32_t(field32(r, size_t(kGradientRecordHeader + 4 * k), 0)) & 0xffffff; };
        if (n == 1) return colour(0);
        const int64_t p = int64_t(std::clamp(t, 0, kOne)) * (n - 1);
        const int k = int(p >> 16);
        return k >= n - 1 ? colour(n - 1) : ramp_blend(colour(k), colour(k + 1), int32_t(p & 0xffff));
    }
    if (t >= kOne) return area.primary & 0xffffff;
    if (t <= 0) return area.secondary & 0xffffff;
    return ramp_blend(area.secondary, area.primary, t);
}

void build_fill_ramp(const gradient_fill_area& area) {
    std::vector<uint32_t>& ramp = current_gradient.ramp;
    // An edited gradient's ramp is the gradient editor's, filled from its stops.
    if (field16(current_gradient.record, 0, 1) == kGradientStopRecord && ramp.size() == size_t(kGradientFillRampSize))
        return;
    ramp.resize(kGradientFillRampSize);
    for (int i = 0; i < kGradientFillRampSize; ++i)
        ramp[size_t(i)] = evaluate(i <= 4096 ? i * 16 : kOne, area);
}

// atan(k / 4096) / 2 pi as a 16-bit turn, k = 0..4096.
const std::array<uint16_t, kTableSteps + 1>& angle_table() {
    static const std::array<uint16_t, kTableSteps + 1> table = [] {
        std::array<uint16_t, kTableSteps + 1> t{};
        for (int k = 0; k <= kTableSteps; ++k)
            t[size_t(k)] = uint16_t(std::lround(std::atan(double(k) / kTableSteps) / (2 * M_PI) * 65536.0));
        return t;
    }();
    return table;
}

int32_t distance_to(int32_t h, int32_t v) {
    return fast_distance((h - g_fill.centre_h) * kOne, (v - g_fill.centre_v) * kOne);
}

} // namespace

uint16_t vector_angle(int32_t u, int32_t w) {
    const auto& T = angle_table();
    auto at = [&](int64_t num, int64_t den) { return int32_t(T[size_t(std::min<int64_t>(num * kTableSteps / den, kTableSteps))]); };
    if (u == 0) return w >= 0 ? 0 : 0x8000;
    if (u > 0) {
        if (w > 0) return uint16_t(w >= u ? at(u, w) : 0x4000 - at(w, u));
        if (w < 0) return uint16_t(-w >= u ? 0x8000 - at(u, -w) : 0x4000 + at(-w, u));
        return 0x4000;
    }
    const int32_t up = -u;
    if (w > 0) return uint16_t(w >= up ? (0x10000 - at(up, w)) & 0xffff : 0xC000 + at(w, up));
    if (w < 0) return uint16_t(-w >= up ? 0x8000 + at(up, -w) : 0xC000 - at(-w, up));
    return 0xC000;
}

void prepare_gradient_fill(const gradient_fill_area& area) {
    build_fill_ramp(area);
    const std::vector<uint8_t>& r = current_gradient.record;
    prepared_fill f;
    f.type = std::clamp<int16_t>(field16(r, 2, linear), linear, spiral);
    f.rect = area.rect;
    f.centre_h = (area.rect.left + area.rect.right) / 2;
    f.centre_v = (area.rect.top + area.rect.bottom) / 2;
    const int32_t angle = r.empty() ? kDefaultAngle : field32(r, 8, kDefaultAngle);
    const int32_t spirality = field32(r, 12, kOne);
    f.spirality = spirality == 0 ? kOne : spirality;
    const int16_t corners_h[4] = {area.rect.left, area.rect.right, area.rect.left, area.rect.right};
    const int16_t corners_v[4] = {area.rect.top, area.rect.top, area.rect.bottom, area.rect.bottom};
    if (f.type == linear) {
        const double radians = double(angle) / kOne;
        const int64_t c = std::llround(std::cos(radians) * double(kFracOne)), s = -std::llround(std::sin(radians) * double(kFracOne));
        int64_t lo = 0, hi = 0;
        for (int i = 0; i < 4; ++i) {
            const int64_t h = ((int64_t(corners_h[i] - area.rect.left) << 16) * c >> 30) +
                              ((int64_t(corners_v[i] - area.rect.top) << 16) * s >> 30);
            lo = i == 0 ? h : std::min(lo, h);
            hi = i == 0 ? h : std::max(hi, h);
        }
        const int64_t range = hi - lo; // 16.16
        if (range > 0) {
            const int64_t per_pixel = (int64_t(kOne) << 30) / range; // 2.30
            f.x_step = c * per_pixel >> 30;
            f.y_step = s * per_pixel >> 30;
            f.offset = -(lo << 30) / range;
        }
    } else {
        f.angle_offset = int32_t((int64_t(angle) * 65536 / kTwoPi) & 0xffff);
        int32_t most = 1;
        g_fill = f;
        for (int i = 0; i < 4; ++i)
            most = std::max(most, distance_to(corners_h[i], corners_v[i]));
        f.max_distance = most;
    }
    g_fill = f;
}

void gradient_row(uint32_t* out, int32_t x, int32_t y, int32_t count) {
    const std::vector<uint32_t>& ramp = current_gradient.ramp;
    if (ramp.size() != size_t(kGradientFillRampSize)) {
        std::fill(out, out + count, 0u);
        return;
    }
    const prepared_fill& f = g_fill;
    if (f.type == linear) {
        int64_t p = f.offset + f.x_step * (x - f.rect.left) + f.y_step * (y - f.rect.top);
        for (int32_t i = 0; i < count; ++i, p += f.x_step)
            out[i] = ramp[size_t((p >> 18) & 0x1fff)];
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        const int32_t h = x + i;
        const int32_t d = vector_angle(y - f.centre_v, h - f.centre_h);
        if (f.type == angular) {
            out[i] = ramp[size_t(((d + f.angle_offset) & 0xffff) / 16)];
            continue;
        }
        const int32_t distance = int32_t((int64_t(distance_to(h, y)) << 16) / f.max_distance);
        if (f.type == radial) {
            out[i] = ramp[size_t((std::clamp(distance, 0, kOne) >> 4) & 0x1fff)];
            continue;
        }
        const int32_t w = int16_t(int64_t(f.spirality) * distance >> 16);
        out[i] = ramp[size_t(((d + f.angle_offset + w) & 0xffff) / 16)];
    }
}
