// The hand-off to the brush engine: every context slot names a program global and every callback is a
// real function, the records stay put across calls, and the paper grain and dab-build services the
// engine leans on behave.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "Brushes/brush_build.h"
#include "Brushes/brush_variant.h"
#include "Brushes/clone_state.h"
#include "Brushes/engine_handoff.h"
#include "Color/current_colors.h"
#include "Controls/element_ids.h"
#include "Libraries/paper_grain.h"
#include "Platform/Daubery/engine_records.h"
#include "Strokes/stroke_target.h"
#include "support/recording_widget.h"
#include "support/saved_globals.h"

namespace {

// Checks the two records handed to the engine, then the services behind them. The context holds
// addresses of program globals, so the tests compare pointers and look through a slot to see a
// change arrive. The dab tests set current_variant against built_variant, the state of the last
// build, and engine_variant, the copy the engine reads. build_engine_context() comes first in the
// tests that use the records or the grain, since it fills them and hands the variant over.
TEST(EngineHandoff, EverySlotAndCallbackIsFilled) {
    build_engine_context();
    const GessaryGlobalContext& context = handed_off_context();
    for (int i = 0; i < engine_context_slots; ++i)
        EXPECT_NE(context.slot[i], nullptr) << "context slot " << i;

    // The callbacks have different types, so the record is copied into plain integers to be
    // walked. The static_assert ties 72 to the record's size: a callback added there stops the
    // compile until the count here follows.
    uintptr_t callbacks[72];
    static_assert(sizeof(callbacks) == sizeof(GessaryGlobalFunctions));
    std::memcpy(callbacks, &handed_off_functions(), sizeof(callbacks));
    for (int i = 0; i < 72; ++i)
        EXPECT_NE(callbacks[i], 0u) << "callback " << i;
}

TEST(EngineHandoff, RecordsStayPutAcrossCalls) {
    build_engine_context();
    const GessaryGlobalContext* context = &handed_off_context();
    // A copy by value, because the second build writes to the same record. The address must stay
    // the same too, so that a pointer taken earlier remains good.
    GessaryGlobalContext first = *context;
    build_engine_context();
    EXPECT_EQ(context, &handed_off_context());
    EXPECT_EQ(0, std::memcmp(&first, context, sizeof(first)));
}

TEST(EngineHandoff, SlotsNameTheGlobalsTheEngineReadsInPlace) {
    build_engine_context();
    const GessaryGlobalContext& c = handed_off_context();
    // This slot names engine_variant, not current_variant, so edits to the current variant don't
    // show through it until they are handed over.
    EXPECT_EQ(c.slot[ctx_current_variant], &engine_variant);
    EXPECT_EQ(c.slot[ctx_built_variant], &built_variant);
    EXPECT_EQ(c.slot[ctx_main_color], &engine_color_state.current_color);
    EXPECT_EQ(c.slot[ctx_additional_color], &engine_color_state.background_color);
    EXPECT_EQ(c.slot[ctx_clone_source_picture], &clone_source);
    EXPECT_EQ(c.slot[ctx_grain_bytes], &current_paper_grain.buffer);

    // A colour set through the colour code is what the engine sees through its slot.
    const uint32_t saved_main = primary_color(), saved_additional = secondary_color();
    // The colours are global state, so they are put back below. The check between is an EXPECT,
    // which lets the restoring line run even when it fails.
    set_primary_and_secondary_colors(0x123456, 0xABCDEF);
    EXPECT_EQ(*static_cast<uint32_t*>(c.slot[ctx_main_color]), 0x123456u);
    set_primary_and_secondary_colors(saved_main, saved_additional);

    // Distinct globals for distinct slots: the picture painted on and the target record differ when a
    // masked rendition receives the paint.
    EXPECT_EQ(c.slot[ctx_stroke_picture], &stroke_driver.target);
    EXPECT_EQ(c.slot[ctx_stroke_target], &stroke_target_record);
    EXPECT_EQ(c.slot[ctx_undo_saving], &stroke_driver.undo_open);
    // insert() reports false for an address already in the set, so two slots naming one global
    // fail at the later slot.
    std::set<void*> seen;
    for (int i = 0; i < engine_context_slots; ++i)
        EXPECT_TRUE(seen.insert(c.slot[i]).second) << "slot " << i;
}

TEST(PaperGrain, DefaultPaperTilesOverThePicture) {
    build_engine_context();
    const paper_grain& p = current_paper_grain;
    ASSERT_NE(p.buffer, nullptr);
    ASSERT_GT(p.width, 0);
    ASSERT_GT(p.height, 0);

    // The request starts at row 3, column -5, left of the paper's edge, so wrapping of negative
    // columns is covered.
    uint8_t row[400];
    get_grain_row(3, -5, 400, row);
    uint8_t low = 255, high = 0;
    for (int i = 0; i < 400; ++i) {
        // In C++ the remainder keeps the sign of the dividend, hence the added width. For a paper
        // 100 wide, i = 0 gives -5, then 95; i = 5 gives column 0.
        const int column = ((i - 5) % p.width + p.width) % p.width;
        // Rows lie stride bytes apart, which need not equal the width. ASSERT stops at the first
        // wrong byte.
        ASSERT_EQ(row[i], reinterpret_cast<uint8_t*>(*p.buffer)[3 * p.stride + column]) << i;
        low = std::min(low, row[i]);
        high = std::max(high, row[i]);
    }
    EXPECT_GT(high - low, 64) << "a paper needs tooth for grainy methods";

    uint8_t wrapped[8], plain[8];
    // One height further down and two widths to the right is the same spot on the paper: at 100 by
    // 100, row 103, column 207 reads as row 3, column 7.
    get_grain_row(int16_t(3 + p.height), int16_t(7 + 2 * p.width), 8, wrapped);
    get_grain_row(3, 7, 8, plain);
    EXPECT_EQ(0, std::memcmp(wrapped, plain, 8));
}

// Starts every test with the current and the built variant equal, so a build is needed only
// through what the test itself changes.
class DabBuildTest : public ::testing::Test {
  protected:
    void SetUp() override {
        current_variant = BrushVariant();
        current_variant.version_number = 1;
        current_variant.dab_type = dab_circular;
        current_variant.radius = 10.0f;
        current_variant.thinness = 1.0f;
        current_variant.profile = profile_linear;
        current_variant.opacity = 1.0f;
        current_variant.pen_type = pen_opacity;
        built_variant = current_variant;
        auto_build_brush = 0;
        // Comes last because it hands current_variant to the engine; earlier, the engine would
        // hold the variant from before this baseline.
        build_engine_context();
    }
    // Members are made before SetUp() runs, so the values kept are those from before the baseline
    // is written.
    saved_globals kept_{current_variant, built_variant, auto_build_brush};
};

TEST_F(DabBuildTest, WhichChangesNeedABuild) {
    EXPECT_FALSE(brush_needs_build());
    const struct {
        const char* what;
        void (*change)(BrushVariant&);
        bool needs;
    } cases[] = {
        {"size", [](BrushVariant& v) { v.radius = 11.0f; }, true},
        {"squeeze", [](BrushVariant& v) { v.thinness = 0.5f; }, true},
        {"angle range", [](BrushVariant& v) { v.delta_angle = 0.1f; }, true},
        {"profile", [](BrushVariant& v) { v.profile = profile_cusp; }, true},
        {"dab type", [](BrushVariant& v) { v.dab_type = dab_static_bristle; }, true},
        {"scale size", [](BrushVariant& v) { v.scale_size = 2.0f; }, true},
        {"opacity", [](BrushVariant& v) { v.opacity = 0.5f; }, false},
        {"method", [](BrushVariant& v) { v.pen_type = pen_subtractive; }, false},
        {"media dab", [](BrushVariant& v) { v.dab_type = dab_camel_hair; }, false},
        {"image hose",
         [](BrushVariant& v) {
             // The radius alone would ask for a build, as the size case shows; with this stroke
             // type it must not.
             v.stroke_type = stroke_image_hose;
             v.radius = 30.0f;
         },
         false},
    };
    for (const auto& c : cases) {
        // Kept per case so that changes don't add up: a radius left at 11 would make the opacity
        // case need a build.
        const saved_globals kept{current_variant};
        c.change(current_variant);
        EXPECT_EQ(brush_needs_build(), c.needs) << c.what;
    }
}

// build_brush_if_needed() returns 0 both when it puts the build off and when it builds, so the
// result alone doesn't tell them apart; brush_needs_build() and the control's state do.
TEST_F(DabBuildTest, AnAngleRangeWaitsForTheBuildControl) {
    element_listener build_control(kElementBuiltBrush);
    current_variant.delta_angle = 0.5f;
    ASSERT_TRUE(brush_needs_build());
    EXPECT_EQ(build_brush_if_needed(), 0);
    EXPECT_TRUE(brush_needs_build());
    EXPECT_TRUE(build_control.heard().enabled);

    auto_build_brush = 1;
    EXPECT_EQ(build_brush_if_needed(), 0);
    EXPECT_FALSE(brush_needs_build());
    EXPECT_FALSE(build_control.heard().enabled);
}

// auto_build_brush is still 0 here, yet the build runs: a size change without an angle range
// doesn't wait for the control.
TEST_F(DabBuildTest, ACheapBuildRunsAtOnce) {
    current_variant.radius = 24.0f;
    ASSERT_TRUE(brush_needs_build());
    EXPECT_EQ(build_brush_if_needed(), 0);
    EXPECT_FALSE(brush_needs_build());
    EXPECT_EQ(built_variant.radius, 24.0f);
}

// The engine reads the copy handed to it: a variant a control is changing reaches it at the next hand-over
// (here the build), whole, never field by field.
TEST_F(DabBuildTest, TheEngineReadsTheVariantHandedToIt) {
    // The fixture doesn't keep engine_variant, so this test does.
    const saved_globals kept{engine_variant};
    const auto* engine = static_cast<const BrushVariant*>(handed_off_context().slot[ctx_current_variant]);
    ASSERT_EQ(engine, &engine_variant);
    EXPECT_EQ(engine->radius, 10.0f) << "the context's making handed the variant over";
    current_variant.radius = 24.0f;
    current_variant.thinness = 0.5f;
    EXPECT_EQ(engine->radius, 10.0f) << "a change under way is not the engine's yet";
    EXPECT_EQ(engine->thinness, 1.0f);
    ASSERT_EQ(build_brush_if_needed(), 0);
    EXPECT_EQ(engine->radius, 24.0f);
    EXPECT_EQ(engine->thinness, 0.5f);
    EXPECT_EQ(built_variant.radius, 24.0f);
}

TEST(CloneState, PointsForEachCloneType) {
    // The index is the clone type: type 6 takes 3 points, types 7 and 8 take 4. A type below the
    // range gives 0.
    const int16_t expected[] = {0, 1, 2, 2, 2, 2, 3, 4, 4, 0};
    for (int32_t t = 0; t < 10; ++t)
        EXPECT_EQ(clone_points_for_type(t), expected[t]) << t;
    EXPECT_EQ(clone_points_for_type(-1), 0);
}

} // namespace
