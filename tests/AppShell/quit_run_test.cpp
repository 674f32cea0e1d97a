// Ending a started program as a user does: File's quit item, its key and the frame's close box, each
// asking to save a changed document, the question answered by typed keys. Each scenario runs in a fresh
// process of its own, since start-up fills process-wide state.
#include <gtest/gtest.h>

#include <string>

#include "AppShell/app_globals.h"
#include "AppShell/cursor_tracking.h"
#include "AppShell/main_loop.h"
#include "DocumentWindows/document_window_open.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"
#include "support/dialog_input.h"
#include "support/program_scenario.h"

namespace {

using program_scenario::private_environment;
using program_scenario::run_until;
using program_scenario::start_shell;

// A started program with one document, changed or not.
canvas* start_with_document(bool changed) {
    private_environment();
    if (!start_shell()) return nullptr;
    if (!create_new_document(120, 80, 72.0, 0, 0, 0, 0xFFFFFF, 0)) return nullptr;
    if (current_canvas) current_canvas->changed = changed ? 1 : 0;
    return current_canvas;
}

// The command of the frame bar's File item that ends the program; 0 when the bar has none.
UINT exit_item_command() {
    HMENU bar = GetMenu(g_shell.frame_window);
    HMENU file = bar ? GetSubMenu(bar, 0) : nullptr;
    for (int i = 0; file && i < GetMenuItemCount(file); ++i) {
        char text[64] = {};
        GetMenuStringA(file, i, text, sizeof text, MF_BYPOSITION);
        if (std::string(text).rfind("E&xit", 0) == 0) return GetMenuItemID(file, i);
    }
    return 0;
}

enum class way { menu, key, close_box };

void quit_by(way how) {
    switch (how) {
    case way::menu: {
        // The item the frame's bar shows, chosen as the bar's tracking hands it over.
        const UINT exit = exit_item_command();
        ASSERT_NE(exit, 0u);
        PostMessageA(g_shell.frame_window, WM_COMMAND, MAKEWPARAM(WORD(exit), 0), 0);
        break;
    }
    case way::key:
        // Control held, as a user types it. The headless presenter reads held keys as the whole injected
        // run leaves them, so Control stays down to the end (an answer is then a key without a shortcut).
        display::inject_key_down(VK_CONTROL, 0, display::modifier_control);
        dialog_input::press_key('Q', 'q', display::modifier_control);
        break;
    // The presenter's close request, as the window's close box or a window manager sends it.
    case way::close_box:
        PostMessageA(g_shell.frame_window, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    }
}

// Quits one way with a changed document, answers the save question with the key given and expects the
// program to end (or not, for a cancel) with the document closed (or kept).
void quit_and_answer(way how, int vk, char character, bool ends) {
    ASSERT_NE(start_with_document(true), nullptr);
    const int alerts = layer_alerts_shown(nullptr);
    quit_by(how);
    dialog_input::press_key(vk, uint32_t(character));
    event_loop_state state{};
    run_until(
        state, [] { return g_app.quit != 0; }, 60);
    layer_alert_record last;
    ASSERT_EQ(layer_alerts_shown(&last), alerts + 1);
    EXPECT_EQ(last.id, 210);
    EXPECT_EQ(g_app.quit != 0, ends);
    EXPECT_EQ(current_canvas == nullptr, ends);
    // The loop's wait may still use the cursor regions; they outlive the quit.
    if (ends) {
        EXPECT_NE(shell_region(2), nullptr);
    }
}

TEST(QuitScenario, DISABLED_MenuItemAnsweredNoEnds) {
    quit_and_answer(way::menu, 'N', 'n', true);
}
TEST(QuitScenario, DISABLED_CloseBoxAnsweredNoEnds) {
    quit_and_answer(way::close_box, 'N', 'n', true);
}
TEST(QuitScenario, DISABLED_CloseBoxAnsweredCancelStays) {
    quit_and_answer(way::close_box, 'C', 'c', false);
}
TEST(QuitScenario, DISABLED_EscapeCancels) {
    quit_and_answer(way::key, VK_ESCAPE, 27, false);
}

// An unchanged document closes without a question.
void quit_unchanged(way how) {
    ASSERT_NE(start_with_document(false), nullptr);
    const int alerts = layer_alerts_shown(nullptr);
    quit_by(how);
    event_loop_state state{};
    EXPECT_TRUE(run_until(
        state, [] { return g_app.quit != 0; }, 60));
    EXPECT_EQ(layer_alerts_shown(nullptr), alerts);
    EXPECT_EQ(current_canvas, nullptr);
}
TEST(QuitScenario, DISABLED_UnchangedByMenuItem) {
    quit_unchanged(way::menu);
}
TEST(QuitScenario, DISABLED_UnchangedByKey) {
    quit_unchanged(way::key);
}
TEST(QuitScenario, DISABLED_UnchangedByCloseBox) {
    quit_unchanged(way::close_box);
}

class QuitRun : public ::testing::TestWithParam<const char*> {};
TEST_P(QuitRun, InFreshProcess) {
    program_scenario::run("QuitScenario", GetParam());
}
INSTANTIATE_TEST_SUITE_P(Ways, QuitRun,
                         ::testing::Values("MenuItemAnsweredNoEnds", "CloseBoxAnsweredNoEnds",
                                           "CloseBoxAnsweredCancelStays", "EscapeCancels",
                                           "UnchangedByMenuItem", "UnchangedByKey", "UnchangedByCloseBox"));

} // namespace
