// Ending a started program as a user does: File's quit item, its key and the frame's close box, each
// asking to save a changed document, the question answered by typed keys. Each scenario runs in a fresh
// process of its own, since start-up fills process-wide state.
#include <gtest/gtest.h>

#include <string>

#include "AppShell/cursor_tracking.h"
#include "AppShell/main_loop.h"
#include "AppShell/quit.h"
#include "Base/app_globals.h"
#include "DocumentWindows/document_window_open.h"
#include "Pictures/picture.h"
#include "Pictures/thumbnails.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_menus.h"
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
    for (int m = 0; bar && m < GetMenuItemCount(bar); ++m) {
        HMENU menu = GetSubMenu(bar, m);
        for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
            char text[64] = {};
            GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
            if (std::string(text).rfind("Quit", 0) == 0) return GetMenuItemID(menu, i);
        }
    }
    return 0;
}

enum class way { menu, key, close_box, window_manager };

// A point of the frame's close box, found along its caption from the right; x -1 when there is none.
POINT close_box_point() {
    RECT frame{};
    GetWindowRect(g_shell.frame_window, &frame);
    for (int y = frame.top + 2; y < frame.top + 40; y += 2)
        for (int x = frame.right - 2; x > frame.right - 80; x -= 2)
            if (DefWindowProcA(g_shell.frame_window, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE)
                return POINT{x, y};
    return POINT{-1, -1};
}

void quit_by(way how) {
    switch (how) {
    case way::menu: {
        // The Exit item of the frame bar's File menu, handed over as the bar's tracking hands a chosen
        // native item to the program: a press on the bar whose menu choice is that item's command.
        const UINT exit = exit_item_command();
        ASSERT_NE(exit, 0u);
        post_menu_command(exit);
        break;
    }
    case way::key:
        // Control held, as a user types it. The headless presenter reads held keys as the whole injected
        // run leaves them, so Control stays down to the end (an answer is then a key without a shortcut).
        display::inject_key_down(VK_CONTROL, 0, display::modifier_control);
        dialog_input::press_key('Q', 'q', display::modifier_control);
        break;
    // A press and release on the frame's close box.
    case way::close_box: {
        const POINT box = close_box_point();
        ASSERT_NE(box.x, -1);
        display::inject_mouse_move(box.x, box.y);
        display::inject_mouse_down(box.x, box.y);
        display::inject_mouse_up(box.x, box.y);
        break;
    }
    // The presenter's close request, as a window manager sends it for its own close button or a logout.
    case way::window_manager:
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
TEST(QuitScenario, DISABLED_UnchangedByWindowManager) {
    quit_unchanged(way::window_manager);
}

// With two changed documents, Don't Save in the first question and Cancel in the second: the quit is
// refused, the document answered first (the current one) stays closed and the other open. A quit asked
// while an event is being handled (not from the Quit command) is refused; once the shutdown has run, a
// second request only ends the loop.
TEST(QuitScenario, DISABLED_CancelInSecondQuestionRefusesAfterFirstClosed) {
    canvas* first = start_with_document(true);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(create_new_document(90, 60, 72.0, 0, 0, 0, 0xFFFFFF, 0));
    canvas* second = current_canvas;
    ASSERT_NE(second, first);
    second->changed = 1;
    const int alerts = layer_alerts_shown(nullptr);
    quit_by(way::window_manager);
    dialog_input::press_key('N', 'n');
    dialog_input::press_key('C', 'c');
    event_loop_state state{};
    run_until(
        state, [&] { return layer_alerts_shown(nullptr) == alerts + 2; }, 60);
    EXPECT_EQ(layer_alerts_shown(nullptr), alerts + 2);
    EXPECT_EQ(g_app.quit, 0);
    ASSERT_NE(current_canvas, nullptr);
    EXPECT_EQ(current_canvas, first) << "the current (second) document is asked first";

    g_app.waiting = 0;
    EXPECT_FALSE(request_quit());
    EXPECT_EQ(g_app.quit, 0);

    current_canvas->changed = 0;
    g_app.waiting = 1;
    ASSERT_TRUE(request_quit());
    EXPECT_EQ(g_app.quitting, 1);
    g_app.quit = 0;
    g_app.waiting = 1;
    EXPECT_TRUE(request_quit());
    EXPECT_EQ(g_app.quit, 1);
}

// A document whose layers changed (the mark a layer command leaves) is asked about as well.
TEST(QuitScenario, DISABLED_ChangedLayersAreAskedAbout) {
    ASSERT_NE(start_with_document(false), nullptr);
    mark_thumbnails_dirty(current_canvas, true);
    const int alerts = layer_alerts_shown(nullptr);
    quit_by(way::menu);
    dialog_input::press_key('N', 'n');
    event_loop_state state{};
    EXPECT_TRUE(run_until(
        state, [] { return g_app.quit != 0; }, 60));
    layer_alert_record last;
    ASSERT_EQ(layer_alerts_shown(&last), alerts + 1);
    EXPECT_EQ(last.id, 210);
}

class QuitRun : public ::testing::TestWithParam<const char*> {};
TEST_P(QuitRun, InFreshProcess) {
    program_scenario::run("QuitScenario", GetParam());
}
INSTANTIATE_TEST_SUITE_P(Ways, QuitRun,
                         ::testing::Values("MenuItemAnsweredNoEnds", "CloseBoxAnsweredNoEnds",
                                           "CloseBoxAnsweredCancelStays", "EscapeCancels",
                                           "UnchangedByMenuItem", "UnchangedByKey", "UnchangedByCloseBox",
                                           "UnchangedByWindowManager",
                                           "CancelInSecondQuestionRefusesAfterFirstClosed",
                                           "ChangedLayersAreAskedAbout"));

} // namespace
