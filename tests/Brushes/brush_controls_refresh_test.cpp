// Bringing the brush controls up to date with the current variant: each control shows its setting and is
// enabled only where the setting means something for the kind of brush.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Brushes/brush_controls_refresh.h"
#include "Brushes/brush_method_menus.h"
#include "Brushes/brush_variant.h"
#include "Brushes/engine_handoff.h"
#include "Controls/element_ids.h"
#include "support/recording_widget.h"
#include "support/saved_globals.h"

namespace {

class ControlsRefresh : public ::testing::Test {
  protected:
    void SetUp() override {
        build_engine_context();
        kept_.keep(current_variant);
        current_variant = BrushVariant();
        current_variant.radius = 5.0f;
        current_variant.min_radius_fraction = 1.0f;
        current_variant.thinness = 1.0f;
        current_variant.opacity = 1.0f;
        current_variant.profile = 3;
        current_variant.pen_type = 1;
        for (uint8_t BrushVariant::*e : {&BrushVariant::radius_animator, &BrushVariant::angle_animator,
                                         &BrushVariant::opacity_animator, &BrushVariant::flow_animator})
            current_variant.*e = 1;
    }
    // Listens to each element while the refresh runs; whether each ended enabled.
    static std::vector<bool> enabled_after(const std::vector<int16_t>& ids) {
        std::vector<std::unique_ptr<element_listener>> listeners;
        for (int16_t id : ids)
            listeners.push_back(std::make_unique<element_listener>(id));
        refresh_brush_controls();
        std::vector<bool> out;
        for (const auto& l : listeners)
            out.push_back(l->heard().enabled);
        return out;
    }
    saved_globals kept_;
};

TEST_F(ControlsRefresh, ControlsAreEnabledByTheKindOfBrush) {
    // Digital oil controls (66), the artists' oils tip (412), angle (10), size step (82), the airbrush flow
    // (48), liquid ink smoothness (83), nozzle rank (252), the Build control (19).
    const std::vector<int16_t> ids = {66, 412, 10, 82, 48, 83, 252, 19};
    struct row {
        const char* what;
        int32_t dab_type;
        int16_t stroke_type;
        std::vector<bool> enabled;
    } rows[] = {
        {"a round computed dab",
         dab_circular,
         stroke_single,
         {false, false, true, true, false, false, false, false}},
        {"the oils tool",
         dab_digital_oil_tool,
         stroke_single,
         {true, true, false, false, false, false, false, false}},
        {"an airbrush", dab_airbrush, stroke_single, {false, false, false, false, true, false, false, false}},
        {"a liquid ink brush",
         dab_liquid_ink_flat,
         stroke_single,
         {false, false, false, false, false, true, false, false}},
        {"an image hose",
         dab_circular,
         stroke_image_hose,
         {false, false, true, false, false, false, true, false}},
    };
    for (const row& r : rows) {
        current_variant.dab_type = r.dab_type;
        current_variant.stroke_type = r.stroke_type;
        EXPECT_EQ(enabled_after(ids), r.enabled) << r.what;
    }
}

TEST_F(ControlsRefresh, ValuesAndStatesComeFromTheVariant) {
    current_variant.dab_type = dab_flat;
    current_variant.stroke_type = stroke_multi;
    current_variant.behavior_flags = behavior_size_invert | behavior_random_grain_lookup;
    current_variant.radius_animator = 4;
    current_variant.continuous_time_deposition = 1;
    element_listener dab_type(kElementDabType), stroke_type(kElementStrokeType),
        size_expression(kElementExpressionSize), size_invert(kElementExpressionSizeInvert),
        buildup(kElementContinuousTimeDeposition), grain_random(50), bristles(7);
    EXPECT_EQ(brush_controls_refreshing, 0);
    refresh_brush_controls();
    EXPECT_EQ(brush_controls_refreshing, 0) << "put back when done";
    EXPECT_EQ(dab_type.heard().value16, dab_flat);
    EXPECT_EQ(stroke_type.heard().value16, stroke_multi);
    EXPECT_EQ(size_expression.heard().value16, 3) << "a menu shows its expression less one";
    EXPECT_TRUE(size_invert.heard().on);
    EXPECT_TRUE(buildup.heard().on);
    EXPECT_TRUE(grain_random.heard().on);
    EXPECT_TRUE(bristles.heard().enabled) << "bristle count for multi-bristle strokes";
    // Direction sliders follow their expression only when it is the direction (3).
    current_variant.radius_animator = 3;
    EXPECT_EQ(enabled_after({40, 37}), (std::vector<bool>{true, false}));
}

// The impasto pop-ups show the variant's draw-to choice (colour 0, depth 1, both 2, whatever other bits
// the word holds) and its depth method less one.
TEST_F(ControlsRefresh, TheImpastoMenusShowTheVariantsChoices) {
    struct row {
        int16_t mask, method;
        int16_t draw_to_shown, method_shown;
    } rows[] = {
        {z_mask_draw_color, 1, 0, 0},
        {z_mask_draw_depth, 2, 1, 1},
        {z_mask_draw_color | z_mask_draw_depth, 3, 2, 2},
        {z_mask_draw_color | z_mask_draw_depth | z_mask_invert | z_mask_subtract, 2, 2, 1},
        {z_mask_draw_depth | z_mask_invert, 1, 1, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << "mask " << r.mask << " method " << r.method);
        current_variant.z_drawing_mask = r.mask;
        current_variant.z_drawing_type = r.method;
        element_listener draw_to(kElementImpastoDrawTo), depth_method(kElementImpastoDepthMethod);
        refresh_brush_controls();
        EXPECT_EQ(draw_to.heard().value16, r.draw_to_shown);
        EXPECT_EQ(depth_method.heard().value16, r.method_shown);
    }
}

// The method pop-ups follow the pen type of the variant the controls are brought up to date with.
TEST_F(ControlsRefresh, TheMethodMenusShowTheVariantsPenType) {
    for (int16_t pen_type : {int16_t(1), int16_t(9), int16_t(13), int16_t(22), int16_t(35)}) {
        SCOPED_TRACE(pen_type);
        int16_t category = 0, submethod = 0;
        method_of_pen_type(pen_type, &category, &submethod);
        ASSERT_NE(category, kNoMethodCategory);
        current_variant.pen_type = pen_type;
        element_listener method(kElementBrushMethod), sub(kElementBrushSubmethod);
        refresh_brush_controls();
        EXPECT_EQ(method.heard().value16, category);
        EXPECT_EQ(sub.heard().value16, submethod);
        EXPECT_EQ(current_variant.pen_type, pen_type);
    }
}

} // namespace
