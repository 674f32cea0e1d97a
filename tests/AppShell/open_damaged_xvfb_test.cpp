// Under an X server of its own (Xvfb), the program with the sdl presenter opens a damaged document as a
// user does: File > Open, the path typed into the real open dialog and Return; alert 6 tells why and
// Return closes it. The open dialog and the alert are windows of the frame, and the screen read back from
// the server shows each of them where its window lies (written to open_dialog_xvfb_screen.png and
// open_alert_xvfb_screen.png in the build folder). Keys go into the window layer's queue, as the
// presenter hands them on. Skipped, with the reason, without Xvfb or an SDL window.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "AppShell/main_loop.h"
#include "Base/app_globals.h"
#include "Base/current_document.h"
#include "DocumentWindows/document_window_open.h"
#include "support/x_screen_grab.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_files.h"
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

// A key as the window layer queues it: the character, and the key code above it.
void post_key(uint8_t character, uint8_t key_code = 0) {
    post_event(key_down_event, uintptr_t(character) | (uintptr_t(key_code) << 8));
}

// What a window showed: whether it is one of the frame's windows, and the share of its content that the
// server's screen shows in the dialog face colour.
struct seen_window {
    bool shown = false, in_frame = false;
    double face_share = 0.0;
};

// Draws the dialog, hands the frame to the server and reads the screen until the dialog's face is there
// (or a few seconds passed); the screen is written to name in the build folder.
seen_window look_at(WindowPtr dialog, const char* name) {
    seen_window seen;
    seen.shown = dialog && dialog->visible;
    if (!seen.shown) return seen;
    for (HWND w = dialog->native; w && !seen.in_frame; w = GetParent(w))
        seen.in_frame = GetParent(w) == g_shell.frame_window;
    const DWORD bgr = GetSysColor(COLOR_BTNFACE);
    const uint32_t face = (bgr & 0xFF) << 16 | (bgr & 0xFF00) | (bgr >> 16 & 0xFF);
    Rect content{};
    get_window_bounds(dialog, window_bounds_content, &content);
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    for (int i = 0; i < 250 && seen.face_share < 0.3; ++i) {
        draw_dialog(dialog);
        win32_present();
        usleep(20000);
        if (!grab_x_screen(&pixels, &width, &height)) break;
        int all = 0, found = 0;
        for (int v = std::max<int>(0, content.top); v < std::min<int>(height, content.bottom); ++v)
            for (int h = std::max<int>(0, content.left); h < std::min<int>(width, content.right); ++h) {
                ++all;
                found += pixels[size_t(v) * size_t(width) + size_t(h)] == face;
            }
        seen.face_share = all ? double(found) / all : 0.0;
    }
    if (!pixels.empty())
        display::write_png_file(std::string(GESSARY_BUILD_DIR) + "/" + name, pixels.data(), width, height,
                                width);
    return seen;
}

std::string g_path;
seen_window g_open_dialog, g_alert;

void alert_shown(WindowPtr w) {
    if (!is_dialog_window(w) || w != current_alert_window()) return;
    set_window_shown_observer(nullptr);
    g_alert = look_at(w, "open_alert_xvfb_screen.png");
    // The alert's one button is its default: Return presses it (Escape is only a second button's key).
    post_key(0x0D, 0x24);
}

void open_dialog_shown(layer_window* dialog, const FileDialogRequest&) {
    set_file_dialog_observer(nullptr);
    g_open_dialog = look_at(dialog, "open_dialog_xvfb_screen.png");
    // The name field holds the suggested name, selected: the typed path replaces it.
    for (char c : g_path)
        post_key(uint8_t(c));
    post_key(0x0D, 0x24); // Return: Open
    set_window_shown_observer(alert_shown);
}

TEST(OpenDamagedXvfb, DISABLED_TheOpenDialogAndTheAlertShowAsWindowsOfTheFrame) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    const std::string root = sdl_run::prepare(120);
    ASSERT_TRUE(start_shell());
    if (std::string(display::current().name()) != "sdl") GTEST_SKIP() << "SDL opened no window on the server";
    g_path = root + "/Broken.RIF";
    const std::string damaged = "RIFF but not a picture";
    std::ofstream(g_path, std::ios::binary) << damaged;

    const int alerts = layer_alerts_shown(nullptr);
    set_file_dialog_observer(open_dialog_shown);
    const UINT open = frame_menu_items::command_of("Open...");
    ASSERT_NE(open, 0u);
    post_menu_command(open);
    event_loop_state state{};
    run_until(
        state, [&] { return layer_alerts_shown(nullptr) > alerts && !current_alert_window(); }, 200);
    set_file_dialog_observer(nullptr);
    set_window_shown_observer(nullptr);

    EXPECT_TRUE(g_open_dialog.shown) << "the open dialog showed";
    EXPECT_TRUE(g_open_dialog.in_frame) << "the open dialog is a window of the frame";
    EXPECT_GE(g_open_dialog.face_share, 0.3) << "the server's screen shows the open dialog";
    layer_alert_record last;
    ASSERT_EQ(layer_alerts_shown(&last), alerts + 1);
    EXPECT_EQ(last.id, 6);
    EXPECT_TRUE(g_alert.shown) << "alert 6 showed";
    EXPECT_TRUE(g_alert.in_frame) << "the alert is a window of the frame";
    EXPECT_GE(g_alert.face_share, 0.3) << "the server's screen shows the alert";
    EXPECT_EQ(current_alert_window(), nullptr) << "Return closed the alert";
    for (WindowPtr w = get_window_list(); w; w = w->next)
        EXPECT_FALSE(is_dialog_window(w)) << "the open dialog and the alert have closed";
    EXPECT_EQ(current_canvas, nullptr);
    std::ifstream in(g_path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damaged);
}

TEST(OpenDamagedXvfb, TheOpenDialogAndTheAlertShowAsWindowsOfTheFrame) {
    xvfb_server server("1280x800x24");
    if (!server.running()) GTEST_SKIP() << server.why_not();
    program_scenario::run("OpenDamagedXvfb", "TheOpenDialogAndTheAlertShowAsWindowsOfTheFrame");
}

} // namespace
