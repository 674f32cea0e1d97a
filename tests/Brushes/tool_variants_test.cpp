// The rubber stamp's and the eraser's own variants over the shipped library: the names their switches
// choose, a variant loaded on entering the tool and kept as a user copy on leaving it while the user's
// own variant stays current, and restoring the shipped settings by removing only the user copy.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "AppShell/current_document.h"
#include "Brushes/tool_variants.h"
#include "Strokes/stroke_input.h"
#include "shipped_library.h"

namespace fs = std::filesystem;

namespace {

std::string text_of(const uint8_t* p) {
    return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

class ToolVariants : public shipped_library_test {
  protected:
    void SetUp() override {
        shipped_library_test::SetUp();
        tool_ = current_tool_kind;
        current_tool_kind = 1;
    }
    void TearDown() override {
        variant_swap_end_and_clear(stroke_variant_swap());
        set_eraser_mode(0);
        set_rubber_stamp_mode(0);
        current_tool_kind = tool_;
        shipped_library_test::TearDown();
    }
    int16_t tool_ = 0;
};

TEST_F(ToolVariants, TheSwitchesChooseTheVariantNames) {
    uint8_t category[256] = {}, variant[256] = {};
    eraser_names(category, variant);
    EXPECT_EQ(text_of(category), "Erasers");
    EXPECT_EQ(text_of(variant), "Eraser");
    // Another tool is current: only the switch changes.
    set_eraser_mode(1);
    EXPECT_EQ(eraser_mode(), 1);
    eraser_names(category, variant);
    EXPECT_EQ(text_of(variant), "Soft Eraser");
    set_rubber_stamp_mode(1);
    rubber_stamp_names(category, variant);
    EXPECT_EQ(text_of(category), "Cloners");
    EXPECT_EQ(text_of(variant), "Rubber Stamp");
    set_rubber_stamp_mode(0);
    rubber_stamp_names(category, variant);
    EXPECT_EQ(text_of(variant), "Soft Cloner");
}

TEST_F(ToolVariants, EnteringTheToolLoadsItsVariantAndLeavingKeepsItAsAUserCopy) {
    const std::string own = text_of(brush_library_state.variant_name);
    tool_variants_on_tool_change(1, 11);
    current_tool_kind = 11;
    VariantSwap* swap = stroke_variant_swap();
    ASSERT_NE(variant_swap_target(swap), nullptr);
    EXPECT_EQ(text_of(variant_swap_target(swap)->variant_name), "Eraser");
    EXPECT_EQ(text_of(brush_library_state.variant_name), own) << "the user's own variant stays current";
    variant_swap_target(swap)->radius = 33.0f;
    tool_variants_on_tool_change(11, 1);
    current_tool_kind = 1;
    const std::string copy = user_library() + "Erasers/c_Eraser.xml";
    EXPECT_TRUE(fs::is_regular_file(copy));
    EXPECT_EQ(variant_swap_target(swap), nullptr);
    // Back in the eraser its changed size is there; restoring removes only the user copy.
    current_tool_kind = 11;
    tool_variants_on_tool_change(1, 11);
    ASSERT_NE(variant_swap_target(swap), nullptr);
    EXPECT_FLOAT_EQ(variant_swap_target(swap)->radius, 33.0f);
    EXPECT_TRUE(restore_default_eraser_variant());
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_TRUE(fs::is_regular_file(program_library() + "Erasers/Eraser.xml"));
    ASSERT_NE(variant_swap_target(swap), nullptr);
    EXPECT_NE(variant_swap_target(swap)->radius, 33.0f) << "the shipped settings again";
    EXPECT_FALSE(restore_default_eraser_variant()) << "nothing left to restore";
}

TEST_F(ToolVariants, TheEraserModifierSwitchesToItsAlternateVariantWhileHeld) {
    current_tool_kind = 11;
    tool_variants_on_tool_change(1, 11);
    VariantSwap* swap = stroke_variant_swap();
    ASSERT_NE(variant_swap_target(swap), nullptr);
    EXPECT_EQ(text_of(variant_swap_target(swap)->variant_name), "Eraser");
    set_eraser_alternate(1);
    ASSERT_NE(variant_swap_target(swap), nullptr);
    EXPECT_EQ(text_of(variant_swap_target(swap)->variant_name), "Soft Eraser");
    // With the mode switch set as well, exactly one is no longer set.
    set_eraser_mode(1);
    EXPECT_EQ(text_of(variant_swap_target(swap)->variant_name), "Soft Eraser")
        << "the mode clears the alternate";
    set_eraser_alternate(1);
    EXPECT_EQ(text_of(variant_swap_target(swap)->variant_name), "Eraser");
    // Another tool: the alternate switch is left alone.
    current_tool_kind = 1;
    set_eraser_alternate(0);
    current_tool_kind = 11;
    set_eraser_alternate(1);
    EXPECT_EQ(text_of(variant_swap_target(swap)->variant_name), "Eraser");
}

} // namespace
