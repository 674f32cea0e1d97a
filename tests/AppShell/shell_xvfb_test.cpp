// Under an X server of its own (Xvfb), the shell's first screens with the sdl presenter as a user sees
// them: the welcome screen at the end of start-up, its pages drawn in its panes, then File > New's new
// picture dialog, answered with Return through the window layer's queue, making a 400 x 300 document; and
// Quit, by File's item and by the window manager, asking about a changed document.
// The screens read back from the server are written to welcome_screen_xvfb.png and
// new_picture_dialog_xvfb.png in the build folder. Skipped, with the reason, without Xvfb or an SDL window.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "AppShell/main_loop.h"
#include "AppShell/web_view.h"
#include "AppShell/welcome_screen.h"
#include "Base/app_globals.h"
#include "Base/current_document.h"
#include "DocumentWindows/document_window_open.h"
#include "support/x_screen_grab.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_menus.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"
#include "Platform/Display/headless_presenter.h"
#include "Platform/Win32/win32.h"
#include "Platform/Win32/win32_constants.h"
#include "support/frame_menu_items.h"
#include "support/sdl_run.h"
#include "support/program_scenario.h"
#include "support/xvfb_server.h"

namespace {

using program_scenario::run_until;
using program_scenario::start_shell;

// The share of the rectangle's pixels on the server's screen that pass the test, read again until it
// reaches want or a few seconds passed; the screen is written to name in the build folder.
template <typename Test>
double screen_share(const RECT& r, double want, const char* name, Test test, WindowPtr dialog = nullptr) {
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    double share = 0.0;
    for (int i = 0; i < 250 && share < want; ++i) {
        if (dialog) draw_dialog(dialog);
        win32_present();
        usleep(20000);
        if (!grab_x_screen(&pixels, &width, &height)) break;
        int all = 0, found = 0;
        for (int v = std::max<int>(0, r.top); v < std::min<int>(height, r.bottom); ++v)
            for (int h = std::max<int>(0, r.left); h < std::min<int>(width, r.right); ++h) {
                ++all;
                found += test(pixels[size_t(v) * size_t(width) + size_t(h)]);
            }
        share = all ? double(found) / all : 0.0;
    }
    if (!pixels.empty())
        display::write_png_file(std::string(GESSARY_BUILD_DIR) + "/" + name, pixels.data(), width, height,
                                width);
    return share;
}

uint32_t face_colour() {
    const DWORD bgr = GetSysColor(COLOR_BTNFACE);
    return (bgr & 0xFF) << 16 | (bgr & 0xFF00) | (bgr >> 16 & 0xFF);
}

double g_welcome_drawn = -1.0, g_dialog_face = -1.0;

void welcome_shown() {
    CWebControl* left = welcome_pane(true);
    RECT r{};
    if (left && left->host_window()) GetWindowRect(left->host_window(), &r);
    // The left pane's page: light text boxes over the picture, so not the frame's grey behind the screen.
    const uint32_t grey = GetSysColor(COLOR_APPWORKSPACE) & 0xFFFFFF;
    g_welcome_drawn =
        screen_share(r, 0.6, "welcome_screen_xvfb.png", [grey](uint32_t p) { return p != grey; });
    close_welcome_dialog();
}

void dialog_shown(WindowPtr w) {
    if (!is_dialog_window(w)) return;
    set_window_shown_observer(nullptr);
    Rect content{};
    get_window_bounds(w, window_bounds_content, &content);
    const RECT r{content.left, content.top, content.right, content.bottom};
    const uint32_t face = face_colour();
    g_dialog_face = screen_share(
        r, 0.3, "new_picture_dialog_xvfb.png", [face](uint32_t p) { return p == face; }, w);
    post_event(key_down_event, uintptr_t(0x0D) | (uintptr_t(0x24) << 8)); // Return: OK
}

TEST(ShellXvfb, DISABLED_TheWelcomeScreenThenTheNewPictureDialog) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    sdl_run::prepare(120);
    set_welcome_shown_hook(welcome_shown);
    ASSERT_TRUE(start_shell());
    if (std::string(display::current().name()) != "sdl") GTEST_SKIP() << "SDL opened no window on the server";
    EXPECT_GE(g_welcome_drawn, 0.6) << "the server's screen shows the welcome page";
    EXPECT_FALSE(welcome_dialog_shown());

    set_window_shown_observer(dialog_shown);
    const UINT make = frame_menu_items::command_of("New...");
    ASSERT_NE(make, 0u);
    post_menu_command(make);
    event_loop_state state{};
    ASSERT_TRUE(run_until(
        state, [] { return current_canvas != nullptr; }, 200));
    set_window_shown_observer(nullptr);
    EXPECT_GE(g_dialog_face, 0.3) << "the server's screen shows the new picture dialog";
    EXPECT_EQ(current_canvas->width, 400);
    EXPECT_EQ(current_canvas->height, 300);
}

int g_alert_id = 0;

void answer_dont_save(WindowPtr w) {
    if (!is_dialog_window(w) || w != current_alert_window()) return;
    set_window_shown_observer(nullptr);
    layer_alert_record last;
    layer_alerts_shown(&last);
    g_alert_id = last.id;
    post_event(key_down_event, uintptr_t('n') | (uintptr_t(0x2D) << 8)); // "n": Don't Save
}

// Quit with a changed document, by File's item or by the window manager's close request: the save
// question shows and "n" ends the program.
void quit_with_a_changed_document(bool by_menu) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    sdl_run::prepare(120);
    ASSERT_TRUE(start_shell());
    if (std::string(display::current().name()) != "sdl") GTEST_SKIP() << "SDL opened no window on the server";
    ASSERT_TRUE(create_new_document(120, 80, 72.0, 1, 1, 1, 0xFFFFFF, 0));
    current_canvas->changed = 1;
    set_window_shown_observer(answer_dont_save);
    if (by_menu) {
        const UINT quit = frame_menu_items::command_of("Quit");
        ASSERT_NE(quit, 0u);
        post_menu_command(quit);
    } else {
        PostMessageA(g_shell.frame_window, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
    event_loop_state state{};
    EXPECT_TRUE(run_until(
        state, [] { return g_app.quit != 0; }, 200));
    set_window_shown_observer(nullptr);
    EXPECT_EQ(g_alert_id, 210) << "the save question";
    EXPECT_EQ(current_canvas, nullptr);
}

TEST(ShellXvfb, DISABLED_QuitByTheFileMenu) {
    quit_with_a_changed_document(true);
}

TEST(ShellXvfb, DISABLED_QuitByTheWindowManager) {
    quit_with_a_changed_document(false);
}

TEST(ShellXvfb, QuitByTheFileMenu) {
    xvfb_server server("1280x800x24");
    if (!server.running()) GTEST_SKIP() << server.why_not();
    program_scenario::run("ShellXvfb", "QuitByTheFileMenu");
}

TEST(ShellXvfb, QuitByTheWindowManager) {
    xvfb_server server("1280x800x24");
    if (!server.running()) GTEST_SKIP() << server.why_not();
    program_scenario::run("ShellXvfb", "QuitByTheWindowManager");
}

TEST(ShellXvfb, TheWelcomeScreenThenTheNewPictureDialog) {
    xvfb_server server("1280x800x24");
    if (!server.running()) GTEST_SKIP() << server.why_not();
    program_scenario::run("ShellXvfb", "TheWelcomeScreenThenTheNewPictureDialog");
}

} // namespace
