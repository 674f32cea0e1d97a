// Under an X server of its own (Xvfb), the program with the sdl presenter places a picture chosen with
// File > Place in the open dialog and OK in the Place dialog: the screen read back from the server holds the picture's four colours,
// and is written to place_file_xvfb_screen.png in the build folder. Skipped, with the reason, without Xvfb
// or an SDL window.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "AppShell/main_loop.h"
#include "Base/app_globals.h"
#include "Base/current_document.h"
#include "Base/ring_list.h"
#include "DocumentWindows/document_window_open.h"
#include "support/x_screen_grab.h"
#include "FileFormats/jpeg_files.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_menus.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"
#include "Platform/Display/headless_presenter.h"
#include "Platform/Win32/win32.h"
#include "support/dialog_answers.h"
#include "support/x_input.h"
#include "support/sdl_run.h"
#include "support/program_scenario.h"
#include "support/xvfb_server.h"

namespace {

using program_scenario::run_until;
using program_scenario::start_shell;

constexpr uint32_t kColours[4] = {0xE02010, 0x20C040, 0x2040D0, 0xE0D020};

std::string g_path;

// The File menu's Place item.
UINT place_command_id() {
    draw_menu_bar();
    HMENU file = GetSubMenu(GetMenu(g_shell.frame_window), 1);
    for (int i = 0; file && i < GetMenuItemCount(file); ++i) {
        char text[64] = {};
        GetMenuStringA(file, UINT(i), text, sizeof text, MF_BYPOSITION);
        if (std::string(text).rfind("Place...", 0) == 0) return GetMenuItemID(file, i);
    }
    return 0;
}

bool near(uint32_t a, uint32_t b) {
    for (int shift : {0, 8, 16}) {
        const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        if (d > 12 || d < -12) return false;
    }
    return true;
}

constexpr int16_t kPlaceDialog = 65;

TEST(PlaceFileXvfb, DISABLED_ThePlacedPictureShowsOnTheScreen) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    const std::string root = sdl_run::prepare(120);
    ASSERT_TRUE(start_shell());
    if (std::string(display::current().name()) != "sdl") GTEST_SKIP() << "SDL opened no window on the server";
    ASSERT_TRUE(create_new_document(400, 300, 72.0, 1, 1, 1, 0xFFFFFF, 0));
    canvas* c = current_canvas;

    constexpr int kWidth = 160, kHeight = 120;
    std::vector<uint32_t> picture(size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            picture[size_t(y) * kWidth + x] =
                kColours[(y >= kHeight / 2 ? 2 : 0) + (x >= kWidth / 2 ? 1 : 0)];
    ASSERT_EQ(write_rgb_jpeg_file((root + "/Quarters.jpg").c_str(), kWidth, kHeight, picture.data()), 0);
    // The open dialog is answered through the window layer's queue: the path typed over the suggested
    // name, then Return.
    g_path = root + "/Quarters.jpg";
    set_file_dialog_observer([](layer_window*, const FileDialogRequest&) {
        set_file_dialog_observer(nullptr);
        for (char ch : g_path)
            post_event(key_down_event, uintptr_t(uint8_t(ch)));
        post_event(key_down_event, uintptr_t(0x0D) | (uintptr_t(0x24) << 8));
    });
    // The Place dialog then takes the scale it offers (the whole picture fits: 100 %) with the server's
    // Return key, pressed once the dialog shows.
    static std::atomic<bool> place_shown{false};
    dialog_answers::when_shown(kPlaceDialog, [](WindowPtr) { place_shown = true; });
    std::atomic<bool> answered{false};
    std::thread answer([&] {
        x_input::connection x;
        if (x.ok() && x_input::wait_for([] { return place_shown.load(); }, 500)) {
            x_input::pause_ms(200);
            x.key("Return");
        }
        answered = true;
    });
    const UINT place = place_command_id();
    ASSERT_NE(place, 0u);
    post_menu_command(place);
    event_loop_state state{};
    const bool placed = run_until(
        state, [c] { return list_count(&c->children) == 1; }, 400);
    while (!answered.load())
        run_event_loop_pass(&state);
    answer.join();
    ASSERT_TRUE(place_shown.load()) << "the Place dialog never showed";
    ASSERT_TRUE(placed);
    set_file_dialog_observer(nullptr);

    // The server shows the frame when it gets to it: the screen is read again until the colours are there.
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    size_t found[4] = {};
    auto all_found = [&] { return found[0] > 2000 && found[1] > 2000 && found[2] > 2000 && found[3] > 2000; };
    for (int i = 0; i < 2500 && !all_found(); ++i) {
        run_until(state, [] { return first_window_needing_update() == nullptr; });
        win32_present();
        usleep(20000);
        ASSERT_TRUE(grab_x_screen(&pixels, &width, &height));
        for (size_t& n : found)
            n = 0;
        for (uint32_t p : pixels)
            for (int k = 0; k < 4; ++k)
                found[k] += near(p, kColours[k]);
    }
    const std::string path = std::string(GESSARY_BUILD_DIR) + "/place_file_xvfb_screen.png";
    EXPECT_TRUE(display::write_png_file(path, pixels.data(), width, height, width));
    for (int k = 0; k < 4; ++k)
        EXPECT_GT(found[k], 2000u) << "quarter " << k << " of the placed picture";
}

TEST(PlaceFileXvfb, ThePlacedPictureShowsOnTheScreen) {
    xvfb_server server("1280x800x24");
    if (!server.running()) GTEST_SKIP() << server.why_not();
    program_scenario::run("PlaceFileXvfb", "ThePlacedPictureShowsOnTheScreen");
}

} // namespace
