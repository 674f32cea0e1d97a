// The soften, high-pass and sharpen drivers against the plain schedule and combines: every driver at
// radii that give no whole pass, whole passes only, whole passes and a blended one, and a blend past 1
// (the area, not the radius, limiting the passes); the channel enables; the unblurred copy; what nothing
// changes (radius 0, an area under 2 pixels on a side, missing planes or buffers); progress in equal
// shares; the soften margin; a layer's colours smoothed by coverage.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "PixelPasses/smoothing_drivers.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "pass_planes.h"
#include "smoothing_reference.h"

namespace smoothing_driver_test {

namespace ref = smoothing_reference;
using ref::combine;
using ref::family;

enum class which {
    soften_pixels,
    soften_mask,
    soften_transparency,
    soften_coverage,
    highpass_pixels,
    highpass_mask,
    highpass_transparency,
    sharpen_pixels,
    sharpen_mask,
    sharpen_top_byte
};

struct driver_case {
    const char* name;
    which driver;
    float radius;
    Rect area;
    bool wrap = false;
    bool top = false;
    float highlight = 1.0f, shadow = 1.0f;
    uint8_t red = 1, green = 1, blue = 1;
};

constexpr int kHeight = 26, kWidth = 30;
constexpr Rect kWhole{0, 0, kHeight, kWidth};
constexpr Rect kInside{3, 4, 23, 27};
constexpr Rect kThin{5, 2, 9, 28}; // 4 rows: one level, so radius 8 blends by 2

const driver_case kDriverCases[] = {
    {"soften_pixels_half", which::soften_pixels, 0.5f, kInside},
    {"soften_pixels_three", which::soften_pixels, 3.0f, kInside, false, false},
    {"soften_pixels_eight_tiled_top", which::soften_pixels, 8.0f, kWhole, true, true},
    {"soften_pixels_ten_thin", which::soften_pixels, 10.0f, kThin},
    {"soften_mask_five", which::soften_mask, 5.0f, kInside},
    {"soften_mask_eight_thin", which::soften_mask, 8.0f, kThin},
    {"soften_transparency_six", which::soften_transparency, 6.0f, kWhole, true},
    {"soften_coverage_four", which::soften_coverage, 4.0f, kInside},
    {"soften_coverage_ten_thin", which::soften_coverage, 10.0f, kThin},
    {"highpass_pixels_half", which::highpass_pixels, 0.5f, kInside},
    {"highpass_pixels_seven_top", which::highpass_pixels, 7.0f, kWhole, false, true},
    {"highpass_mask_three", which::highpass_mask, 3.0f, kInside},
    {"highpass_transparency_five", which::highpass_transparency, 5.0f, kInside, true},
    {"sharpen_pixels_gains", which::sharpen_pixels, 3.0f, kInside, false, false, 0.5f, 0.25f},
    {"sharpen_pixels_no_green_top", which::sharpen_pixels, 6.0f, kWhole, true, true, 1.0f, 0.7f, 1, 0, 1},
    {"sharpen_pixels_red_only_thin", which::sharpen_pixels, 9.0f, kThin, false, false, 0.8f, 1.0f, 1, 0, 0},
    {"sharpen_pixels_half", which::sharpen_pixels, 0.5f, kInside},
    {"sharpen_mask_four", which::sharpen_mask, 4.0f, kInside, false, false, 0.6f, 0.3f},
    {"sharpen_top_byte_five", which::sharpen_top_byte, 5.0f, kInside, false, false, 1.0f, 0.0f},
    {"sharpen_top_byte_twelve_thin", which::sharpen_top_byte, 12.0f, kThin, false, false, 0.5f, 0.5f},
};

std::ostream& operator<<(std::ostream& os, const driver_case& c) {
    return os << c.name;
}

bool is_mask(which w) {
    return w == which::soften_mask || w == which::highpass_mask || w == which::sharpen_mask;
}

ref::driver reference_of(const driver_case& c) {
    constexpr uint32_t colours = 0x00FFFFFFu, top = 0xFF000000u;
    const uint32_t top_if = c.top ? top : 0u;
    switch (c.driver) {
    case which::soften_pixels:
        return {family::pixels, combine::none, 0, 0, 0, c.top};
    case which::soften_mask:
        return {family::mask, combine::none, 0};
    case which::soften_transparency:
        return {family::top_byte, combine::none, 0};
    case which::soften_coverage:
        return {family::coverage, combine::none, 0};
    case which::highpass_pixels:
        return {family::pixels, combine::highpass, colours | top_if, 0, 0, c.top};
    case which::highpass_mask:
        return {family::mask, combine::highpass, 0xFF};
    case which::highpass_transparency:
        return {family::top_byte, combine::highpass, top};
    case which::sharpen_pixels: {
        const uint32_t bytes =
            (c.red ? 0xFF0000u : 0u) | (c.green ? 0xFF00u : 0u) | (c.blue ? 0xFFu : 0u) | top_if;
        return {family::pixels, combine::sharpen, bytes, c.highlight, c.shadow, c.top};
    }
    case which::sharpen_mask:
        return {family::mask, combine::sharpen, 0xFF, c.highlight, c.shadow};
    case which::sharpen_top_byte:
        return {family::top_byte, combine::sharpen, top, c.highlight, c.shadow};
    }
    return {};
}

void run_driver(const driver_case& c, pass_picture& pp, pass_progress_proc progress = nullptr) {
    smoothing_pass_context ctx;
    smoothing_context_init(&ctx);
    picture* p = pp.pic.get();
    auto work = acquire_database_ref(pp.image), scratch = acquire_database_ref(pp.scratch),
         saved = acquire_database_ref(pp.saved);
    const Rect* a = &c.area;
    switch (c.driver) {
    case which::soften_pixels:
        soften_pixels(&ctx, p, work, scratch, a, c.radius, progress, c.top);
        break;
    case which::soften_mask:
        soften_mask(&ctx, p, work, scratch, a, c.radius, progress);
        break;
    case which::soften_transparency:
        soften_transparency(&ctx, p, work, scratch, a, c.radius, progress);
        break;
    case which::soften_coverage:
        soften_coverage_weighted(&ctx, p, work, scratch, a, c.radius, progress);
        break;
    case which::highpass_pixels:
        highpass_pixels(&ctx, p, work, scratch, saved, a, c.radius, progress, c.top);
        break;
    case which::highpass_mask:
        highpass_mask(&ctx, p, work, scratch, saved, a, c.radius, progress);
        break;
    case which::highpass_transparency:
        highpass_transparency(&ctx, p, work, scratch, saved, a, c.radius, progress);
        break;
    case which::sharpen_pixels:
        sharpen_pixels(&ctx, p, work, scratch, saved, a, c.radius, c.highlight, c.shadow, c.red, c.green,
                       c.blue, progress, c.top);
        break;
    case which::sharpen_mask:
        sharpen_mask(&ctx, p, work, scratch, saved, a, c.radius, c.highlight, c.shadow, progress);
        break;
    case which::sharpen_top_byte:
        sharpen_top_byte(&ctx, p, work, scratch, saved, a, c.radius, c.highlight, c.shadow, progress);
        break;
    }
    // The soften drivers take no unblurred plane: its reference is dropped here.
    if (c.driver == which::soften_pixels || c.driver == which::soften_mask ||
        c.driver == which::soften_transparency || c.driver == which::soften_coverage)
        release_database_ref(saved);
    smoothing_context_free(&ctx);
}

std::vector<uint8_t> mask_sample(int height, int width) {
    std::vector<uint8_t> v(size_t(height * width));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            v[size_t(y * width + x)] = uint8_t(((x / 3) % 2 ? 200 : 30) + (y * 11 + x * 5) % 40);
    return v;
}

// The planes of one case: the image, a scratch plane and an unblurred plane of the picture's size.
void make_planes(pass_picture& pp, bool mask) {
    if (mask) {
        ASSERT_NO_FATAL_FAILURE(pp.make_mask(pp.image, 0));
        ASSERT_NO_FATAL_FAILURE(pp.make_mask(pp.scratch, 0xFF));
        ASSERT_NO_FATAL_FAILURE(pp.make_mask(pp.saved, 0xFF));
        pp.put_mask(pp.image, mask_sample(pp.height, pp.width));
    } else {
        ASSERT_NO_FATAL_FAILURE(pp.make(pp.image, 0));
        ASSERT_NO_FATAL_FAILURE(pp.make(pp.scratch, 0xFF000000u));
        ASSERT_NO_FATAL_FAILURE(pp.make(pp.saved, 0xFF000000u));
        pp.put(pp.image, pp.sample());
    }
}

std::vector<uint32_t> cells_of(const pass_picture& pp, const picture_database& slot, bool mask) {
    if (!mask) return pp.get(slot);
    std::vector<uint32_t> cells;
    for (uint8_t v : pp.get_mask(slot))
        cells.push_back(v);
    return cells;
}

class SmoothingDriver : public ::testing::TestWithParam<driver_case> {
  protected:
    static void SetUpTestSuite() { start_pass_tiles(); }
};

TEST_P(SmoothingDriver, MatchesThePlainSchedule) {
    const driver_case& c = GetParam();
    const bool mask = is_mask(c.driver);
    pass_picture pp(kHeight, kWidth, c.wrap);
    ASSERT_NO_FATAL_FAILURE(make_planes(pp, mask));
    ref::plane work{kHeight, kWidth, cells_of(pp, pp.image, mask)};
    ref::plane scratch{kHeight, kWidth, cells_of(pp, pp.scratch, mask)};
    ref::plane unblurred{kHeight, kWidth, cells_of(pp, pp.saved, mask)};

    run_driver(c, pp);
    ref::run(reference_of(c), work, scratch, unblurred, c.area, c.radius, c.wrap);

    const auto got = cells_of(pp, pp.image, mask), saved = cells_of(pp, pp.saved, mask);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            ASSERT_EQ(got[size_t(y * kWidth + x)], work.at(y, x))
                << std::hex << "at (" << std::dec << x << ", " << y << ")";
            ASSERT_EQ(saved[size_t(y * kWidth + x)], unblurred.at(y, x)) << "unblurred at " << x << ", " << y;
        }
    for (const picture_database* slot : {&pp.image, &pp.scratch, &pp.saved})
        EXPECT_EQ(refs_of(*slot), 1);
}

INSTANTIATE_TEST_SUITE_P(Drivers, SmoothingDriver, ::testing::ValuesIn(kDriverCases),
                         [](const auto& info) { return std::string(info.param.name); });

// On a layer (its top byte 255 minus its coverage) the pixel drivers smooth the colours by coverage, so
// that clear black pixels lend them no darkness: the coverage passes, the top byte then taken back from
// the unsmoothed area unless it is smoothed too, and wholly clear pixels kept as they were.
TEST(SmoothingDriverLayers, ColoursAreSmoothedByCoverage) {
    const driver_case cases[] = {
        {"soften", which::soften_pixels, 3.0f, kInside},
        {"soften_top", which::soften_pixels, 8.0f, kInside, false, true},
        {"highpass", which::highpass_pixels, 5.0f, kInside},
        {"sharpen", which::sharpen_pixels, 3.0f, kThin, false, false, 0.5f, 0.25f, 1, 0, 1},
    };
    start_pass_tiles();
    for (const driver_case& c : cases) {
        SCOPED_TRACE(c.name);
        pass_picture pp(kHeight, kWidth, false);
        pp.pic->is_canvas = 0;
        ASSERT_NO_FATAL_FAILURE(make_planes(pp, false));
        const std::vector<uint32_t> before = cells_of(pp, pp.image, false);
        ref::plane work{kHeight, kWidth, before};
        ref::plane scratch{kHeight, kWidth, cells_of(pp, pp.scratch, false)};
        ref::plane unblurred{kHeight, kWidth, cells_of(pp, pp.saved, false)};
        ref::driver d = reference_of(c);
        d.fam = family::coverage;
        ref::run(d, work, scratch, unblurred, c.area, c.radius, false);
        run_driver(c, pp);
        const auto got = cells_of(pp, pp.image, false);
        // Soften with the top byte kept takes the smoothed colours over the unsmoothed top byte.
        const bool colours = c.driver == which::soften_pixels && !c.top;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const uint32_t o = before[size_t(y * kWidth + x)];
                uint32_t want = work.at(y, x);
                if (colours) want = (o & 0xFF000000u) | (want & 0x00FFFFFFu);
                if (!c.top && (o >> 24) == 0xFFu) want = o;
                ASSERT_EQ(got[size_t(y * kWidth + x)], want)
                    << std::hex << o << std::dec << " at " << x << ", " << y;
            }
        EXPECT_NE(got, before);
    }
}

// Radii below 1 run one pass at spacing 1 with weight 0: the smoothed picture is the picture, so high
// pass gives 128 in every processed byte and sharpen the picture itself.
TEST(SmoothingDriverEdges, RadiusBelowOneHighPassesToMiddleGrey) {
    start_pass_tiles();
    pass_picture pp(kHeight, kWidth, false);
    ASSERT_NO_FATAL_FAILURE(make_planes(pp, false));
    const auto before = pp.get(pp.image);
    run_driver({"hp", which::highpass_pixels, 0.75f, kInside, false, false}, pp);
    const auto after = pp.get(pp.image);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const size_t i = size_t(y * kWidth + x);
            const bool inside =
                y >= kInside.top && y < kInside.bottom && x >= kInside.left && x < kInside.right;
            ASSERT_EQ(after[i], inside ? (before[i] & 0xFF000000u) | 0x808080u : before[i]) << x << ", " << y;
        }
}

struct unchanged_case {
    const char* name;
    float radius;
    Rect area;
    int fail_allocation; // 0: none refused
    bool drop_scratch;
};

const unchanged_case kUnchangedCases[] = {
    {"radius_zero", 0.0f, kInside, 0, false},
    {"radius_negative", -3.0f, kInside, 0, false},
    {"radius_not_a_number", std::nanf(""), kInside, 0, false},
    {"area_one_row", 4.0f, Rect{5, 2, 6, 28}, 0, false},
    {"area_one_column", 4.0f, Rect{2, 9, 20, 10}, 0, false},
    {"area_empty", 4.0f, Rect{8, 8, 8, 20}, 0, false},
    {"first_buffer_refused", 4.0f, kInside, 1, false},
    {"second_buffer_refused", 4.0f, kInside, 2, false},
    {"scratch_missing", 4.0f, kInside, 0, true},
};

class SmoothingDriverUnchanged : public ::testing::TestWithParam<unchanged_case> {
  protected:
    static void SetUpTestSuite() { start_pass_tiles(); }
    void TearDown() override { set_memory_fail_countdown(0); }
};

TEST_P(SmoothingDriverUnchanged, EveryDriverLeavesThePlanesAndReleasesThem) {
    const unchanged_case& u = GetParam();
    for (const driver_case& base : kDriverCases) {
        const bool mask = is_mask(base.driver);
        pass_picture pp(kHeight, kWidth, false);
        ASSERT_NO_FATAL_FAILURE(make_planes(pp, mask));
        if (u.drop_scratch) dispose_database_ref(pp.scratch);
        const auto image = cells_of(pp, pp.image, mask), saved = cells_of(pp, pp.saved, mask);
        driver_case c = base;
        c.radius = u.radius;
        c.area = u.area;
        static int calls;
        calls = 0;
        set_memory_fail_countdown(u.fail_allocation);
        run_driver(c, pp, [](float) { return int32_t(++calls * 0); });
        set_memory_fail_countdown(0);
        EXPECT_EQ(cells_of(pp, pp.image, mask), image) << base.name;
        EXPECT_EQ(cells_of(pp, pp.saved, mask), saved) << base.name;
        EXPECT_EQ(calls, 0) << base.name;
        EXPECT_EQ(refs_of(pp.image), 1) << base.name;
        EXPECT_EQ(refs_of(pp.saved), 1) << base.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Drivers, SmoothingDriverUnchanged, ::testing::ValuesIn(kUnchangedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// With n whole passes the callback hears one fraction rising from 0 towards 1 in equal shares: n + 1 for
// soften, n + 3 for high pass and sharpen (the copy and the combine besides). Radius 16 gives 4 whole
// passes, radius 8 three (spacings 1, 2, 4, then 8 at weight 0), radius 10 three and 8 at 0.32.
TEST(SmoothingDriverProgress, RisesInEqualShares) {
    start_pass_tiles();
    static std::vector<float> heard;
    struct share_case {
        which driver;
        float radius;
        int shares;
    };
    for (const auto& [driver, radius, shares] :
         {share_case{which::soften_pixels, 16, 5}, share_case{which::sharpen_pixels, 16, 7},
          share_case{which::highpass_mask, 16, 7}, share_case{which::soften_mask, 8, 4},
          share_case{which::sharpen_top_byte, 10, 6}}) {
        pass_picture pp(40, 40, false);
        ASSERT_NO_FATAL_FAILURE(make_planes(pp, is_mask(driver)));
        heard.clear();
        run_driver({"progress", driver, radius, Rect{0, 0, 40, 40}}, pp, [](float f) {
            heard.push_back(f);
            return int32_t(0);
        });
        expect_equal_shares(heard, shares);
    }
}

TEST(SoftenMargin, GrowsWithTheRadius) {
    const std::pair<float, int16_t> cases[] = {{0.0f, 0},   {1.0f, 2}, {4.0f, 6},
                                               {10.0f, 13}, {0.5f, 1}, {100.0f, 126}};
    for (const auto& [radius, margin] : cases)
        EXPECT_EQ(soften_margin(radius), margin) << radius;
}

} // namespace smoothing_driver_test
