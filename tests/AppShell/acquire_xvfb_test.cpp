// File > Acquire > Acquire... chosen with real X input on the program's bar under the sdl presenter, on an
// X server of the test's own (Xvfb), with SANE's test device as the scanner: the source's window shows,
// Scan is clicked, and the new document holds the picture scanimage gives for the same settings. The
// screen with the scanned document is written as image-formats/acquire_xvfb.png in the build folder for a
// person to look at. Skipped, with the reason, without Xvfb or an SDL window.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "AppShell/main_loop.h"
#include "Base/current_document.h"
#include "DocumentWindows/document_window_open.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/menu_on_screen.h"
#include "support/program_scenario.h"
#include "support/sane_test_devices.h"
#include "support/sdl_run.h"
#include "support/x_input.h"
#include "support/x_screen.h"
#include "support/xvfb_server.h"

namespace {

constexpr int16_t kScanItem = 1;
std::atomic<bool> g_source_shown{false};
std::atomic<int> g_scan_h{0}, g_scan_v{0};

TEST(AcquireXvfbScenario, DISABLED_FileAcquireScansANewDocument) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    const std::string root = sdl_run::prepare(180);
    // The scanner's settings are in place before the program starts its scanning code.
    sane_test_devices::use("mode Color\n");
    ASSERT_TRUE(program_scenario::start_shell());
    if (std::string(display::current().name()) != "sdl") GTEST_SKIP() << "SDL opened no window on the server";
    menu_on_screen::bar_layout bar;
    ASSERT_TRUE(menu_on_screen::take_bar_layout(root, &bar));
    event_loop_state state{};
    program_scenario::run_until(state, [] { return false; }, 20);
    win32_present();
    // The source's window: where its Scan button is on the screen.
    dialog_answers::when_shown(0, [](WindowPtr w) {
        const POINT scan = dialog_input::screen_point(w, dialog_input::item_centre(w, kScanItem));
        g_scan_h = int(scan.x);
        g_scan_v = int(scan.y);
        g_source_shown = true;
    });

    const size_t documents = open_document_list().size();
    std::atomic<bool> busy{true}, scanned{false};
    std::string why;
    bool chosen = false, source = false;
    x_screen::screen shown;
    std::thread input([&] {
        x_input::connection x;
        auto pause = [] { x_input::pause_ms(20); };
        if (x.ok()) {
            chosen = menu_on_screen::choose_first_of_submenu(x, bar, "File", "Acquire", pause, &why);
            for (int i = 0; i < 300 && chosen && !g_source_shown; ++i) pause();
            source = g_source_shown;
            if (source) {
                x_input::pause_ms(300);
                shown.grab();
                shown.write("image-formats/acquire_source_xvfb.png");
                x.click(g_scan_h, g_scan_v);
            }
            for (int i = 0; i < 500 && source && !scanned; ++i) pause();
            if (scanned) {
                x_input::pause_ms(400);
                shown.grab();
            }
        } else {
            why = "no connection to the X server for its test extension";
        }
        busy = false;
    });
    sdl_run::run_while(state, busy, [&] {
        win32_present();
        if (open_document_list().size() > documents) scanned = true;
    });
    input.join();
    dialog_answers::clear();
    ASSERT_TRUE(chosen) << why;
    ASSERT_TRUE(source) << "File > Acquire showed no source window";
    ASSERT_TRUE(scanned) << "Scan made no document";
    EXPECT_TRUE(shown.write("image-formats/acquire_xvfb.png"));
    canvas* c = open_document_list().back();
    ASSERT_EQ(c->width, 39);
    ASSERT_EQ(c->height, 78);
    const sane_test_devices::pnm theirs = sane_test_devices::scanimage_picture();
    if (theirs.pixels.empty()) GTEST_SKIP() << "scanimage (sane-utils) is not installed: the picture is not compared";
    std::vector<uint32_t> ours(size_t(c->width) * size_t(c->height));
    for (int16_t y = 0; y < c->height; ++y)
        slot_database(c->image_plane)->pb_get(y, 0, c->width, ours.data() + size_t(y) * size_t(c->width));
    EXPECT_EQ(ours, theirs.pixels) << "the document holds what scanimage gives";
}

TEST(AcquireXvfb, FileAcquireScansANewDocument) {
    xvfb_server server("1280x800x24");
    if (!server.running()) GTEST_SKIP() << server.why_not();
    program_scenario::run("AcquireXvfbScenario", "FileAcquireScansANewDocument");
}

} // namespace
