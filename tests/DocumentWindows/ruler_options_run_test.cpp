// View > Ruler Options... in a started program: the dialog shows the document's ruler units in its pop-up;
// Escape keeps them, a unit chosen and OK gives the rulers those units and marks the document changed.
#include <gtest/gtest.h>

#include "AppShell/main_loop.h"
#include "Base/current_document.h"
#include "DocumentWindows/document_window_open.h"
#include "DocumentWindows/rulers_guides.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_menus.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/frame_menu_items.h"
#include "support/program_scenario.h"

namespace {

// Drives the dialog through its menu command twice, first cancelled and then accepted. Each pass
// registers an answer for dialog 144 before the command is posted; the event loop then runs until
// that answer has been used, and the document's ruler record is read back. The scenario is skipped
// in an ordinary run and started by name from the last test, in a process of its own.
constexpr int16_t kRulerDialog = 144, kUnitsItem = 4;
constexpr int16_t kCentimetres = 3;

void choose_ruler_options(bool* shown) {
    const UINT command = frame_menu_items::command_of("Ruler Options...");
    ASSERT_NE(command, 0u);
    post_menu_command(command);
    event_loop_state state{};
    program_scenario::run_until(
        state, [&] { return *shown && dialog_answers::unanswered() == 0; }, 60);
    ASSERT_TRUE(*shown) << "no dialog";
}

TEST(RulerOptionsScenario, DISABLED_TheChosenUnitsReachTheRulers) {
    program_scenario::private_environment();
    ASSERT_TRUE(program_scenario::start_shell());
    ASSERT_TRUE(create_new_document(200, 100, 72.0, 1, 1, 1, 0xFFFFFF, 0));
    canvas* c = current_canvas;
    ruler_record* r = ensure_ruler_record(c);
    ASSERT_NE(r, nullptr);
    const int16_t units = r->units;
    // If the document already used centimetres, the Escape pass could not tell a kept unit from a
    // changed one.
    ASSERT_NE(units, kCentimetres);

    bool shown = false;
    int16_t offered = 0;
    dialog_answers::when_shown(kRulerDialog, [&](WindowPtr d) {
        shown = true;
        offered = get_dialog_popup_value(d, kUnitsItem);
        // Changed only after the offered value is read, and before Escape, so that cancelling has
        // a choice to discard.
        set_dialog_popup_value(d, kUnitsItem, kCentimetres);
        dialog_input::press_escape();
    });
    choose_ruler_options(&shown);
    EXPECT_EQ(offered, units);
    EXPECT_EQ(r->units, units) << "Escape keeps the units";
    EXPECT_EQ(c->thumbnails_dirty, 0);

    // Reset, or the flag left from the first pass would hide a second dialog that never appears.
    shown = false;
    dialog_answers::when_shown(kRulerDialog, [&](WindowPtr d) {
        shown = true;
        set_dialog_popup_value(d, kUnitsItem, kCentimetres);
        dialog_input::press_return();
    });
    choose_ruler_options(&shown);
    EXPECT_EQ(r->units, kCentimetres);
    EXPECT_NE(c->thumbnails_dirty, 0) << "the units are kept with the document";
}

TEST(RulerOptionsRun, InFreshProcess) {
    program_scenario::run("RulerOptionsScenario", "TheChosenUnitsReachTheRulers");
}

} // namespace
