#pragma once
// A colour read over a wide sampling radius: the point itself and the four points half the radius away
// across and down, averaged. Pictures and the composite share it so both round alike.
#include <cstdint>

// The 16.16 radius from which five points are read rather than one.
constexpr int32_t kFivePointRadius = 0x18000;

// Reads sample(x, y) when the 16.16 radius is narrower than kFivePointRadius; otherwise the red, green and
// blue bytes (bits 16, 8 and 0) averaged over the five points, each rounded as (sum + 3) / 5, with a zero
// top byte.
template <typename Sample> uint32_t five_point_average(int16_t x, int16_t y, int32_t radius, Sample sample) {
    if (radius < kFivePointRadius) return sample(x, y);
    const auto h = static_cast<int16_t>((radius / 2 + 0x8000) >> 16);
    const int16_t pts[5][2] = {{x, y},
                               {static_cast<int16_t>(x - h), y},
                               {static_cast<int16_t>(x + h), y},
                               {x, static_cast<int16_t>(y - h)},
                               {x, static_cast<int16_t>(y + h)}};
    uint32_t sum[3] = {0, 0, 0};
    for (const auto& p : pts) {
        const uint32_t v = sample(p[0], p[1]);
        sum[0] += (v >> 16) & 0xFF;
        sum[1] += (v >> 8) & 0xFF;
        sum[2] += v & 0xFF;
    }
    return ((sum[0] + 3) / 5) << 16 | ((sum[1] + 3) / 5) << 8 | ((sum[2] + 3) / 5);
}
