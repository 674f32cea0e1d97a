// Edit > Copy and Edit > Paste chosen with real X input on the program's bar under the sdl presenter, on an
// X server of the test's own (Xvfb): the copied rectangle of the document comes back as a pasted layer of
// the same pixels, and the screen is written as selections/clipboard_xvfb.png in the build folder for a
// person to look at. Skipped, with the reason, without Xvfb or an SDL window.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "AppShell/main_loop.h"
#include "Base/app_globals.h"
#include "Base/current_document.h"
#include "DocumentWindows/document_frame.h"
#include "DocumentWindows/document_window_open.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_menus.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"
#include "Platform/Win32/win32_constants.h"
#include "Selections/clipboard_layer.h"
#include "support/menu_on_screen.h"
#include "support/program_scenario.h"
#include "support/sdl_run.h"
#include "support/x_input.h"
#include "support/x_screen.h"
#include "support/xvfb_server.h"

namespace {

// A checkerboard of 8-pixel cells whose lighter cells also vary with x and y, so a copy shifted by
// a pixel or so does not match. At (20, 10) the cell sum is 2 + 1, odd, giving 0x2060C0; at (24,
// 10) it is 3 + 1, even, giving red 224, green 20, blue 0x30. The top byte stays 0, which is
// opaque.
uint32_t stripes(int x, int y) {
    return ((x / 8 + y / 8) % 2) ? 0x2060C0u : uint32_t(200 + x % 50) << 16 | uint32_t(y * 2) << 8 | 0x30u;
}

// The DISABLED_ prefix keeps gtest from running this in an ordinary pass; ClipboardMenusXvfb below
// asks for it by name once its server is up.
TEST(ClipboardMenusXvfbScenario, DISABLED_CopyAndPasteFromTheEditMenu) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    const std::string root = sdl_run::prepare(120);
    ASSERT_TRUE(program_scenario::start_shell());
    if (std::string(display::current().name()) != "sdl") GTEST_SKIP() << "SDL opened no window on the server";
    ASSERT_TRUE(create_new_document(240, 160, 72.0, 0, 0, 0, 0xFFFFFF, 0));
    canvas* c = current_canvas;
    ASSERT_NE(c, nullptr);
    std::vector<uint32_t> row(240);
    for (int y = 0; y < 160; ++y) {
        for (int x = 0; x < 240; ++x)
            row[size_t(x)] = stripes(x, y);
        slot_database(c->image_plane)->pb_put(int16_t(y), 0, 240, row.data());
    }
    // A rectangle selection, as the rectangle tool leaves one.
    const Rect area{10, 20, 70, 110};
    // Rect runs top, left, bottom, right, so this is 60 rows by 90 columns, the size the pasted
    // layer must have.
    c->op_rect = area;
    c->selection_is_rect = 1;
    c->selection_active = 1;
    invalidate_all_document_windows();

    menu_on_screen::bar_layout bar;
    ASSERT_TRUE(menu_on_screen::take_bar_layout(root, &bar));
    event_loop_state state{};
    // The condition is never true, so the loop simply turns until its limit, before any input
    // arrives.
    program_scenario::run_until(state, [] { return false; }, 20);
    win32_present();

    std::atomic<bool> busy{true};
    std::string why;
    bool copied = false, pasted = false;
    x_screen::screen shown;
    // The thread plays the user while the main thread runs the event loop. It records results
    // instead of asserting, and no ASSERT may stand between here and the join: an early return
    // would destroy a joinable thread and end the process.
    std::thread input([&] {
        x_input::connection x;
        auto pause = [] { x_input::pause_ms(20); };
        if (x.ok()) {
            copied = menu_on_screen::choose(x, bar, "Edit", "Copy", pause, &why);
            // Paste waits until Copy has made its picture, for at most 100 pauses of 20 ms.
            // Running out of time leaves the flag set; the null checks after the join catch it.
            for (int i = 0; i < 100 && copied && !clipboard_layer; ++i)
                pause();
            pasted = copied && menu_on_screen::choose(x, bar, "Edit", "Paste", pause, &why);
            for (int i = 0; i < 100 && pasted && current_canvas && !current_canvas->current_layer; ++i)
                pause();
            x_input::pause_ms(200);
            shown.grab_settled(pause);
        } else {
            why = "no connection to the X server for its test extension";
        }
        // Reached on both branches, since the main thread's loop runs on this flag.
        busy = false;
    });
    sdl_run::run_while(state, busy);
    input.join();
    ASSERT_TRUE(copied) << why;
    ASSERT_TRUE(pasted) << why;
    mkdir((std::string(GESSARY_BUILD_DIR) + "/selections").c_str(), 0755);
    EXPECT_TRUE(shown.write("selections/clipboard_xvfb.png"));

    ASSERT_NE(clipboard_layer, nullptr);
    picture* layer = c->current_layer;
    ASSERT_NE(layer, nullptr) << "Paste made a layer";
    ASSERT_EQ(layer->bounds.bottom - layer->bounds.top, 60);
    ASSERT_EQ(layer->bounds.right - layer->bounds.left, 90);
    std::vector<uint32_t> got(90);
    bool same = true;
    for (int y = 0; y < 60 && same; ++y) {
        // Bounds are in document coordinates; subtracting the origin gives the row and column in
        // the layer's own plane, so the check holds wherever Paste placed the layer.
        slot_database(layer->image_plane)
            ->pb_get(int16_t(layer->bounds.top - layer->origin_v + y), int16_t(layer->bounds.left - layer->origin_h),
                     90, got.data());
        for (int x = 0; x < 90 && same; ++x)
            same = got[size_t(x)] == stripes(area.left + x, area.top + y);
    }
    EXPECT_TRUE(same) << "the pasted layer holds the copied pixels";
}

TEST(ClipboardMenusXvfb, CopyAndPasteFromTheEditMenu) {
    // A local of the test, so the server outlives the scenario run below.
    xvfb_server server("1280x800x24");
    if (!server.running()) GTEST_SKIP() << server.why_not();
    program_scenario::run("ClipboardMenusXvfbScenario", "CopyAndPasteFromTheEditMenu");
}

} // namespace
