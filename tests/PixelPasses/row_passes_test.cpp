// The row passes: luminance, the thresholded coverage against the exact area of planar fields and the
// corner cases, grey and stretch tables, copies and swaps of pixels and mask values, the colour table of
// a one-colour picture; progress per row; a refused buffer or a rectangle beyond the plane.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <bit>
#include <functional>
#include <string>
#include <vector>

#include "DrawKit/float_rounding.h"
#include "FileFormats/color_histogram.h"
#include "FileFormats/color_reduction.h"
#include "PixelPasses/row_passes.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "pass_planes.h"
#include "support/numbered_messages.h"

namespace row_passes_test {

uint32_t cell_of(float f) {
    return std::bit_cast<uint32_t>(f);
}
float float_of(uint32_t c) {
    return std::bit_cast<float>(c);
}

class RowPasses : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { start_pass_tiles(); }
    void TearDown() override { set_memory_fail_countdown(0); }
    // A float field of the picture's size from f(x, y).
    template <class F> void make_field(pass_picture& pp, F f) {
        ASSERT_NO_FATAL_FAILURE(pp.make(pp.image, 0));
        std::vector<uint32_t> cells(size_t(pp.height * pp.width));
        for (int y = 0; y < pp.height; ++y)
            for (int x = 0; x < pp.width; ++x)
                cells[size_t(y * pp.width + x)] = cell_of(f(x, y));
        pp.put(pp.image, cells);
    }
};

TEST_F(RowPasses, LuminanceWeighsRedGreenBlueAndIgnoresTheTopByte) {
    pass_picture pp(3, 4, false);
    ASSERT_NO_FATAL_FAILURE(pp.make(pp.image, 0));
    const std::vector<uint32_t> pixels = {0x00000000, 0xFF000000, 0x00FFFFFF, 0x7F808080,
                                          0x00FF0000, 0x0000FF00, 0x000000FF, 0x12345678,
                                          0x00010101, 0x00FEFEFE, 0x00C08040, 0xFFFFFFFF};
    pp.put(pp.image, pixels);
    pixels_to_luminance_rect(acquire_database_ref(pp.image), &pp.whole);
    const auto after = pp.get(pp.image);
    for (size_t i = 0; i < pixels.size(); ++i) {
        const uint32_t p = pixels[i];
        const double r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        EXPECT_FLOAT_EQ(float_of(after[i]), float(r * 0.30 / 255 + g * 0.59 / 255 + b * 0.11 / 255))
            << std::hex << p;
        if (r == g && g == b) {
            EXPECT_FLOAT_EQ(float_of(after[i]), float(r / 255)) << std::hex << p;
        }
    }
    EXPECT_EQ(refs_of(pp.image), 1);
}

// The exact part of the unit cell where the planar field a x + b y + c lies above zero: the square
// clipped by the half-plane, its area by the shoelace formula.
double area_above(double a, double b, double c) {
    std::vector<std::pair<double, double>> poly = {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, out;
    for (size_t i = 0; i < poly.size(); ++i) {
        const auto p = poly[i], q = poly[(i + 1) % poly.size()];
        const double fp = a * p.first + b * p.second + c, fq = a * q.first + b * q.second + c;
        if (fp > 0) out.push_back(p);
        if ((fp > 0) != (fq > 0)) {
            const double t = fp / (fp - fq);
            out.push_back({p.first + t * (q.first - p.first), p.second + t * (q.second - p.second)});
        }
    }
    double twice = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const auto p = out[i], q = out[(i + 1) % out.size()];
        twice += p.first * q.second - q.first * p.second;
    }
    return std::fabs(twice) / 2;
}

// Over a planar field the edge crossings are exact, so every cell's grey is 255 x its exact area, within
// the rounding of single precision.
TEST_F(RowPasses, ThresholdedPlanesGiveTheExactAreaAboveTheThreshold) {
    const struct {
        float a, b, c;
    } planes[] = {{0.31f, 0.07f, -1.3f}, {-0.23f, 0.19f, 0.6f}, {0.05f, -0.41f, 2.1f}, {0.6f, 0.55f, -4.02f}};
    constexpr float kThreshold = 0.35f;
    for (const auto& pl : planes) {
        pass_picture pp(9, 11, false);
        ASSERT_NO_FATAL_FAILURE(make_field(pp, [&](int x, int y) { return pl.a * x + pl.b * y + pl.c; }));
        threshold_coverage_to_grey_rect(acquire_database_ref(pp.image), &pp.whole, kThreshold);
        const auto after = pp.get(pp.image);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 10; ++x) {
                const double exact = area_above(pl.a, pl.b, double(pl.c) + pl.a * x + pl.b * y - kThreshold);
                const uint32_t p = after[size_t(y * 11 + x)];
                EXPECT_EQ(p >> 24, 0u);
                EXPECT_EQ(p & 0xFF, (p >> 8) & 0xFF);
                EXPECT_EQ(p & 0xFF, (p >> 16) & 0xFF);
                EXPECT_NEAR(double(p & 0xFF), 255 * exact, 0.51) << pl.a << " at " << x << ", " << y;
            }
    }
}

struct threshold_case {
    const char* name;
    std::vector<float> field; // two rows of two, less the threshold 0.5
    std::vector<uint32_t> grey;
};

TEST_F(RowPasses, ThresholdCornerCases) {
    const threshold_case cases[] = {
        {"constant_above", {0.7f, 0.7f, 0.7f, 0.7f}, {255, 255, 255, 255}},
        {"constant_at", {0.5f, 0.5f, 0.5f, 0.5f}, {0, 0, 0, 0}},
        {"constant_below", {0.1f, 0.1f, 0.1f, 0.1f}, {0, 0, 0, 0}},
        // Left +0.5, right -0.5: half the first cell; the last column sees itself, wholly below.
        {"left_above_right_below", {1.0f, 0.0f, 1.0f, 0.0f}, {128, 0, 128, 0}},
        // A saddle (P and V above): two corner triangles of a quarter each, 63.75 to 64. The last column
        // and row see themselves: half cells, and the all-above corner.
        {"saddle", {1.5f, -0.5f, -0.5f, 1.5f}, {64, 128, 128, 255}},
    };
    for (const auto& c : cases) {
        pass_picture pp(2, 2, false);
        ASSERT_NO_FATAL_FAILURE(make_field(pp, [&](int x, int y) { return c.field[size_t(y * 2 + x)]; }));
        threshold_coverage_to_grey_rect(acquire_database_ref(pp.image), &pp.whole, 0.5f);
        const auto after = pp.get(pp.image);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(after[i], c.grey[i] * 0x010101u) << c.name << " " << i;
    }
}

TEST_F(RowPasses, FloatToGreyRoundsAndHoldsToTheRange) {
    const std::pair<float, uint32_t> cases[] = {
        {0.0f, 0},   {1.0f, 255},        {0.5f, 128},     {0.2f, 51},    {-1.0f, 0},
        {2.0f, 255}, {std::nanf(""), 0}, {1.0f / 255, 1}, {0.998f, 254}, {-0.0f, 0}};
    pass_picture pp(1, int(std::size(cases)), false);
    ASSERT_NO_FATAL_FAILURE(make_field(pp, [&](int x, int) { return cases[x].first; }));
    float_to_grey_rect(acquire_database_ref(pp.image), &pp.whole);
    const auto after = pp.get(pp.image);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(after[i], cases[i].second * 0x010101u) << cases[i].first;
}

TEST_F(RowPasses, StretchMapsTheRangeOntoZeroToOne) {
    struct stretch_case {
        float v, low, high, expected;
    };
    const stretch_case cases[] = {{0.5f, 0, 1, 0.5f},    {0.75f, 0.5f, 1, 0.5f},   {0.2f, 0.5f, 1, 0},
                                  {2, 0, 1, 1},          {0.7f, 0.6f, 0.6f, 1},    {0.6f, 0.6f, 0.6f, 0},
                                  {0.5f, 0.6f, 0.6f, 0}, {std::nanf(""), 0, 1, 0}, {0.3f, 1, 0, 0.7f}};
    for (const auto& c : cases) {
        pass_picture pp(1, 2, false);
        ASSERT_NO_FATAL_FAILURE(make_field(pp, [&](int, int) { return c.v; }));
        stretch_float_rect(acquire_database_ref(pp.image), &pp.whole, c.low, c.high);
        const float expected =
            c.expected == 0 || c.expected == 1 ? c.expected : (c.v - c.low) * (1.0f / (c.high - c.low));
        EXPECT_FLOAT_EQ(float_of(pp.get(pp.image)[0]), expected) << c.v << " " << c.low << " " << c.high;
    }
}

TEST_F(RowPasses, CopyAndSwapMoveOnlyTheRectangle) {
    pass_picture pp(12, 14, false);
    ASSERT_NO_FATAL_FAILURE(pp.make(pp.image, 0));
    ASSERT_NO_FATAL_FAILURE(pp.make(pp.saved, 0x11223344u));
    const auto picture = pp.sample(), other = pp.get(pp.saved);
    pp.put(pp.image, picture);
    const Rect r{2, 3, 9, 11};
    auto inside = [&](int i) {
        const int y = i / 14, x = i % 14;
        return y >= r.top && y < r.bottom && x >= r.left && x < r.right;
    };
    static std::vector<float> heard;
    heard.clear();
    copy_database_rect(
        acquire_database_ref(pp.image), acquire_database_ref(pp.saved), &r,
        [](float f) {
            heard.push_back(f);
            return int32_t(0);
        },
        0);
    auto copied = pp.get(pp.saved);
    for (int i = 0; i < 12 * 14; ++i)
        ASSERT_EQ(copied[size_t(i)], inside(i) ? picture[size_t(i)] : other[size_t(i)]) << i;
    ASSERT_EQ(heard.size(), 7u);
    for (int k = 0; k < 7; ++k)
        EXPECT_FLOAT_EQ(heard[size_t(k)], float(k) / 7);

    pp.put(pp.saved, other);
    swap_database_rect(acquire_database_ref(pp.image), acquire_database_ref(pp.saved), &r);
    const auto a = pp.get(pp.image), b = pp.get(pp.saved);
    for (int i = 0; i < 12 * 14; ++i) {
        ASSERT_EQ(a[size_t(i)], inside(i) ? other[size_t(i)] : picture[size_t(i)]) << i;
        ASSERT_EQ(b[size_t(i)], inside(i) ? picture[size_t(i)] : other[size_t(i)]) << i;
    }
    swap_database_rect(acquire_database_ref(pp.image), acquire_database_ref(pp.saved), &r);
    EXPECT_EQ(pp.get(pp.image), picture);
    EXPECT_EQ(pp.get(pp.saved), other);
    EXPECT_EQ(refs_of(pp.image), 1);
    EXPECT_EQ(refs_of(pp.saved), 1);
}

TEST_F(RowPasses, MaskCopyMovesOnlyMaskValues) {
    pass_picture pp(6, 13, false);
    ASSERT_NO_FATAL_FAILURE(pp.make_mask(pp.image, 0));
    ASSERT_NO_FATAL_FAILURE(pp.make_mask(pp.saved, 0x40));
    std::vector<uint8_t> values(6 * 13);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = uint8_t(i * 3 + 1);
    pp.put_mask(pp.image, values);
    const Rect r{1, 2, 5, 11};
    copy_database_rect(acquire_database_ref(pp.image), acquire_database_ref(pp.saved), &r, nullptr, 1);
    const auto after = pp.get_mask(pp.saved);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 13; ++x) {
            const bool in = y >= r.top && y < r.bottom && x >= r.left && x < r.right;
            ASSERT_EQ(after[size_t(y * 13 + x)], in ? values[size_t(y * 13 + x)] : 0x40) << x << ", " << y;
        }
}

// A rectangle reaching beyond the plane moves the part inside it; nothing is read or written beyond.
TEST_F(RowPasses, RectangleBeyondThePlaneIsHeldToIt) {
    pass_picture pp(5, 6, false);
    ASSERT_NO_FATAL_FAILURE(pp.make(pp.image, 0));
    ASSERT_NO_FATAL_FAILURE(pp.make(pp.saved, 0));
    pp.put(pp.image, pp.sample());
    const Rect beyond{-300, -500, 700, 900};
    copy_database_rect(acquire_database_ref(pp.image), acquire_database_ref(pp.saved), &beyond, nullptr, 0);
    EXPECT_EQ(pp.get(pp.saved), pp.sample());
    swap_database_rect(acquire_database_ref(pp.image), acquire_database_ref(pp.saved), &beyond);
    pixels_to_luminance_rect(acquire_database_ref(pp.image), &beyond);
    EXPECT_EQ(refs_of(pp.image), 1);
}

TEST_F(RowPasses, RefusedBufferLeavesThePlanesAndFailsThePass) {
    pass_picture pp(4, 5, false);
    ASSERT_NO_FATAL_FAILURE(pp.make(pp.image, 0));
    ASSERT_NO_FATAL_FAILURE(pp.make(pp.saved, 0x01020304u));
    pp.put(pp.image, pp.sample());
    const auto image = pp.get(pp.image), saved = pp.get(pp.saved);
    const struct {
        const char* name;
        int buffers;
        std::function<bool()> run;
    } passes[] = {
        {"luminance", 1, [&] { return pixels_to_luminance_rect(acquire_database_ref(pp.image), &pp.whole); }},
        {"threshold", 3,
         [&] { return threshold_coverage_to_grey_rect(acquire_database_ref(pp.image), &pp.whole, 0.5f); }},
        {"grey", 1, [&] { return float_to_grey_rect(acquire_database_ref(pp.image), &pp.whole); }},
        {"stretch", 1, [&] { return stretch_float_rect(acquire_database_ref(pp.image), &pp.whole, 0, 1); }},
        {"copy", 1,
         [&] {
             return copy_database_rect(acquire_database_ref(pp.image), acquire_database_ref(pp.saved),
                                       &pp.whole, nullptr, 0);
         }},
        {"swap", 2,
         [&] {
             return swap_database_rect(acquire_database_ref(pp.image), acquire_database_ref(pp.saved),
                                       &pp.whole);
         }},
    };
    for (const auto& p : passes)
        for (int refused = 1; refused <= p.buffers; ++refused) {
            set_memory_fail_countdown(refused);
            EXPECT_FALSE(p.run()) << p.name << " " << refused << ": a refused buffer fails the pass";
            set_memory_fail_countdown(0);
            EXPECT_EQ(pp.get(pp.image), image) << p.name << " " << refused;
            EXPECT_EQ(pp.get(pp.saved), saved) << p.name << " " << refused;
            EXPECT_EQ(refs_of(pp.image), 1) << p.name;
            EXPECT_EQ(refs_of(pp.saved), 1) << p.name;
        }
    // With its buffers a pass answers true, as it does with nothing of the area inside the plane.
    const Rect outside{100, 100, 110, 110};
    EXPECT_TRUE(stretch_float_rect(acquire_database_ref(pp.image), &outside, 0, 1));
    EXPECT_FALSE(stretch_float_rect(picture_database{}, &pp.whole, 0, 1)) << "no plane";
    for (const auto& p : passes)
        EXPECT_TRUE(p.run()) << p.name;
}

// The colours are the reduction's choice from 5-bit cells: a colour comes back as the centre of its
// cell, its top byte dropped; a colour table asks for no more colours than the picture has.
TEST_F(RowPasses, ColourTableHoldsThePicturesColours) {
    pass_picture pp(10, 12, false);
    ASSERT_NO_FATAL_FAILURE(pp.make(pp.image, 0xFFC08040u));
    uint32_t colours[2] = {1, 2};
    make_color_table_from_picture(acquire_database_ref(pp.image), &pp.whole, 1, colours);
    EXPECT_EQ(colours[0], 0x00C48444u) << std::hex << colours[0];
    EXPECT_EQ(colours[1], 2u);

    const std::vector<uint32_t> cells = [] {
        std::vector<uint32_t> v(120);
        for (int i = 0; i < 120; ++i)
            v[size_t(i)] = i % 12 < 6 ? 0x00C08040u : 0x00102030u;
        return v;
    }();
    pp.put(pp.image, cells);
    make_color_table_from_picture(acquire_database_ref(pp.image), &pp.whole, 2, colours);
    std::sort(std::begin(colours), std::end(colours));
    EXPECT_EQ(colours[0], 0x00142434u) << std::hex << colours[0];
    EXPECT_EQ(colours[1], 0x00C48444u) << std::hex << colours[1];
    EXPECT_EQ(refs_of(pp.image), 1);
}

TEST_F(RowPasses, ColourTableWithoutARowBufferIsMessageElevenAndKeepsTheColours) {
    pass_picture pp(10, 12, false);
    ASSERT_NO_FATAL_FAILURE(pp.make(pp.image, 0x00C08040u));
    uint32_t colours[3] = {1, 2, 3};
    const int shown =
        numbered_messages::shown_by(std::string(GESSARY_BUILD_DIR) + "/row_pass_messages.rsr", [&] {
            set_memory_fail_countdown(1);
            make_color_table_from_picture(acquire_database_ref(pp.image), &pp.whole, 3, colours);
            set_memory_fail_countdown(0);
        });
    EXPECT_EQ(shown, 11);
    EXPECT_EQ(colours[0], 1u);
    EXPECT_EQ(colours[2], 3u);
    // The table refused: no message, the colours as they were.
    set_memory_fail_countdown(3); // the row, the histogram, then the table
    make_color_table_from_picture(acquire_database_ref(pp.image), &pp.whole, 3, colours);
    set_memory_fail_countdown(0);
    EXPECT_EQ(colours[1], 2u);
    EXPECT_EQ(refs_of(pp.image), 1);
}

} // namespace row_passes_test
