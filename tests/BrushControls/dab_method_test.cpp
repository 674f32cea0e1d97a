// The brush controls and the engine's dab method objects: the engine fills the two pointers it is handed,
// choosing a dab type gives the dab object that kind's method and the current colour, and a control's
// change notice reaches the method's next dab without the brush being built again.
#include <gtest/gtest.h>

#include "BrushControls/brush_controls_state.h"
#include "BrushControls/dab_method.h"
#include "Brushes/brush_build.h"
#include "Brushes/brush_variant.h"
#include "Brushes/engine_handoff.h"
#include "Color/engine_color_state.h"
#include "Platform/Daubery/brush_dab.h"
#include "Platform/Daubery/dab_method_objects.h"
#include "Platform/Daubery/daubery.h"
#include "support/engine_test_setup.h"
#include "support/saved_globals.h"

namespace {

class DabMethodControls : public ::testing::Test {
  protected:
    void SetUp() override {
        static bool started = false;
        if (!started) {
            ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("dab-method-controls"));
            started = true;
        }
        build_engine_context();
        kept_.keep(current_variant, engine_color_state.current_color);
    }
    void TearDown() override { dispose_brush(); }
    // A bristled brush of the given type, built as the program builds it.
    static void bristled(int32_t dab_type) {
        current_variant = BrushVariant();
        current_variant.version_number = 1;
        current_variant.dab_type = dab_type;
        current_variant.pen_type = pen_opacity;
        current_variant.radius = 10.0f;
        current_variant.feature_size = 2.0f;
        current_variant.opacity = 1.0f;
        hand_variant_to_engine();
        ASSERT_EQ(build_brush(current_brush_dab(), true), 0);
    }
    saved_globals kept_;
};

TEST_F(DabMethodControls, TheEngineFillsThePointersItIsHanded) {
    EXPECT_EQ(brush_controls_dab, current_brush_dab());
    EXPECT_EQ(brush_controls_dab_methods, dab_method_table());
}

TEST_F(DabMethodControls, ChoosingADabTypeGivesTheDabObjectItsMethodAndTheColour) {
    struct Row {
        int32_t dab_type;
        bool own_method; // false: the dab object keeps the method it had
        bool colour;     // the colour is handed over
    };
    const Row rows[] = {{dab_circular, false, false},
                        {dab_captured, false, false},
                        {dab_camel_hair, true, true},
                        {dab_palette_knife, true, true},
                        {dab_rendered, true, true},
                        {dab_liquid_ink_airbrush, true, true},
                        {dab_water_color_flat, true, true},
                        {dab_digital_oil_tool, true, true},
                        {24, false, true},
                        {100, false, true}};
    DabMethodObject* const before = dab_method_for(dab_flat);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.dab_type);
        brush_controls_dab->method = before;
        brush_controls_dab->colour = 0;
        current_variant = BrushVariant();
        current_variant.dab_type = r.dab_type;
        engine_color_state.current_color = 0x00123456;
        select_dab_method();
        EXPECT_EQ(brush_controls_dab->method, r.own_method ? dab_method_for(r.dab_type) : before);
        EXPECT_EQ(brush_controls_dab->colour, r.colour ? 0x00123456u : 0u);
        if (r.own_method) {
            EXPECT_EQ(brush_controls_dab->method->settings().dab_type, r.dab_type);
        }
    }
}

TEST_F(DabMethodControls, TheNoticeTakesTheChangedSettingWithoutABuild) {
    ASSERT_NO_FATAL_FAILURE(bristled(dab_camel_hair));
    select_dab_method();
    DabMethodObject* method = brush_controls_dab->method;
    ASSERT_EQ(method, dab_method_for(dab_camel_hair));
    const std::vector<float> bristles = current_brush_dab()->bristles;
    current_variant.feature_size = 5.0f;
    EXPECT_EQ(method->settings().feature_size, 2.0f);
    notify_dab_change();
    EXPECT_EQ(method->settings().feature_size, 5.0f);
    EXPECT_NE(current_brush_dab()->bristles, bristles);
    // The engine's variant followed, but the built variant is the last full build's.
    EXPECT_EQ(engine_variant.feature_size, 5.0f);
    EXPECT_EQ(built_variant.feature_size, 2.0f);
}

TEST_F(DabMethodControls, AComputedDabHasNothingToTell) {
    ASSERT_NO_FATAL_FAILURE(bristled(dab_static_bristle));
    EXPECT_EQ(brush_controls_dab->method, nullptr);
    const std::vector<float> bristles = current_brush_dab()->bristles;
    current_variant.feature_size = 5.0f;
    notify_dab_change();
    select_dab_method();
    EXPECT_EQ(brush_controls_dab->method, nullptr);
    EXPECT_EQ(current_brush_dab()->bristles, bristles);
}

} // namespace
