// The float pyramid blur against a plain schedule written cell by cell from its formulas: levels and the
// blended last level (fraction 0, between 0 and 1, and past 1 where the area cuts the levels), the high
// pass, the level count, the clamped ends of a line, constant planes, progress in equal shares, and what
// changes nothing (amount 0 or not a positive number, an area under 2 cells on a side, missing planes or
// buffers), every plane released.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "PixelPasses/float_blur.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "float_plane.h"

namespace float_blur_test {

using float_plane::values;

// One level at spacing s over the area, each line's end cells standing in beyond it; blended by f when
// asked: previous + (level - previous) x f.
void reference_level(values& work, values& scratch, const Rect& a, int s, bool blended, float f) {
    const int h = a.bottom - a.top, w = a.right - a.left;
    for (int x = a.left; x < a.right; ++x)
        for (int k = 0; k < h; ++k) {
            auto p = [&](int i) { return work.at(a.top + std::clamp(i, 0, h - 1), x); };
            scratch.at(a.top + k, x) = (2.0f * p(k) + p(k - s) + p(k + s)) * 0.25f;
        }
    for (int y = a.top; y < a.bottom; ++y)
        for (int k = 0; k < w; ++k) {
            auto p = [&](int i) { return scratch.at(y, a.left + std::clamp(i, 0, w - 1)); };
            const float level = (2.0f * p(k) + p(k - s) + p(k + s)) * 0.25f;
            float& cell = work.at(y, a.left + k);
            cell = blended ? cell + (level - cell) * f : level;
        }
}

// The schedule: L whole levels at 1, 2 ... 2^(L-1), the level at 2^L blended by the fraction; the high
// pass with the values before it: unblurred + strength (0.5 - blurred).
void reference_blur(values& work, values& scratch, values* unblurred, const Rect& a, int levels,
                    float fraction, float strength) {
    const values before = work;
    for (int i = 0; i < levels; ++i)
        reference_level(work, scratch, a, 1 << i, false, 0.0f);
    reference_level(work, scratch, a, 1 << levels, true, fraction);
    if (unblurred == nullptr) return;
    for (int y = a.top; y < a.bottom; ++y)
        for (int x = a.left; x < a.right; ++x) {
            unblurred->at(y, x) = before.at(y, x);
            work.at(y, x) = (0.5f - work.at(y, x)) * strength + before.at(y, x);
        }
}

struct blur_case {
    const char* name;
    int height, width;
    Rect area;
    float amount;
    int levels;     // expected
    float fraction; // expected
    bool high_pass = false;
    float strength = 1.0f;
};

const blur_case kBlurCases[] = {
    {"below_one_blends_nothing", 20, 24, Rect{2, 3, 18, 21}, 0.6f, 0, 0.0f},
    {"one_blends_nothing", 20, 24, Rect{0, 0, 20, 24}, 1.0f, 0, 0.0f},
    {"two_one_level", 12, 12, Rect{4, 4, 8, 8}, 2.0f, 1, 0.0f},
    {"three_blends_part_of_the_second", 20, 24, Rect{2, 3, 18, 21}, 3.0f, 1, 0.5849625f},
    {"eleven", 30, 26, Rect{1, 2, 29, 25}, 11.0f, 3, 0.4594316f},
    {"thirty_two_whole_levels", 70, 66, Rect{0, 0, 70, 66}, 32.0f, 5, 0.0f},
    {"sixty_four_on_eight_extrapolates", 16, 16, Rect{4, 4, 12, 12}, 64.0f, 2, 4.0f},
    {"tall_area_cut_by_its_width", 40, 10, Rect{0, 3, 40, 8}, 20.0f, 1, 3.321928f},
    {"area_before_the_plane_clipped", 20, 24, Rect{-5, -3, 14, 18}, 5.0f, 2, 0.3219281f},
    {"high_pass_three", 20, 24, Rect{2, 3, 18, 21}, 3.0f, 1, 0.5849625f, true, 1.0f},
    {"high_pass_twelve_strength", 30, 26, Rect{0, 0, 30, 26}, 12.0f, 3, 0.5849625f, true, 0.7f},
    {"high_pass_below_one_gives_middle", 20, 24, Rect{2, 3, 18, 21}, 0.5f, 0, 0.0f, true, 1.0f},
};

std::ostream& operator<<(std::ostream& os, const blur_case& c) {
    return os << c.name;
}

// The area as the plane's cells bound it.
Rect inside_plane(const blur_case& c) {
    return Rect{int16_t(std::max<int>(c.area.top, 0)), int16_t(std::max<int>(c.area.left, 0)),
                int16_t(std::min<int>(c.area.bottom, c.height)),
                int16_t(std::min<int>(c.area.right, c.width))};
}

struct float_planes {
    pass_picture pp;
    float_planes(int h, int w) : pp(h, w, false) {}
    void make() {
        ASSERT_NO_FATAL_FAILURE(pp.make(pp.image, 0));
        ASSERT_NO_FATAL_FAILURE(pp.make(pp.scratch, 0));
        ASSERT_NO_FATAL_FAILURE(pp.make(pp.saved, 0));
        float_plane::put(pp, pp.image, float_plane::sample(pp.height, pp.width));
        float_plane::put(pp, pp.scratch, float_plane::constant(pp.height, pp.width, -1.0f));
        float_plane::put(pp, pp.saved, float_plane::constant(pp.height, pp.width, -2.0f));
    }
    // Runs blur_picture or blur_high_pass with fresh references and frees the context.
    void run(bool high_pass, const Rect* area, float amount, float strength, pass_progress_proc progress,
             blur_context* keep = nullptr) {
        blur_context own;
        blur_context* ctx = keep != nullptr ? keep : &own;
        blur_context_init(ctx);
        if (high_pass)
            blur_high_pass(ctx, acquire_database_ref(pp.image), acquire_database_ref(pp.scratch),
                           acquire_database_ref(pp.saved), area, amount, strength, progress);
        else
            blur_picture(ctx, acquire_database_ref(pp.image), acquire_database_ref(pp.scratch), area, amount,
                         progress);
        if (keep == nullptr) blur_context_free(ctx);
    }
};

class FloatBlur : public ::testing::TestWithParam<blur_case> {
  protected:
    static void SetUpTestSuite() { start_pass_tiles(); }
};

TEST_P(FloatBlur, MatchesThePlainSchedule) {
    const blur_case& c = GetParam();
    const Rect a = inside_plane(c);
    int levels = -1;
    float fraction = -1;
    ASSERT_TRUE(blur_levels(c.amount, a.right - a.left, a.bottom - a.top, &levels, &fraction));
    EXPECT_EQ(levels, c.levels);
    EXPECT_NEAR(fraction, c.fraction, 1e-6f);

    float_planes planes(c.height, c.width);
    ASSERT_NO_FATAL_FAILURE(planes.make());
    values work = float_plane::get(planes.pp, planes.pp.image);
    values scratch = float_plane::get(planes.pp, planes.pp.scratch);
    values unblurred = float_plane::get(planes.pp, planes.pp.saved);
    planes.run(c.high_pass, &c.area, c.amount, c.strength, nullptr);
    reference_blur(work, scratch, c.high_pass ? &unblurred : nullptr, a, levels, fraction, c.strength);

    EXPECT_TRUE(float_plane::same_cells(float_plane::get(planes.pp, planes.pp.image), work));
    EXPECT_TRUE(float_plane::same_cells(float_plane::get(planes.pp, planes.pp.saved), unblurred));
    for (const picture_database* slot : {&planes.pp.image, &planes.pp.scratch, &planes.pp.saved})
        EXPECT_EQ(refs_of(*slot), 1);
}

INSTANTIATE_TEST_SUITE_P(Amounts, FloatBlur, ::testing::ValuesIn(kBlurCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FloatBlurLevels, WholePowersAndTheAreaLimit) {
    struct level_case {
        float amount;
        int width, height;
        bool runs;
        int levels;
        float fraction;
    };
    const float inf = INFINITY;
    for (const level_case& k : {
             level_case{4.0f, 64, 64, true, 2, 0.0f},
             level_case{8.0f, 64, 64, true, 3, 0.0f},
             level_case{32.0f, 64, 64, true, 5, 0.0f}, // a whole log2 rounds down to itself
             level_case{1024.0f, 5000, 3000, true, 10, 0.0f},
             level_case{64.0f, 8, 8, true, 2, 4.0f},
             level_case{6.0f, 2, 2, true, 0, 2.5849626f}, // half of 2 is 1: no whole level
             level_case{0.0f, 64, 64, false, 0, 0.0f},
             level_case{-3.0f, 64, 64, false, 0, 0.0f},
             level_case{std::nanf(""), 64, 64, false, 0, 0.0f},
             level_case{inf, 64, 64, false, 0, 0.0f},
             level_case{8.0f, 1, 64, false, 0, 0.0f},
             level_case{8.0f, 64, 1, false, 0, 0.0f},
             level_case{8.0f, 0, 0, false, 0, 0.0f},
         }) {
        int levels = -1;
        float fraction = -1;
        ASSERT_EQ(blur_levels(k.amount, k.width, k.height, &levels, &fraction), k.runs) << k.amount;
        if (!k.runs) continue;
        EXPECT_EQ(levels, k.levels) << k.amount << " on " << k.width << " x " << k.height;
        EXPECT_NEAR(fraction, k.fraction, 1e-6f) << k.amount;
    }
}

// A column of 4 cells at spacing 2: cells 0 and 1 take cell 0 as their upper neighbour, 2 and 3 take cell 3
// as their lower one. One column wide, the row half leaves each cell as it is.
TEST(FloatBlurPass, ClampedEndsOfAColumn) {
    start_pass_tiles();
    pass_picture pp(4, 1, false);
    ASSERT_NO_FATAL_FAILURE(pp.make(pp.image, 0));
    ASSERT_NO_FATAL_FAILURE(pp.make(pp.scratch, 0));
    float_plane::put(pp, pp.image, values{4, 1, {0.0f, 1.0f, 2.0f, 3.0f}});
    blur_context ctx;
    blur_context_init(&ctx);
    ASSERT_TRUE(blur_context_setup(&ctx, acquire_database_ref(pp.image), acquire_database_ref(pp.scratch),
                                   Rect{0, 0, 4, 1}));
    blur_pass(&ctx, 2, nullptr);
    EXPECT_TRUE(
        float_plane::same_cells(float_plane::get(pp, pp.image), values{4, 1, {0.5f, 1.25f, 1.75f, 2.5f}}));
    // A blend by 0 leaves the values; by 1 it is a whole level.
    blur_pass_blend(&ctx, 1, 0.0f, nullptr);
    EXPECT_TRUE(
        float_plane::same_cells(float_plane::get(pp, pp.image), values{4, 1, {0.5f, 1.25f, 1.75f, 2.5f}}));
    blur_pass_blend(&ctx, 1, 1.0f, nullptr);
    EXPECT_TRUE(float_plane::same_cells(float_plane::get(pp, pp.image),
                                        values{4, 1, {0.6875f, 1.1875f, 1.8125f, 2.3125f}}));
    blur_context_free(&ctx);
    EXPECT_EQ(refs_of(pp.image), 1);
    EXPECT_EQ(refs_of(pp.scratch), 1);
}

// The weights 0.25, 0.5, 0.25 keep a constant plane constant, at the clamped ends too; the high pass of a
// constant v is v + strength (0.5 - v), 0.5 for strength 1 whatever v is.
TEST(FloatBlurPass, ConstantPlanes) {
    start_pass_tiles();
    for (const float v : {0.0f, 0.25f, 0.75f, 1.0f}) {
        for (const float strength : {1.0f, 0.5f}) {
            float_planes planes(18, 20);
            ASSERT_NO_FATAL_FAILURE(planes.make());
            float_plane::put(planes.pp, planes.pp.image, float_plane::constant(18, 20, v));
            planes.run(false, &planes.pp.whole, 13.0f, 0, nullptr);
            EXPECT_TRUE(float_plane::same_cells(float_plane::get(planes.pp, planes.pp.image),
                                                float_plane::constant(18, 20, v)));
            planes.run(true, &planes.pp.whole, 13.0f, strength, nullptr);
            EXPECT_TRUE(float_plane::same_cells(float_plane::get(planes.pp, planes.pp.image),
                                                float_plane::constant(18, 20, v + strength * (0.5f - v))));
        }
    }
}

// blur_picture with L = 2 reports from 0 to just below 1 in three equal shares, blur_high_pass in five
// (copy, two levels, the blended level, combine); the state stays as the blur left it.
TEST(FloatBlurProgress, EqualShares) {
    start_pass_tiles();
    static std::vector<float> heard;
    for (const bool high_pass : {false, true}) {
        float_planes planes(20, 20);
        ASSERT_NO_FATAL_FAILURE(planes.make());
        heard.clear();
        planes.run(high_pass, &planes.pp.whole, 6.0f, 1.0f, [](float f) {
            heard.push_back(f);
            return int32_t(1); // a callback's answer never stops the blur
        });
        const int shares = high_pass ? 5 : 3;
        const size_t per_level = 40, per_copy = 20;
        ASSERT_EQ(heard.size(), (high_pass ? 2 * per_copy : 0) + 3 * per_level);
        expect_equal_shares(heard, shares);
        EXPECT_FLOAT_EQ(blur_progress_scale, 1.0f / float(shares));
        EXPECT_NE(blur_progress_callback, nullptr);
    }
}

struct unchanged_case {
    const char* name;
    float amount;
    Rect area;
    int fail_allocation; // 0: none refused
    const char* missing; // "scratch", "unblurred", "working", "area" or ""
};

const unchanged_case kUnchangedCases[] = {
    {"amount_zero", 0.0f, Rect{2, 3, 18, 21}, 0, ""},
    {"amount_negative", -4.0f, Rect{2, 3, 18, 21}, 0, ""},
    {"amount_not_a_number", std::nanf(""), Rect{2, 3, 18, 21}, 0, ""},
    {"amount_infinite", INFINITY, Rect{2, 3, 18, 21}, 0, ""},
    {"area_one_row", 8.0f, Rect{5, 2, 6, 20}, 0, ""},
    {"area_one_column", 8.0f, Rect{2, 9, 18, 10}, 0, ""},
    {"area_empty", 8.0f, Rect{8, 8, 8, 20}, 0, ""},
    {"area_inverted", 8.0f, Rect{12, 8, 4, 2}, 0, ""},
    {"area_outside_the_plane", 8.0f, Rect{40, 300, 60, 330}, 0, ""},
    {"first_buffer_refused", 8.0f, Rect{2, 3, 18, 21}, 1, ""},
    {"second_buffer_refused", 8.0f, Rect{2, 3, 18, 21}, 2, ""},
    {"working_missing", 8.0f, Rect{2, 3, 18, 21}, 0, "working"},
    {"scratch_missing", 8.0f, Rect{2, 3, 18, 21}, 0, "scratch"},
    {"unblurred_missing", 8.0f, Rect{2, 3, 18, 21}, 0, "unblurred"},
    {"area_missing", 8.0f, Rect{2, 3, 18, 21}, 0, "area"},
};

std::ostream& operator<<(std::ostream& os, const unchanged_case& c) {
    return os << c.name;
}

class FloatBlurUnchanged : public ::testing::TestWithParam<unchanged_case> {
  protected:
    static void SetUpTestSuite() { start_pass_tiles(); }
    void TearDown() override { set_memory_fail_countdown(0); }
};

TEST_P(FloatBlurUnchanged, LeavesThePlanesAndReleasesThem) {
    const unchanged_case& u = GetParam();
    const std::string missing = u.missing;
    for (const bool high_pass : {false, true}) {
        // The unblurred plane matters to the high pass alone.
        if (missing == "unblurred" && !high_pass) continue;
        float_planes planes(20, 24);
        ASSERT_NO_FATAL_FAILURE(planes.make());
        pass_picture& pp = planes.pp;
        if (missing == "working") dispose_database_ref(pp.image);
        if (missing == "scratch") dispose_database_ref(pp.scratch);
        if (missing == "unblurred") dispose_database_ref(pp.saved);
        const values image = pp.image.block ? float_plane::get(pp, pp.image) : values{};
        const values saved = pp.saved.block ? float_plane::get(pp, pp.saved) : values{};
        static int calls;
        calls = 0;
        set_memory_fail_countdown(u.fail_allocation);
        planes.run(high_pass, missing == "area" ? nullptr : &u.area, u.amount, 1.0f, [](float) {
            ++calls;
            return int32_t(0);
        });
        set_memory_fail_countdown(0);
        if (pp.image.block) {
            EXPECT_TRUE(float_plane::same_cells(float_plane::get(pp, pp.image), image));
        }
        if (pp.saved.block) {
            EXPECT_TRUE(float_plane::same_cells(float_plane::get(pp, pp.saved), saved));
        }
        EXPECT_EQ(calls, 0);
        for (const picture_database* slot : {&pp.image, &pp.scratch, &pp.saved})
            if (slot->block) {
                EXPECT_EQ(refs_of(*slot), 1) << (high_pass ? "high pass" : "blur");
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FloatBlurUnchanged, ::testing::ValuesIn(kUnchangedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Amount 0 ends after the set-up: the context holds its buffers and one reference to each plane until it is
// freed; a second set-up replaces them.
TEST(FloatBlurContext, HoldsWhatItWasSetUpWithUntilFreed) {
    start_pass_tiles();
    float_planes planes(20, 24);
    ASSERT_NO_FATAL_FAILURE(planes.make());
    pass_picture& pp = planes.pp;
    blur_context ctx;
    planes.run(false, &pp.whole, 0.0f, 0, nullptr, &ctx);
    EXPECT_NE(ctx.row_buffer, nullptr);
    EXPECT_NE(ctx.spare_row_buffer, nullptr);
    EXPECT_EQ(refs_of(pp.image), 2);
    EXPECT_EQ(refs_of(pp.scratch), 2);
    ASSERT_TRUE(
        blur_context_setup(&ctx, acquire_database_ref(pp.saved), picture_database{}, Rect{0, 0, 5, 5}));
    EXPECT_EQ(refs_of(pp.image), 1);
    EXPECT_EQ(refs_of(pp.scratch), 1);
    EXPECT_EQ(refs_of(pp.saved), 2);
    blur_context_free(&ctx);
    blur_context_free(&ctx);
    EXPECT_EQ(ctx.row_buffer, nullptr);
    EXPECT_EQ(refs_of(pp.saved), 1);
}

} // namespace float_blur_test
