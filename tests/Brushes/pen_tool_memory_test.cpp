// Pen tool memory over the shipped library: a pointer seen first takes its defaults, each pointer gets back
// the tool, colours and variant it left with, the same pointer coming back changes nothing, and pointers
// past the hundredth keep the settings in use.
#include <gtest/gtest.h>

#include <string>

#include "Base/current_document.h"
#include "Brushes/current_variant.h"
#include "Brushes/pen_variants.h"
#include "Color/current_colors.h"
#include "support/shipped_library.h"
#include "Platform/DAR32_14/dar_pstring.h"

namespace {

TQXTabletEventData arriving(int32_t pointer_type, int32_t identity) {
    return TQXTabletEventData{1, pointer_type, identity, 0, 0, 0};
}

// The records live as long as the program and are a hundred at most: each test starts without any.
class PenToolMemory : public shipped_library_test {
  protected:
    void SetUp() override {
        forget_pen_records_for_testing();
        shipped_library_test::SetUp();
        tool_ = current_tool_kind;
        primary_ = primary_color();
        secondary_ = secondary_color();
    }
    void TearDown() override {
        current_tool_kind = tool_;
        set_primary_and_secondary_colors(primary_, secondary_);
        shipped_library_test::TearDown();
    }
    int16_t tool_ = 0;
    uint32_t primary_ = 0, secondary_ = 0;
};

TEST_F(PenToolMemory, APointerSeenFirstTakesItsDefaultsAndTheTipGetsBackWhatItLeftWith) {
    const TQXTabletEventData tip = arriving(1, 1001), eraser = arriving(2, 1001);
    pen_proximity_changed(&tip);
    ASSERT_NE(current_pen_record(), nullptr);
    EXPECT_EQ(current_tool_kind, tool_kind_brush);
    EXPECT_EQ(pstring_text(brush_library_state.category_name), "Pens");
    EXPECT_EQ(pstring_text(brush_library_state.variant_name), "Round Pen");
    // The tip paints in red with another variant, then the eraser end arrives.
    set_primary_and_secondary_colors(0xFF0000, 0x00FF00);
    uint8_t category[256] = "\x07Pencils", variant[256] = "\x0dSketch Pencil";
    ASSERT_TRUE(load_variant_by_names(brush_library_state.library_name, category, variant, false));
    pen_proximity_changed(&eraser);
    EXPECT_EQ(current_tool_kind, tool_kind_eraser);
    set_primary_and_secondary_colors(0x0000FF, 0x000000);
    pen_proximity_changed(&tip);
    EXPECT_EQ(current_tool_kind, tool_kind_brush);
    EXPECT_EQ(primary_color(), 0xFF0000u);
    EXPECT_EQ(secondary_color(), 0x00FF00u);
    EXPECT_EQ(pstring_text(brush_library_state.category_name), "Pencils");
    EXPECT_EQ(pstring_text(brush_library_state.variant_name), "Sketch Pencil");
    // The eraser end kept its own colours.
    pen_proximity_changed(&eraser);
    EXPECT_EQ(primary_color(), 0x0000FFu);
}

TEST_F(PenToolMemory, TheSamePointerComingBackChangesNothing) {
    const TQXTabletEventData tip = arriving(1, 2002);
    pen_proximity_changed(&tip);
    const int32_t records = pen_record_count();
    set_primary_and_secondary_colors(0x123456, 0x654321);
    const TQXTabletEventData left{2, 1, 2002, 0, 0, 0};
    pen_proximity_changed(&left);
    pen_proximity_changed(&tip);
    EXPECT_EQ(primary_color(), 0x123456u);
    EXPECT_EQ(pen_record_count(), records);
}

TEST_F(PenToolMemory, PointersWithoutDefaultsAndPastTheHundredthKeepTheSettingsInUse) {
    const TQXTabletEventData mouse = arriving(3, 3003);
    pen_proximity_changed(&mouse);
    EXPECT_EQ(current_pen_record(), nullptr);
    for (int32_t id = 0; pen_record_count() < kMostPenRecords; ++id) {
        const TQXTabletEventData p = arriving(1, 4000 + id);
        pen_proximity_changed(&p);
    }
    set_primary_and_secondary_colors(0xABCDEF, 0x000001);
    const int32_t records = pen_record_count();
    const TQXTabletEventData another = arriving(1, 9999);
    pen_proximity_changed(&another);
    EXPECT_EQ(pen_record_count(), records);
    EXPECT_EQ(current_pen_record(), nullptr);
    EXPECT_EQ(primary_color(), 0xABCDEFu);
}

} // namespace
