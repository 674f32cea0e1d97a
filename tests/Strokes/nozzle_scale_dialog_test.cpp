// The nozzle scale dialog in a started program: it shows the brush's scale against the nozzle's items,
// and a typed percentage sets the brush size from the mean item size.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "Brushes/brush_variant.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Strokes/nozzle_commands.h"
#include "Strokes/nozzle_state.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/program_scenario.h"

namespace {

std::string item_text(WindowPtr dialog, int16_t item) {
    Str255 text{};
    get_dialog_item_text(dialog, item, text);
    return pstring_text(text);
}

TEST(NozzleScaleScenario, DISABLED_TypedScaleSetsTheBrushSize) {
    program_scenario::private_environment();
    ASSERT_TRUE(program_scenario::start_shell());
    // Items 30 wide and 40 high; a brush of radius 35 is at 200 percent.
    nozzle_state.item_width = 30;
    nozzle_state.item_height = 40;
    current_variant.radius = 35.0f;
    std::string shown_scale, shown_new;
    dialog_answers::when_shown(221, [&](WindowPtr dialog) {
        shown_scale = item_text(dialog, 3);
        shown_new = item_text(dialog, 4);
        dialog_input::draw_pending_updates();
        EXPECT_FALSE(dialog_input::write_window_png(dialog, "nozzle_scale_dialog.png").empty());
        // The new scale starts selected: typing replaces it.
        dialog_input::type_text("100");
        dialog_input::press_return();
    });
    nozzle_scale_dialog();
    EXPECT_EQ(dialog_answers::unanswered(), 0u);
    EXPECT_EQ(shown_scale, "200");
    EXPECT_EQ(shown_new, "100");
    EXPECT_NEAR(current_variant.radius, 17.5f, 1e-4f);

    // Cancel leaves the size; with no item size the smallest size is the floor.
    dialog_answers::when_shown(221, [](WindowPtr) { dialog_input::press_escape(); });
    nozzle_scale_dialog();
    EXPECT_NEAR(current_variant.radius, 17.5f, 1e-4f);
    nozzle_state.item_width = nozzle_state.item_height = 0;
    dialog_answers::when_shown(221, [&](WindowPtr dialog) {
        shown_scale = item_text(dialog, 3);
        dialog_input::press_return();
    });
    nozzle_scale_dialog();
    EXPECT_EQ(shown_scale, "100");
    EXPECT_NEAR(current_variant.radius, 0.1f, 1e-4f);
}

TEST(NozzleScaleRun, InFreshProcess) {
    program_scenario::run("NozzleScaleScenario", "TypedScaleSetsTheBrushSize");
}

} // namespace
