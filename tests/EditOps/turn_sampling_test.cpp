// Turned rows of pixels against the sampling rule worked out here one pixel at a time in whole numbers: the
// source point of each new pixel centre rounded (halves away from zero) to 16.16, the four pixels around it
// (the background outside the plane), and each channel blended as (top (65536 - wv) + bottom wv + 2^31) >> 32
// with top = p00 (65536 - wu) + p01 wu. Noisy planes of odd sizes, angles with weights of every size, bands
// of rows of odd widths, and points far outside the plane.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

#include "EditOps/turn_sampling.h"

namespace {

uint32_t expected_pixel(const std::vector<uint32_t>& plane, int height, int width, const inverse_turn& m,
                        uint32_t background, int x, int y) {
    const double cx = x + 0.5, cy = y + 0.5;
    const int64_t u = std::llround((m.xx * cx + m.xy * cy + m.x0 - 0.5) * 65536.0);
    const int64_t v = std::llround((m.yx * cx + m.yy * cy + m.y0 - 0.5) * 65536.0);
    const int64_t u0 = u >> 16, v0 = v >> 16, wu = u & 0xFFFF, wv = v & 0xFFFF;
    const auto at = [&](int64_t px, int64_t py) {
        return px >= 0 && py >= 0 && px < width && py < height ? plane[size_t(py * width + px)] : background;
    };
    uint32_t out = 0;
    for (int s = 0; s < 32; s += 8) {
        const auto c = [&](int64_t px, int64_t py) { return int64_t((at(px, py) >> s) & 0xFF); };
        const int64_t top = c(u0, v0) * (65536 - wu) + c(u0 + 1, v0) * wu;
        const int64_t bottom = c(u0, v0 + 1) * (65536 - wu) + c(u0 + 1, v0 + 1) * wu;
        out |= uint32_t((top * (65536 - wv) + bottom * wv + (int64_t(1) << 31)) >> 32) << s;
    }
    return out;
}

struct turn_case {
    int height, width;
    double degrees;
    double shift_u; // moves every source point across, to reach far outside the plane
    int out_height, out_width;
};

TEST(TurnSampling, PixelsFollowTheWholeNumberRuleExactly) {
    const turn_case cases[] = {
        {37, 53, 30, 0, 70, 71},     {64, 64, 90, 0, 64, 64},     {1, 1, 10, 0, 3, 3},
        {7, 2, -170, 0, 9, 8},       {50, 51, 1e-3, 0, 52, 53},   {40, 33, 123.4, 0, 49, 57},
        {30, 30, 45, 40000.5, 8, 9}, {30, 30, -20, -1e12, 5, 5},  {20, 25, 15, 1e9, 6, 7},     {100, 90, 30, 0, 140, 131},
    };
    for (const turn_case& k : cases) {
        std::mt19937 g(unsigned(k.width * 131 + k.height));
        std::vector<uint32_t> plane(size_t(k.height) * size_t(k.width));
        for (uint32_t& p : plane)
            p = uint32_t(g());
        const double a = k.degrees * std::numbers::pi / 180.0, c = std::cos(a), s = std::sin(a);
        const double nw = k.out_width / 2.0, nh = k.out_height / 2.0;
        const inverse_turn m{c, -s, k.width / 2.0 - c * nw + s * nh + k.shift_u,
                             s, c,  k.height / 2.0 - s * nw - c * nh};
        const uint32_t background = 0x80C0FF10u;
        std::vector<uint32_t> got(size_t(k.out_height) * size_t(k.out_width));
        constexpr int kBand = 5;
        for (int y = 0; y < k.out_height; y += kBand)
            sample_turned_rows(plane.data(), k.height, k.width, m, true, background, y,
                               std::min(kBand, k.out_height - y), k.out_width, got.data() + size_t(y) * k.out_width);
        int wrong = 0;
        for (int y = 0; y < k.out_height && wrong < 5; ++y)
            for (int x = 0; x < k.out_width && wrong < 5; ++x) {
                const uint32_t want = expected_pixel(plane, k.height, k.width, m, background, x, y);
                if (got[size_t(y) * k.out_width + size_t(x)] != want) {
                    ADD_FAILURE() << k.width << "x" << k.height << " at " << k.degrees << " degrees: (" << x << ", "
                                  << y << ") is " << std::hex << got[size_t(y) * k.out_width + size_t(x)] << ", not "
                                  << want;
                    ++wrong;
                }
            }
    }
}

} // namespace
