// The wheel over a document and a menu's opening, as the window layer sends them: zoom steps held to
// 0.01 and 16.0, layer opacity by 1 % held to 0 and 100 % (a turn of notches one undo step), stepping
// through layers, the brush size a preview may show, and the menus of palettes.
#include <gtest/gtest.h>

#include <cmath>

#include "AppShell/menu_events.h"
#include "Base/current_document.h"
#include "DocumentWindows/document_window_open.h"
#include "Pictures/layer_creation.h"
#include "Pictures/layer_property_fields.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_high_level_events.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "support/program_scenario.h"
#include "support/undo_lists.h"

namespace {

TEST(WheelSteps, ZoomHeldToItsRange) {
    const struct {
        double from;
        int32_t delta;
        double to;
    } rows[] = {
        {1.0, 1, 10.0 / 9}, {1.0, -1, 0.9},   {15.0, 1, 16.0}, {16.0, 3, 16.0},
        {0.011, -1, 0.01},  {0.01, -5, 0.01}, {1.0, 0, 1.0},
    };
    for (const auto& r : rows) {
        const int32_t got = wheel_zoom(int32_t(std::lround(r.from * 65536)), r.delta);
        EXPECT_NEAR(got / 65536.0, r.to, 2.0 / 65536) << r.from << " by " << r.delta;
    }
}

TEST(WheelSteps, OpacityByOnePercentHeldToItsRange) {
    EXPECT_EQ(wheel_opacity(0x8000, 1), std::lround(0.51 * 65536));
    EXPECT_EQ(wheel_opacity(0x8000, -2), std::lround(0.48 * 65536));
    EXPECT_EQ(wheel_opacity(0x10000 - 100, 5), 0x10000);
    EXPECT_EQ(wheel_opacity(300, -3), 0);
}

TEST(WheelSteps, PreviewedBrushSizeStaysBetweenOneAnd749_9) {
    EXPECT_DOUBLE_EQ(wheel_brush_size(10.0, 5, 1.0), 15.0);
    EXPECT_DOUBLE_EQ(wheel_brush_size(10.0, 5, 0.5), 20.0) << "a step is one screen pixel";
    EXPECT_DOUBLE_EQ(wheel_brush_size(2.0, -10, 1.0), 1.0);
    EXPECT_DOUBLE_EQ(wheel_brush_size(745.0, 5, 1.0), 749.9);
    EXPECT_DOUBLE_EQ(wheel_brush_size(745.0, 4, 1.0), 749.0);
}

TEST(PaletteMenus, OnlyTheListedPalettesHaveOne) {
    EXPECT_EQ(menu_for_palette(20), nullptr);
    EXPECT_EQ(menu_for_palette(-1), nullptr);
}

// The wheel as the window layer sends it.
OSStatus send_wheel(uint32_t modifiers, int32_t delta) {
    const uint16_t axis = kWheelAxisVertical;
    const Point where{50, 50};
    const layer_event_parameter params[] = {
        {kEventParamKeyModifiers, typeModifiers, sizeof modifiers, &modifiers},
        {kEventParamMouseWheelAxis, typeWheelAxis, sizeof axis, &axis},
        {kEventParamMouseWheelDelta, typeLongInteger, sizeof delta, &delta},
        {kEventParamMouseLocation, typePoint, sizeof where, &where},
    };
    return send_layer_event(kEventClassMouse, kEventMouseWheelMoved, params, 4);
}

TEST(WheelScenario, DISABLED_OverADocument) {
    program_scenario::private_environment();
    ASSERT_TRUE(program_scenario::start_shell());
    EXPECT_EQ(send_wheel(0, 1), eventNotHandledErr) << "no document: the layer goes on by itself";
    ASSERT_TRUE(create_new_document(200, 100, 72.0, 1, 1, 1, 0xFFFFFF, 0));
    canvas* c = current_canvas;
    ASSERT_NE(c, nullptr);
    const int32_t zoom = c->zoom;
    EXPECT_EQ(send_wheel(0, 1), 0);
    EXPECT_NEAR(c->zoom, wheel_zoom(zoom, 1), 2) << "the zoom is kept as its logarithm";

    // Two layers: Shift steps down and up between them; Command changes the current one's opacity.
    picture* lower = create_layer_in_rect(c, 0, 0, 50, 50, false, true, 0);
    ASSERT_NE(lower, nullptr);
    picture* upper = create_layer_in_rect(c, 10, 10, 50, 50, false, true, 0);
    ASSERT_NE(upper, nullptr);
    ASSERT_EQ(c->current_layer, upper);
    ASSERT_NE(lower, upper);
    EXPECT_EQ(send_wheel(kWheelShift, -1), 0);
    EXPECT_EQ(c->current_layer, lower);
    EXPECT_EQ(send_wheel(kWheelShift, 1), 0);
    EXPECT_EQ(c->current_layer, upper);
    EXPECT_EQ(send_wheel(kWheelShift, 1), 0);
    EXPECT_EQ(c->current_layer, upper) << "nothing above the top layer";

    set_opacity_field(0x10000);
    const uint16_t before = upper->opacity;
    const size_t steps = undo_step_count(c);
    EXPECT_EQ(send_wheel(kWheelCommand, -10), 0);
    EXPECT_EQ(layer_opacity_value, std::lround(0.9 * 65536));
    EXPECT_NEAR(upper->opacity / 65535.0, 0.9, 0.01);
    // The notches of one turn are one step, more of them than the steps the program keeps.
    for (int i = 0; i < 2 * kUndoPoolSize; ++i)
        EXPECT_EQ(send_wheel(kWheelCommand, -1), 0);
    EXPECT_NEAR(upper->opacity / 65535.0, 0.9 - 0.02 * kUndoPoolSize, 0.01);
    EXPECT_EQ(undo_step_count(c), steps + 1);
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(upper->opacity, before) << "one undo takes the whole turn back";
}

TEST(WheelRun, InFreshProcess) {
    program_scenario::run("WheelScenario", "OverADocument");
}

} // namespace
