// The variant swap: another variant acts as the current one and the user's own comes back afterwards,
// with edits made while swapped landing in the target.
#include <gtest/gtest.h>

#include "Brushes/brush_build.h"
#include "Brushes/brush_variant.h"
#include "Brushes/variant_apply.h"
#include "Brushes/variant_swap.h"
#include "support/saved_globals.h"

namespace {

// Checks the exchange of current_variant with a target variant held by pointer.
// variant_swap_set_target names the target, begin keeps the user's variant in parked and copies
// the target into current_variant, and end writes current_variant back to the target and restores
// the parked one. A new target on an active swap saves the old target and brings in the new one in
// a single call. The user's variant has radius 10 and separate targets have other radii, so the
// radius tells which variant is where.
BrushVariant named(int16_t version, float radius) {
    BrushVariant v;
    v.version_number = version;
    v.radius = radius;
    v.dab_type = dab_circular;
    v.profile = profile_linear;
    v.thinness = 1.0f;
    return v;
}

class VariantSwapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        current_variant = named(1, 10.0f); // the user's own variant
        variant_swap_init(&swap_);
    }
    // As a member this is initialised before SetUp runs, so it holds the globals as they were
    // before the test's own variant was put in.
    saved_globals kept_{current_variant, built_variant};
    VariantSwap swap_;
};

TEST_F(VariantSwapTest, BeginAndEndExchangeTheVariants) {
    BrushVariant tool = named(2, 40.0f);
    // False means that no exchange took place, not that the target was refused: the begin below
    // uses it.
    EXPECT_FALSE(variant_swap_set_target(&swap_, &tool)); // inactive: nothing to end or begin
    ASSERT_NE(swap_.parked, nullptr);
    EXPECT_FALSE(swap_.active);

    ASSERT_TRUE(variant_swap_begin(&swap_));
    EXPECT_TRUE(swap_.active);
    EXPECT_EQ(current_variant.radius, 40.0f);
    EXPECT_EQ(swap_.parked->radius, 10.0f);

    current_variant.radius = 55.0f; // an edit while swapped
    ASSERT_TRUE(variant_swap_end(&swap_));
    EXPECT_FALSE(swap_.active);
    EXPECT_EQ(tool.radius, 55.0f);
    EXPECT_EQ(current_variant.radius, 10.0f);
}

TEST_F(VariantSwapTest, WhereEachVariantLives) {
    BrushVariant tool = named(2, 40.0f);
    EXPECT_EQ(variant_swap_home(&swap_), &current_variant);
    EXPECT_EQ(variant_swap_target(&swap_), nullptr);
    EXPECT_EQ(variant_swap_target_or_current(&swap_), &current_variant);

    variant_swap_set_target(&swap_, &tool);
    EXPECT_EQ(variant_swap_home(&swap_), &current_variant);
    EXPECT_EQ(variant_swap_target(&swap_), &tool);
    EXPECT_EQ(variant_swap_target_or_current(&swap_), &tool);

    variant_swap_begin(&swap_);
    EXPECT_EQ(variant_swap_home(&swap_), swap_.parked);
    // While the swap is active, the live copy of the target is current_variant. An edit reaches
    // tool only at the end, so a pointer to tool would give old values here.
    EXPECT_EQ(variant_swap_target(&swap_), &current_variant);
    EXPECT_EQ(variant_swap_target_or_current(&swap_), &current_variant);
    variant_swap_end(&swap_);
}

TEST_F(VariantSwapTest, CallsThatHaveNothingToDoChangeNothing) {
    EXPECT_FALSE(variant_swap_begin(&swap_)); // no target
    EXPECT_FALSE(swap_.active);
    EXPECT_FALSE(variant_swap_end(&swap_)); // not active
    EXPECT_EQ(current_variant.radius, 10.0f);

    BrushVariant tool = named(2, 40.0f);
    variant_swap_set_target(&swap_, &tool);
    ASSERT_TRUE(variant_swap_begin(&swap_));
    // 41 differs from both other radii, so a repeated copy would show as 40 here and a repeated
    // parking as 41 in parked.
    current_variant.radius = 41.0f;
    EXPECT_FALSE(variant_swap_begin(&swap_)); // a second begin neither parks nor copies again
    EXPECT_EQ(current_variant.radius, 41.0f);
    EXPECT_EQ(swap_.parked->radius, 10.0f);
    variant_swap_end(&swap_);
    EXPECT_EQ(current_variant.radius, 10.0f);
}

TEST_F(VariantSwapTest, NewTargetOnAnActiveSwapSavesTheOldTargetFirst) {
    BrushVariant first = named(2, 40.0f), second = named(3, 70.0f);
    variant_swap_set_target(&swap_, &first);
    variant_swap_begin(&swap_);
    current_variant.radius = 45.0f;
    dab_cursor_valid = 1;

    // 45 has to reach first before 70 comes in, and the user's 10 has to stay parked; if the 45
    // were parked instead, it would come back at the end.
    EXPECT_TRUE(variant_swap_set_target(&swap_, &second));
    EXPECT_EQ(dab_cursor_valid, 0);
    EXPECT_EQ(first.radius, 45.0f);
    EXPECT_TRUE(swap_.active);
    EXPECT_EQ(current_variant.radius, 70.0f);
    EXPECT_EQ(swap_.parked->radius, 10.0f); // still the user's own

    variant_swap_end(&swap_);
    EXPECT_EQ(current_variant.radius, 10.0f);
}

TEST_F(VariantSwapTest, TargetThatIsTheCurrentVariantOnlyToggles) {
    // Target and current variant share one storage here, so there is no second place where an edit
    // made while active could be kept.
    variant_swap_set_target(&swap_, &current_variant);
    ASSERT_TRUE(variant_swap_begin(&swap_));
    EXPECT_TRUE(swap_.active);
    EXPECT_EQ(swap_.parked->radius, 10.0f);
    current_variant.radius = 12.0f;
    ASSERT_TRUE(variant_swap_end(&swap_));
    EXPECT_FALSE(swap_.active);
    // Parked went back in: the edit made while "swapped" to itself does not survive.
    EXPECT_EQ(current_variant.radius, 10.0f);
}

TEST_F(VariantSwapTest, EndAndClearForgetsTheTarget) {
    BrushVariant tool = named(2, 40.0f);
    variant_swap_set_target(&swap_, &tool);
    variant_swap_begin(&swap_);
    dab_cursor_valid = 1;
    EXPECT_TRUE(variant_swap_end_and_clear(&swap_));
    EXPECT_EQ(swap_.target, nullptr);
    EXPECT_EQ(dab_cursor_valid, 0);
    EXPECT_EQ(current_variant.radius, 10.0f);
    EXPECT_FALSE(variant_swap_begin(&swap_));
}

TEST_F(VariantSwapTest, ApplyingAnEmptyVariantChangesNothing) {
    current_variant = BrushVariant(); // version 0
    built_variant = named(1, 10.0f);
    // Radius and dab type are filled in, yet version 0 is enough for the variant to count as
    // empty.
    current_variant.radius = 10.0f;
    current_variant.dab_type = dab_circular;
    EXPECT_EQ(apply_current_variant(true), 0);
    EXPECT_EQ(built_variant.dab_type, dab_circular);
}

TEST_F(VariantSwapTest, ApplyingAVariantMarksItsDabForBuilding) {
    // Both variants are equal, so the build that is due after applying comes from the call itself
    // and not from a difference.
    built_variant = current_variant;
    EXPECT_FALSE(brush_needs_build());
    apply_current_variant(false);
    EXPECT_TRUE(brush_needs_build());
}

TEST(PreviewVariantSwap, MadeOnFirstUseAndFreed) {
    VariantSwap* swap = get_preview_variant_swap();
    ASSERT_NE(swap, nullptr);
    EXPECT_EQ(get_preview_variant_swap(), swap);
    free_preview_variant_swap();
    EXPECT_EQ(preview_variant_swap, nullptr);
}

} // namespace
