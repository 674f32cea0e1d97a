// The guide options dialog answered by a user in a started program: the swatch opens the colour picker,
// whose colour the guide takes with OK, and Cancel in the picker keeps the guide's colour.
#include <gtest/gtest.h>

#include "Base/current_document.h"
#include "DocumentWindows/document_window_open.h"
#include "DocumentWindows/rulers_guides.h"
#include "DocumentWindows/rulers_view.h"
#include "Pictures/picture.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/program_scenario.h"

namespace {

constexpr int16_t kGuideDialog = 142, kSwatchItem = 6;

TEST(GuideOptionsScenario, DISABLED_TheSwatchPicksTheGuidesColour) {
    program_scenario::private_environment();
    ASSERT_TRUE(program_scenario::start_shell());
    ASSERT_TRUE(create_new_document(200, 100, 72.0, 1, 1, 1, 0xFFFFFF, 0));
    canvas* c = current_canvas;
    add_guide(c, 40 << 16, true);
    guide_set* set = ensure_guide_set(c);
    ASSERT_NE(set, nullptr);
    guide* g = reinterpret_cast<guide*>(set->vertical.next);
    const uint32_t before = g->color;

    // Cancel in the picker, OK in the dialog: the colour stays.
    dialog_answers::when_shown(kGuideDialog, [](WindowPtr d) {
        dialog_input::click_item(d, kSwatchItem);
        dialog_answers::when_shown(0, [](WindowPtr) {
            dialog_input::type_text("9");
            dialog_input::press_escape();
            dialog_input::press_return(); // the guide dialog's OK
        });
    });
    EXPECT_TRUE(guide_options_dialog(c, g, true));
    EXPECT_EQ(g->color, before);

    // Green picked: the guide takes it.
    dialog_answers::when_shown(kGuideDialog, [](WindowPtr d) {
        dialog_input::click_item(d, kSwatchItem);
        dialog_answers::when_shown(0, [](WindowPtr) {
            dialog_input::type_text("0");
            dialog_input::press_tab();
            dialog_input::type_text("200");
            dialog_input::press_tab();
            dialog_input::type_text("0");
            dialog_input::press_return();
            dialog_input::press_return();
        });
    });
    EXPECT_TRUE(guide_options_dialog(c, g, true));
    EXPECT_EQ(g->color, 0x00C800u);
    EXPECT_EQ(dialog_answers::unanswered(), 0u);
}

TEST(GuideOptionsRun, InFreshProcess) {
    program_scenario::run("GuideOptionsScenario", "TheSwatchPicksTheGuidesColour");
}

} // namespace
