// The mask colour swatch answered by a user in a started program: its press opens the colour picker, whose
// colour becomes the mask colour with OK (and is recorded), while Cancel keeps the colour.
#include <gtest/gtest.h>

#include "SelectionOps/selection_display_commands.h"
#include "Selections/select_mask.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/program_scenario.h"

namespace {

TEST(MaskColorScenario, DISABLED_TheSwatchPicksTheMaskColour) {
    program_scenario::private_environment();
    ASSERT_TRUE(program_scenario::start_shell());
    const uint32_t before = current_mask_color;

    dialog_answers::when_shown(0, [](WindowPtr) {
        dialog_input::type_text("9");
        dialog_input::press_escape();
    });
    EXPECT_TRUE(click_set_mask_color(nullptr, nullptr));
    EXPECT_EQ(current_mask_color, before);

    dialog_answers::when_shown(0, [](WindowPtr) {
        dialog_input::type_text("0");
        dialog_input::press_tab();
        dialog_input::type_text("200");
        dialog_input::press_tab();
        dialog_input::type_text("0");
        dialog_input::press_return();
    });
    EXPECT_TRUE(click_set_mask_color(nullptr, nullptr));
    EXPECT_EQ(current_mask_color, 0x00C800u);
    EXPECT_EQ(dialog_answers::unanswered(), 0u);
}

TEST(MaskColorRun, InFreshProcess) {
    program_scenario::run("MaskColorScenario", "TheSwatchPicksTheMaskColour");
}

} // namespace
