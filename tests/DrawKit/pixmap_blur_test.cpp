// The kit's multi-scale blurs: the pass schedule, the margins, the worked values, and every pass of both
// blurs at 8, 16 and 32 bits against a plain per-pixel [1 2 1] reference on seeded random maps, spacings
// beyond half the map included (their missing taps count as empty, as at the edges).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "DrawKit/blur_margins.h"
#include "DrawKit/pixmap.h"
#include "Platform/DAR32_14/dar_memory.h"

namespace {

constexpr int32_t kPixel = 65536;
constexpr int32_t kHalfPi = 102944; // pi / 2 in 16.16
constexpr int32_t kPi = 205887;

// One lane of a pixel: where it lies, how wide it is and what a tap outside the map holds there.
struct Lane {
    int shift;
    uint32_t mask;
    uint32_t missing;
};
const std::vector<Lane>& lanes_of(int32_t bits) {
    static const std::vector<Lane> l8 = {{0, 255, 0}};
    static const std::vector<Lane> l16 = {{0, 31, 0}, {5, 31, 0}, {10, 31, 0}, {15, 1, 0}};
    static const std::vector<Lane> l32 = {{0, 255, 0}, {8, 255, 0}, {16, 255, 0}, {24, 255, 255}};
    return bits == 8 ? l8 : bits == 16 ? l16 : l32;
}

// A map held as plain values, row by row.
struct Plain {
    int32_t w, h, bits;
    std::vector<uint32_t> px;
    uint32_t& at(int32_t x, int32_t y) { return px[static_cast<size_t>(y * w + x)]; }
    uint32_t at(int32_t x, int32_t y) const { return px[static_cast<size_t>(y * w + x)]; }
    bool inside(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < w && y < h; }
};

uint32_t lane(uint32_t p, const Lane& l) {
    return (p >> l.shift) & l.mask;
}

int32_t mix(int32_t b, int32_t v, int32_t f) {
    return b + static_cast<int32_t>((int64_t{v - b} * f) >> 16);
}

// The isotropic blur rounds its divisions to nearest, a quarter's halves to even and the mix's up; a flag
// bit (mask 1) is no level and keeps the floor.
int32_t rounded_mix(int32_t b, int32_t v, int32_t f, const Lane& l) {
    return l.mask == 1 ? mix(b, v, f) : b + static_cast<int32_t>((int64_t{v - b} * f + 0x8000) >> 16);
}

uint32_t rounded_quarter(uint32_t sum, const Lane& l) {
    if (l.mask == 1) return sum >> 2;
    const uint32_t q = sum >> 2, r = sum & 3;
    return q + (r == 3 || (r == 2 && (q & 1) != 0) ? 1 : 0);
}

// One isotropic pass written per pixel: down the columns into t, then along the rows, each lane
// (a + 2b + c) / 4 rounded, with a missing tap's lane value; with final, mixed with the unblurred pixel.
Plain reference_blur_pass(const Plain& in, int32_t s, bool final, int32_t f) {
    Plain t = in, out = in;
    const auto& lanes = lanes_of(in.bits);
    for (int32_t y = 0; y < in.h; ++y)
        for (int32_t x = 0; x < in.w; ++x) {
            uint32_t v = 0;
            for (const Lane& l : lanes) {
                const uint32_t a = in.inside(x, y - s) ? lane(in.at(x, y - s), l) : l.missing;
                const uint32_t c = in.inside(x, y + s) ? lane(in.at(x, y + s), l) : l.missing;
                v |= rounded_quarter(a + 2 * lane(in.at(x, y), l) + c, l) << l.shift;
            }
            t.at(x, y) = v;
        }
    for (int32_t y = 0; y < in.h; ++y)
        for (int32_t x = 0; x < in.w; ++x) {
            uint32_t v = 0;
            for (const Lane& l : lanes) {
                const uint32_t a = t.inside(x - s, y) ? lane(t.at(x - s, y), l) : l.missing;
                const uint32_t c = t.inside(x + s, y) ? lane(t.at(x + s, y), l) : l.missing;
                uint32_t blurred = rounded_quarter(a + 2 * lane(t.at(x, y), l) + c, l);
                if (final)
                    blurred = static_cast<uint32_t>(rounded_mix(static_cast<int32_t>(lane(in.at(x, y), l)),
                                                                static_cast<int32_t>(blurred), f, l)) &
                              l.mask;
                v |= blurred << l.shift;
            }
            out.at(x, y) = v;
        }
    return out;
}

// A corner of a directional sample at (x, y): 8-bit maps lose a whole sample whose top-left is outside
// and read 0 right of the last column and below the last row; 16 and 32-bit maps read the nearest pixel
// inside, marked empty.
uint32_t corner(const Plain& m, int32_t x, int32_t y, int32_t left, int32_t top) {
    if (m.bits == 8) {
        if (!m.inside(left, top) || !m.inside(x, y)) return 0;
        return m.at(x, y);
    }
    if (m.inside(x, y)) return m.at(x, y);
    const int32_t cx = std::min(std::max(x, 0), m.w - 1), cy = std::min(std::max(y, 0), m.h - 1);
    return m.bits == 16 ? m.at(cx, cy) & 0x7FFF : m.at(cx, cy) | 0xFF000000u;
}

// The pair of bilinear samples at (x, y) +- (dx, dy), lane by lane: the first sample's corner (i, j)
// shares its weight with the second's (1 - i, 1 - j).
uint32_t reference_pair(const Plain& m, int32_t x, int32_t y, int32_t dx, int32_t dy, const Lane& l) {
    auto axis = [](int32_t p, int32_t d, int32_t& first, int32_t& second, int32_t& frac) {
        const int64_t a = d < 0 ? -int64_t{d} : d;
        const auto n = static_cast<int32_t>(a >> 16), phi = static_cast<int32_t>(a & 0xFFFF);
        first = d >= 0 ? p + n : p - n - 1;
        second = d >= 0 ? p - n - 1 : p + n;
        frac = d >= 0 ? phi : 65536 - phi;
    };
    int32_t c1, c2, fx, r1, r2, fy;
    axis(x, dx, c1, c2, fx);
    axis(y, dy, r1, r2, fy);
    auto sum = [&](int i, int j) {
        return static_cast<int32_t>(lane(corner(m, c1 + i, r1 + j, c1, r1), l) +
                                    lane(corner(m, c2 + 1 - i, r2 + 1 - j, c2, r2), l));
    };
    const int32_t s00 = sum(0, 0), s10 = sum(1, 0), s01 = sum(0, 1), s11 = sum(1, 1);
    const int32_t left = s00 + ((fy * (s01 - s00)) >> 16), right = s10 + ((fy * (s11 - s10)) >> 16);
    const int32_t both = left + ((fx * (right - left)) >> 16);
    return static_cast<uint32_t>(m.bits == 8 ? both : both >> 1);
}

int32_t fixed_trig(double v) {
    return static_cast<int32_t>(std::nearbyint(v * 65536.0));
}

// One directional pass: (P + 2p) / 4 with the 8-bit pair sum P, (2m + 2p) / 4 with the mean m otherwise.
Plain reference_directional_pass(const Plain& in, int32_t s, int32_t angle, bool final, int32_t f) {
    const int32_t dx = s * fixed_trig(std::cos(angle / 65536.0)),
                  dy = s * fixed_trig(std::sin(angle / 65536.0));
    Plain out = in;
    for (int32_t y = 0; y < in.h; ++y)
        for (int32_t x = 0; x < in.w; ++x) {
            uint32_t v = 0;
            for (const Lane& l : lanes_of(in.bits)) {
                const uint32_t p = lane(in.at(x, y), l), pair = reference_pair(in, x, y, dx, dy, l);
                uint32_t blurred = in.bits == 8 ? (pair + 2 * p) >> 2 : (2 * pair + 2 * p) >> 2;
                if (final)
                    blurred = static_cast<uint32_t>(
                                  mix(static_cast<int32_t>(p), static_cast<int32_t>(blurred), f)) &
                              l.mask;
                v |= blurred << l.shift;
            }
            out.at(x, y) = v;
        }
    return out;
}

Plain random_plain(std::mt19937& rng, int32_t w, int32_t h, int32_t bits) {
    Plain p{w, h, bits, std::vector<uint32_t>(static_cast<size_t>(w * h))};
    for (auto& v : p.px) {
        v = static_cast<uint32_t>(rng());
        // Runs of empty and full pixels as well as noise.
        if (rng() % 4 == 0) v = rng() % 2 ? 0xFFFFFFFFu : 0;
        if (bits == 8) v &= 0xFF;
        if (bits == 16) v &= 0xFFFF;
    }
    return p;
}

void load(CPixmap& m, const Plain& p) {
    for (int32_t y = 0; y < p.h; ++y)
        for (int32_t x = 0; x < p.w; ++x) {
            const uint32_t v = p.at(x, y);
            std::memcpy(m.Row(y) + x * m.bytes_per_pixel, &v, static_cast<size_t>(m.bytes_per_pixel));
        }
}

Plain unload(const CPixmap& m) {
    Plain p{m.width, m.height, m.bits_per_pixel,
            std::vector<uint32_t>(static_cast<size_t>(m.width * m.height))};
    for (int32_t y = 0; y < p.h; ++y)
        for (int32_t x = 0; x < p.w; ++x) {
            uint32_t v = 0;
            std::memcpy(&v, m.Row(y) + x * m.bytes_per_pixel, static_cast<size_t>(m.bytes_per_pixel));
            p.at(x, y) = v;
        }
    return p;
}

void expect_same(const Plain& got, const Plain& want) {
    for (int32_t y = 0; y < want.h; ++y)
        for (int32_t x = 0; x < want.w; ++x)
            ASSERT_EQ(got.at(x, y), want.at(x, y)) << "pixel " << x << "," << y << std::hex << " got 0x"
                                                   << got.at(x, y) << " want 0x" << want.at(x, y);
}

PixelDepth depth_of(int32_t bits) {
    return static_cast<PixelDepth>(bits);
}

TEST(BlurSchedule, PassesAndFraction) {
    const struct {
        const char* what;
        int32_t size, passes, fraction;
    } cases[] = {
        {"one pixel", kPixel, 0, 0},         {"one and a half", kPixel * 3 / 2, 0, 38336},
        {"two", 2 * kPixel, 1, 0},           {"sixty-four: seven passes", 64 * kPixel, 6, 0},
        {"half a pixel", kPixel / 2, -1, 0}, {"three quarters", kPixel * 3 / 4, -1, 65536 - 27200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const BlurSchedule s = blur_schedule(c.size);
        EXPECT_EQ(s.passes, c.passes);
        EXPECT_EQ(s.fraction, c.fraction);
    }
}

TEST(BlurMargins, WorkedValues) {
    EXPECT_EQ(blur_margin(4 * kPixel), 6);
    EXPECT_EQ(blur_margin(0), 0);
    EXPECT_EQ(blur_margin(kPixel / 2), 1);
    const struct {
        const char* what;
        int32_t length, angle;
        int16_t horizontal, vertical;
    } cases[] = {
        {"4 pixels at angle 0", 4 * kPixel, 0, 6, 1},
        {"4 pixels upright", 4 * kPixel, kHalfPi, 1, 6},
        {"4 pixels backward", 4 * kPixel, kPi, 6, 1},
        {"length 0", 0, 12345, 0, 0},
        {"8 pixels at 45 degrees", 8 * kPixel, kHalfPi / 2, 8, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int16_t h = -1, v = -1;
        directional_blur_margins(c.length, c.angle, h, v);
        EXPECT_EQ(h, c.horizontal);
        EXPECT_EQ(v, c.vertical);
    }
}

TEST(Blur, SinglePixelAndUniformMaskWorkedValues) {
    CPixmap dot(LongRect{0, 0, 5, 5}, kPixelDepth8), temp(LongRect{0, 0, 5, 5}, kPixelDepth8);
    dot.Fill(0);
    dot.Row(2)[2] = 255;
    dot.BlurPass(temp, 1);
    const uint8_t want_dot[3][3] = {{16, 32, 16}, {32, 64, 32}, {16, 32, 16}};
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 5; ++x) {
            const bool near = x >= 1 && x <= 3 && y >= 1 && y <= 3;
            EXPECT_EQ(dot.Row(y)[x], near ? want_dot[y - 1][x - 1] : 0) << x << "," << y;
        }
    CPixmap flat(LongRect{0, 0, 6, 5}, kPixelDepth8), temp2(LongRect{0, 0, 6, 5}, kPixelDepth8);
    flat.Fill(200);
    flat.BlurPass(temp2, 1);
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 6; ++x) {
            const int edges = (x == 0 || x == 5) + (y == 0 || y == 4);
            // A corner is 112.5 exactly, its half taken to even.
            EXPECT_EQ(flat.Row(y)[x], edges == 0 ? 200 : edges == 1 ? 150 : 112) << x << "," << y;
        }
}

TEST(Blur, WholeBlursFollowTheSchedule) {
    std::mt19937 rng(1211);
    const struct {
        const char* what;
        int32_t radius;
    } cases[] = {
        {"one pixel: a last pass mixed by 0", kPixel},
        {"two pixels", 2 * kPixel},
        {"one and a half", kPixel * 3 / 2},
        {"below a pixel: spacing 0", kPixel / 3},
        {"five and a bit", 5 * kPixel + 777},
    };
    for (int32_t bits : {8, 16, 32})
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << ", " << bits << " bits");
            const Plain start = random_plain(rng, 23, 19, bits);
            Plain want = start;
            const BlurSchedule s = blur_schedule(c.radius);
            for (int32_t i = 0; i < s.passes; ++i)
                want = reference_blur_pass(want, 1 << i, false, 0);
            want = reference_blur_pass(want, s.passes >= 0 ? 1 << s.passes : 0, true, s.fraction);
            CPixmap m(LongRect{0, 0, 23, 19}, depth_of(bits));
            load(m, start);
            m.Blur(c.radius);
            expect_same(unload(m), want);
            if (c.radius == kPixel || c.radius == kPixel / 3) expect_same(unload(m), start);
        }
}

// Whole blurs of a picture with smooth waves, hard blocks and noise against the same passes worked without
// rounding: one pass lies within a level of the exact value everywhere, as a rounding 3 x 3 Gaussian does,
// and however many passes there are the picture keeps its brightness (a blur whose divisions drop their
// remainders lies about three quarters of a level darker for every pass).
TEST(Blur, WholeBlursKeepTheBrightnessOfTheExactBlur) {
    constexpr int32_t w = 150, h = 130;
    std::mt19937 rng(4242);
    std::vector<double> start(static_cast<size_t>(w * h));
    CPixmap m(LongRect{0, 0, w, h}, kPixelDepth8);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            int v = static_cast<int>(96 + 60 * std::sin(x * 0.13) * std::cos(y * 0.09));
            if (((x >> 3) ^ (y >> 4)) & 1) v += 60;
            v = std::min(255, v + static_cast<int>(rng() % 32));
            start[static_cast<size_t>(y * w + x)] = v;
        }
    const auto exact_pass = [&](const std::vector<double>& in, int32_t s) {
        const auto at = [&](const std::vector<double>& p, int32_t x, int32_t y) {
            return x >= 0 && y >= 0 && x < w && y < h ? p[static_cast<size_t>(y * w + x)] : 0.0;
        };
        std::vector<double> t(in.size()), out(in.size());
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                t[static_cast<size_t>(y * w + x)] =
                    (at(in, x, y - s) + 2 * at(in, x, y) + at(in, x, y + s)) / 4;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                out[static_cast<size_t>(y * w + x)] =
                    (at(t, x - s, y) + 2 * at(t, x, y) + at(t, x + s, y)) / 4;
        return out;
    };
    const struct {
        int32_t radius, passes;
        int most; // the largest difference from the exact value, in levels
    } cases[] = {{2, 1, 1}, {8, 3, 2}, {32, 5, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "radius " << c.radius);
        std::vector<double> exact = start;
        for (int32_t i = 0; i < c.passes; ++i)
            exact = exact_pass(exact, 1 << i);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                m.Row(y)[x] = static_cast<uint8_t>(start[static_cast<size_t>(y * w + x)]);
        m.Blur(c.radius * kPixel);
        double sum = 0;
        int most = 0;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const double d = m.Row(y)[x] - exact[static_cast<size_t>(y * w + x)];
                sum += d;
                most = std::max(most, static_cast<int>(std::ceil(std::fabs(d) - 1e-9)));
            }
        EXPECT_LE(most, c.most);
        EXPECT_LT(std::fabs(sum / (w * h)), 0.25) << "mean difference " << sum / (w * h);
    }
}

// Every pass against the reference, spacings up to and beyond the map's size: a pass whose spacing
// passes half the map reads no pixel outside it.
TEST(Blur, EveryPassAgainstThePerPixelReference) {
    std::mt19937 rng(12111);
    const int32_t sizes[][2] = {{13, 9}, {4, 7}, {1, 1}, {3, 2}};
    for (int32_t bits : {8, 16, 32})
        for (const auto& size : sizes)
            for (int16_t s : {0, 1, 2, 3, 4, 5, 8, 16})
                for (int32_t f : {-1, 0, 1, 38336, 65535}) {
                    SCOPED_TRACE(testing::Message() << bits << " bits, " << size[0] << "x" << size[1]
                                                    << ", spacing " << s << ", fraction " << f);
                    const Plain start = random_plain(rng, size[0], size[1], bits);
                    CPixmap m(LongRect{0, 0, size[0], size[1]}, depth_of(bits));
                    CPixmap temp(LongRect{0, 0, size[0], size[1]}, depth_of(bits));
                    load(m, start);
                    if (f < 0)
                        m.BlurPass(temp, s);
                    else
                        m.BlurFinalPass(temp, s, f);
                    expect_same(unload(m), reference_blur_pass(start, s, f >= 0, f));
                }
}

// Rows long enough for the byte-lane loops that take sixteen bytes at a time, with the rest of each row
// and the fractions either side of half taken one lane at a time: the same results as the reference.
TEST(Blur, WideRowsAgainstThePerPixelReference) {
    std::mt19937 rng(31337);
    const int32_t sizes[][2] = {{53, 6}, {70, 5}, {17, 3}};
    for (int32_t bits : {8, 32})
        for (const auto& size : sizes)
            for (int16_t s : {1, 2, 5, 16})
                for (int32_t f : {-1, 1, 0x7FFF, 0x8000, 0xC001, 65535}) {
                    SCOPED_TRACE(testing::Message() << bits << " bits, " << size[0] << "x" << size[1]
                                                    << ", spacing " << s << ", fraction " << f);
                    const Plain start = random_plain(rng, size[0], size[1], bits);
                    CPixmap m(LongRect{0, 0, size[0], size[1]}, depth_of(bits));
                    CPixmap temp(LongRect{0, 0, size[0], size[1]}, depth_of(bits));
                    load(m, start);
                    if (f < 0)
                        m.BlurPass(temp, s);
                    else
                        m.BlurFinalPass(temp, s, f);
                    expect_same(unload(m), reference_blur_pass(start, s, f >= 0, f));
                }
}

// A view inside a larger map: the blur reads and writes only the view's pixels.
TEST(Blur, SubMapKeepsToItsRectangle) {
    CPixmap big(LongRect{0, 0, 12, 10}, kPixelDepth8);
    big.Fill(90);
    CPixmap view;
    big.SubPixmap(LongRect{0, 0, 12, 10}, LongRect{3, 2, 8, 6}, view);
    view.Fill(0);
    view.Row(1)[2] = 255;
    CPixmap temp(LongRect{0, 0, view.width, view.height}, kPixelDepth8);
    view.BlurPass(temp, 4);
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 12; ++x)
            if (x < 3 || x >= 8 || y < 2 || y >= 6) {
                ASSERT_EQ(big.Row(y)[x], 90) << x << "," << y;
            }
    EXPECT_EQ(view.Row(1)[2], 64);
}

TEST(DirectionalBlur, EveryPassAgainstThePerPixelReference) {
    std::mt19937 rng(1112);
    const int32_t sizes[][2] = {{11, 8}, {3, 5}, {1, 1}};
    const int32_t angles[] = {0, kHalfPi, kPi, -kHalfPi / 3, 40000, 300000};
    for (int32_t bits : {8, 16, 32})
        for (const auto& size : sizes)
            for (int32_t angle : angles)
                for (int16_t s : {0, 1, 2, 3, 6, 12})
                    for (int32_t f : {-1, 0, 20000, 65535}) {
                        SCOPED_TRACE(testing::Message()
                                     << bits << " bits, " << size[0] << "x" << size[1] << ", angle " << angle
                                     << ", spacing " << s << ", fraction " << f);
                        const Plain start = random_plain(rng, size[0], size[1], bits);
                        CPixmap m(LongRect{0, 0, size[0], size[1]}, depth_of(bits));
                        CPixmap temp(LongRect{0, 0, size[0], size[1]}, depth_of(bits));
                        load(m, start);
                        if (f < 0)
                            m.DirectionalBlurPass(temp, s, angle);
                        else
                            m.DirectionalBlurFinalPass(temp, s, angle, f);
                        expect_same(unload(temp), reference_directional_pass(start, s, angle, f >= 0, f));
                        expect_same(unload(m), start);
                    }
}

TEST(DirectionalBlur, WholeBlursFollowTheSchedule) {
    std::mt19937 rng(4216);
    const struct {
        const char* what;
        int32_t length, angle;
    } cases[] = {
        {"one pixel across", kPixel, 0},
        {"three pixels at a slant", 3 * kPixel, 50000},
        {"five and a bit, upward", 5 * kPixel + 999, -kHalfPi},
        {"eight pixels: four passes, an even number of exchanges", 8 * kPixel, 7000},
    };
    for (int32_t bits : {8, 16, 32})
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << ", " << bits << " bits");
            const Plain start = random_plain(rng, 21, 17, bits);
            Plain want = start;
            const BlurSchedule s = blur_schedule(c.length);
            for (int32_t i = 0; i < s.passes; ++i)
                want = reference_directional_pass(want, 1 << i, c.angle, false, 0);
            want = reference_directional_pass(want, s.passes >= 0 ? 1 << s.passes : 0, c.angle, true,
                                              s.fraction);
            CPixmap m(LongRect{0, 0, 21, 17}, depth_of(bits));
            load(m, start);
            m.DirectionalBlur(c.length, c.angle);
            ASSERT_NE(m.data, nullptr);
            EXPECT_TRUE(m.owns_data);
            expect_same(unload(m), want);
        }
}

// Below one pixel only the left column and the top row of an 8-bit map change, where the pair's second
// sample has its top-left pixel outside the map.
TEST(DirectionalBlur, BelowOnePixelChangesOnlyTheLeftColumnAndTopRow) {
    std::mt19937 rng(3);
    const Plain start = random_plain(rng, 6, 5, 8);
    CPixmap m(LongRect{0, 0, 6, 5}, kPixelDepth8);
    load(m, start);
    const int32_t length = kPixel * 3 / 4;
    const int32_t f = blur_schedule(length).fraction;
    m.DirectionalBlur(length, 12345);
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 6; ++x) {
            const auto p = static_cast<int32_t>(start.at(x, y));
            const int32_t want =
                x == 0 || y == 0 ? p + static_cast<int32_t>((int64_t{(3 * p >> 2) - p} * f) >> 16) : p;
            EXPECT_EQ(m.Row(y)[x], want) << x << "," << y;
        }
}

// Without memory for the temporary map both blurs leave the map as it was.
TEST(Blur, NoMemoryForTheTemporaryMapChangesNothing) {
    std::mt19937 rng(6);
    for (int32_t bits : {8, 32}) {
        SCOPED_TRACE(bits);
        const Plain start = random_plain(rng, 9, 8, bits);
        CPixmap m(LongRect{0, 0, 9, 8}, depth_of(bits));
        load(m, start);
        set_memory_fail_countdown(1);
        m.Blur(3 * kPixel);
        set_memory_fail_countdown(1);
        m.DirectionalBlur(3 * kPixel, 1000);
        set_memory_fail_countdown(0);
        expect_same(unload(m), start);
    }
}

TEST(Blur, ZeroSizeChangesNothing) {
    std::mt19937 rng(5);
    const Plain start = random_plain(rng, 7, 6, 32);
    CPixmap m(LongRect{0, 0, 7, 6}, kPixelDepth32);
    load(m, start);
    m.Blur(0);
    m.DirectionalBlur(0, 5000);
    expect_same(unload(m), start);
}

} // namespace
