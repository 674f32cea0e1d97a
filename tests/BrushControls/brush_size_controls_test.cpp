/*
 * A size passes through these functions as a 16.16 radius or as the 16.16 natural logarithm of
 * one, and ends up in a variant's radius and in globals such as shown_size. The second argument
 * chooses the variant: 0 edits the home variant, a modifier edits the swap's target. The fixture
 * prepares two variants of different size and the swap, while each test sets or leaves out the
 * target itself. The last test pins the limits of fixed_exp and fixed_log, the conversions the
 * expected values are built on.
 */
#include "BrushControls/brush_size_opacity.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Base/fixed_exp_log.h"
#include "BrushControls/brush_setting_commands.h"
#include "Brushes/brush_variant.h"
#include "Brushes/variant_swap.h"
#include "support/saved_globals.h"

namespace {

// The brush controls' swap with the eraser's own variant as its target, swapped in or not.
class BrushSizeSwap : public ::testing::Test {
  protected:
    void SetUp() override {
        current_variant.radius = 12.0f;
        eraser_ = current_variant;
        eraser_.radius = 30.0f;
        swap_ = get_preview_variant_swap();
        ASSERT_NE(swap_, nullptr);
        shown_size = fixed_log(int32_t(12.0 * 65536));
        target_shown_size = fixed_log(int32_t(30.0 * 65536));
    }
    void TearDown() override {
        // The swap is ended before it is freed, while eraser_, its target, still exists. The two
        // shown sizes are not handed to kept_, so they are reset by hand.
        variant_swap_end_and_clear(swap_);
        free_preview_variant_swap();
        shown_size = target_shown_size = 0;
    }
    saved_globals kept_{current_variant};
    BrushVariant eraser_{};
    VariantSwap* swap_ = nullptr;
};

TEST_F(BrushSizeSwap, AChangeWithoutAModifierEditsOnlyTheHomeVariantAndOneWithAModifierOnlyTheErasers) {
    for (const bool swapped_in : {false, true}) {
        SCOPED_TRACE(swapped_in);
        // The first pass leaves the sizes at 20 and 7, so the second has to start from fresh
        // values.
        current_variant.radius = 12.0f;
        eraser_.radius = 30.0f;
        shown_size = fixed_log(int32_t(12.0 * 65536));
        target_shown_size = fixed_log(int32_t(30.0 * 65536));
        variant_swap_set_target(swap_, &eraser_);
        if (swapped_in) {
            ASSERT_TRUE(variant_swap_begin(swap_));
        }
        // Asked for after the swap has begun, because beginning it changes which variant lies in
        // current_variant.
        BrushVariant* home = variant_swap_home(swap_);
        BrushVariant* eraser = variant_swap_target(swap_);
        ASSERT_NE(home, eraser);
        EXPECT_EQ(eraser == &current_variant, swapped_in) << "the eraser's variant paints while swapped in";

        set_brush_size(int32_t(20.0 * 65536), 0);
        EXPECT_NEAR(home->radius, 20.0f, 0.001f);
        EXPECT_NEAR(eraser->radius, 30.0f, 0.001f) << "the eraser keeps its size";
        // Compared with the logarithm of the stored radius, not of 20, since the trip through the
        // logarithm can move the radius slightly.
        EXPECT_EQ(shown_size, fixed_log(int32_t(std::lround(home->radius * 65536.0))))
            << "from the home radius";

        // The slider released with a modifier held goes to the eraser.
        set_size_shown(fixed_log(int32_t(5.0 * 65536)), 1);
        EXPECT_NEAR(eraser->radius, 5.0f, 0.001f);
        EXPECT_NEAR(home->radius, 20.0f, 0.001f) << "the home size stays";
        set_brush_size(int32_t(7.0 * 65536), 1);
        EXPECT_NEAR(eraser->radius, 7.0f, 0.001f);
        EXPECT_NEAR(home->radius, 20.0f, 0.001f);

        if (swapped_in) {
            // Ending the swap moves the variants back, so the checks below read current_variant
            // and eraser_ directly, not the two pointers.
            ASSERT_TRUE(variant_swap_end(swap_));
            EXPECT_NEAR(current_variant.radius, 20.0f, 0.001f) << "the user's own size comes back";
            EXPECT_NEAR(eraser_.radius, 7.0f, 0.001f);
        }
        variant_swap_end_and_clear(swap_);
    }
}

TEST_F(BrushSizeSwap, TheSizeGoesThroughItsShownLogarithm) {
    // 655360 is a radius of 10, and ln 10 * 65536 rounds down to 150902. Turning that back gives
    // 655358, two units short, and this is the radius stored.
    set_brush_size(655360, 0);
    EXPECT_EQ(shown_size, 150902);
    EXPECT_EQ(displayed_brush_size_log(), 150902);
    EXPECT_FLOAT_EQ(current_variant.radius, float(655358 / 65536.0));
    // Without a target a modifier writes nowhere, and the home size is shown again.
    set_size_shown(0, 1);
    EXPECT_EQ(shown_size, 150902);
    EXPECT_FLOAT_EQ(current_variant.radius, float(655358 / 65536.0));
    set_brush_size(655360, 1);
    EXPECT_FLOAT_EQ(current_variant.radius, float(655358 / 65536.0));
}

// The size range in logarithmic form: a radius of 10 whose smallest radius is a quarter of it.
TEST_F(BrushSizeSwap, TheSizeRangeGivesTheRadiusAndItsSmallestFraction) {
    variant_swap_set_target(swap_, nullptr);
    // 45426 is ln 2 in 16.16. The largest size is centre plus half-range, 150902 or ln 10; the
    // smallest is 105476 - 45426 = 60050, a radius of about 2.5.
    size_half_range = 45426;
    set_size_center(105476);
    EXPECT_NEAR(current_variant.radius, 10.0f, 0.001f);
    EXPECT_EQ(int32_t(current_variant.min_radius_fraction * 65536.0f + 0.5f), 16384);
    EXPECT_EQ(shown_size, 105476 + 45426);

    set_min_radius_fraction(16384);
    EXPECT_EQ(size_half_range, 45425) << "-(-90851) / 2, truncated";
    EXPECT_EQ(size_center, 105476) << "the centre stays";
    EXPECT_FLOAT_EQ(current_variant.min_radius_fraction, 0.25f);
    // Zero has no finite logarithm, so half the shown size is expected in its place.
    set_min_radius_fraction(0);
    EXPECT_EQ(size_half_range, shown_size / 2);
    // A fraction below zero has the most negative logarithm; the half-range stays a positive number.
    set_min_radius_fraction(-1);
    EXPECT_GT(size_half_range, 0);

    set_size_half_range(45426);
    // The smallest size lies two half-ranges below the largest, so their ratio is the exponential
    // of -2 * 45426, about a quarter.
    EXPECT_EQ(shown_min_radius_fraction, fixed_exp(-2 * 45426));
    EXPECT_NEAR(current_variant.radius, 10.0f, 0.001f);

    // 98304 is 1.5 * 65536.
    set_size_step(98304);
    EXPECT_FLOAT_EQ(current_variant.radius_log, 1.5f) << "the size step, not the size";
    EXPECT_NEAR(current_variant.radius, 10.0f, 0.001f);
}

TEST(FixedExpLog, SaturatesAndRounds) {
    struct row {
        int32_t value, exp, log;
    };
    // 681574 is about 10.4, whose exponential of nearly 32860 is past the 16.16 limit of 32768 and
    // saturates. Zero and negative values have no logarithm and give INT32_MIN.
    const row rows[] = {
        {0, 65536, INT32_MIN},
        {681574, INT32_MAX, 153473},
        {65536, 178145, 0},
        {-65536, 24109, INT32_MIN},
    };
    for (const row& r : rows) {
        EXPECT_EQ(fixed_exp(r.value), r.exp) << r.value;
        EXPECT_EQ(fixed_log(r.value), r.log) << r.value;
    }
}

} // namespace
