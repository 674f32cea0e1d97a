// View > Grid Options... in a started program, answered as a user does: the dialog shows the grid's
// spacings and kind; Escape keeps them; spacings typed (the first field's text selected, Tab to the second)
// and a kind chosen, then OK, give them to the grid; a spacing of 0 is refused and the grid keeps its own.
#include <gtest/gtest.h>

#include <string>

#include "AppShell/main_loop.h"
#include "Base/current_document.h"
#include "DocumentWindows/document_window_open.h"
#include "DocumentWindows/grid_overlay.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_menus.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/frame_menu_items.h"
#include "support/program_scenario.h"

namespace {

constexpr int16_t kGridDialog = 146, kSpacingHItem = 4, kKindItem = 8;
constexpr int16_t kDots = 4;

std::string item_text(WindowPtr d, int16_t item) {
    int16_t kind = 0;
    Handle h = nullptr;
    Rect box{};
    get_dialog_item(d, item, &kind, &h, &box);
    Str255 text{};
    get_item_text(h, text);
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

// Chooses the item and runs the loop until the answer was given.
void choose_grid_options(bool* shown) {
    const UINT command = frame_menu_items::command_of("Grid Options...");
    ASSERT_NE(command, 0u);
    post_menu_command(command);
    event_loop_state state{};
    program_scenario::run_until(
        state, [&] { return *shown && dialog_answers::unanswered() == 0; }, 80);
    ASSERT_TRUE(*shown) << "no dialog";
}

TEST(GridOptionsScenario, DISABLED_SpacingsAndKindReachTheGrid) {
    program_scenario::private_environment();
    ASSERT_TRUE(program_scenario::start_shell());
    ASSERT_TRUE(create_new_document(200, 100, 72.0, 1, 1, 1, 0xFFFFFF, 0));
    const grid_settings before = g_grid;

    bool shown = false;
    std::string offered;
    dialog_answers::when_shown(kGridDialog, [&](WindowPtr d) {
        shown = true;
        offered = item_text(d, kSpacingHItem);
        dialog_input::type_text("30");
        dialog_input::press_escape();
    });
    choose_grid_options(&shown);
    EXPECT_EQ(offered, "12");
    EXPECT_EQ(g_grid.spacing_h, before.spacing_h) << "Escape keeps the grid";

    // A spacing of 0 is refused (its message closed with Return), Escape then leaves the dialog.
    const int messages = layer_alerts_shown(nullptr);
    shown = false;
    dialog_answers::when_shown(kGridDialog, [&](WindowPtr) {
        shown = true;
        dialog_input::type_text("0");
        dialog_input::press_return();
        dialog_answers::when_shown(0, [](WindowPtr) {
            dialog_input::press_return();
            dialog_input::press_escape();
        });
    });
    choose_grid_options(&shown);
    EXPECT_EQ(layer_alerts_shown(nullptr), messages + 1) << "the spacing of 0 was not refused";
    EXPECT_EQ(g_grid.spacing_h, before.spacing_h);

    shown = false;
    dialog_answers::when_shown(kGridDialog, [&](WindowPtr d) {
        shown = true;
        set_dialog_popup_value(d, kKindItem, kDots);
        dialog_input::type_text("30");
        dialog_input::press_tab();
        dialog_input::type_text("20");
        dialog_input::press_return();
    });
    choose_grid_options(&shown);
    EXPECT_EQ(g_grid.spacing_h, 30.0f);
    EXPECT_EQ(g_grid.spacing_v, 20.0f);
    EXPECT_EQ(g_grid.kind, kDots);
}

TEST(GridOptionsRun, InFreshProcess) {
    program_scenario::run("GridOptionsScenario", "SpacingsAndKindReachTheGrid");
}

} // namespace
