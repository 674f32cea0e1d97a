// The image browser from File > Open, driven with real X input under the sdl presenter on an X server of
// the test's own (Xvfb): the folder typed into the open dialog, Browse, a cell clicked and Return open
// that file as a document. The screen with the browser up is written as libraries/browser_xvfb.png in the
// build folder for a person to look at. Skipped, with the reason, without Xvfb, ImageMagick or an SDL
// window.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "AppShell/main_loop.h"
#include "Base/current_document.h"
#include "DocumentWindows/document_window_open.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/Display/display.h"
#include "support/effect_dialog_run.h"
#include "support/image_tools.h"
#include "support/menu_on_screen.h"
#include "support/program_scenario.h"
#include "support/sdl_run.h"
#include "support/x_input.h"
#include "support/x_screen.h"
#include "support/xvfb_server.h"

namespace browser_xvfb_test {

constexpr int16_t kBrowseButton = 9;
constexpr uint32_t kFilledCell = 0xC0C0C0;

std::mutex g_lock;
effect_dialog_run::dialog_place g_open_dialog;
std::atomic<bool> g_open_shown{false};

TEST(BrowserXvfbScenario, DISABLED_FileOpenBrowseOpensTheChosenFile) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    if (!image_tools::have_imagemagick()) GTEST_SKIP() << "ImageMagick (convert) is not installed";
    const std::string root = sdl_run::prepare(180);
    const std::string folder = root + "/Pictures";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(image_tools::run({"convert", "-size", "64x48", "gradient:red-blue", folder + "/photo.jpg"}));
    ASSERT_TRUE(image_tools::run({"convert", "-size", "50x40", "xc:#20a040", folder + "/scan.tif"}));
    ASSERT_TRUE(program_scenario::start_shell());
    if (std::string(display::current().name()) != "sdl") GTEST_SKIP() << "SDL opened no window on the server";
    menu_on_screen::bar_layout bar;
    ASSERT_TRUE(menu_on_screen::take_bar_layout(root, &bar));
    event_loop_state state{};
    program_scenario::run_until(
        state, [] { return false; }, 20);
    set_file_dialog_observer([](layer_window* dialog, const FileDialogRequest&) {
        const std::lock_guard<std::mutex> hold(g_lock);
        g_open_dialog = effect_dialog_run::place_of(reinterpret_cast<WindowPtr>(dialog));
        g_open_shown = true;
    });
    effect_dialog_run::awaited_dialog browser(61);

    std::atomic<bool> busy{true}, opened{false};
    std::string why;
    std::thread input([&] {
        x_input::connection x;
        auto pause = [] { x_input::pause_ms(20); };
        auto fail = [&](const std::string& w) {
            why = w;
            busy = false;
        };
        if (!x.ok()) return fail("no connection to the X server for its test extension");
        if (!menu_on_screen::choose(x, bar, "File", "Open", pause, &why)) return fail(why);
        for (int i = 0; i < 300 && !g_open_shown; ++i)
            pause();
        if (!g_open_shown) return fail("File > Open showed no open dialog");
        x_input::pause_ms(200);
        // The typed folder moves the dialog's list there; Browse shows that folder.
        x.type(folder + "/");
        x.key("Return");
        x_input::pause_ms(200);
        RECT browse{};
        {
            const std::lock_guard<std::mutex> hold(g_lock);
            browse = g_open_dialog.on_screen(kBrowseButton);
        }
        x.click((browse.left + browse.right) / 2, (browse.top + browse.bottom) / 2);
        for (int i = 0; i < 300 && !browser.shown(); ++i)
            pause();
        if (!browser.shown()) return fail("Browse showed no browser");
        const effect_dialog_run::dialog_place d = browser.place();
        // The first cell (photo.jpg) once it is drawn: its grey, 80 pixels down its middle.
        const RECT frame = d.on_screen(3);
        const POINT first{frame.left + 1 + 63, frame.top + 1 + 80};
        x_screen::screen shown;
        if (!x_screen::wait_for(
                &shown, [&](const x_screen::screen& s) { return s.at(first.x, first.y) == kFilledCell; }, 300,
                pause))
            return fail("the browser's cells were not drawn");
        x.click(first.x, first.y);
        x_input::pause_ms(300);
        shown.grab_settled(pause);
        shown.write("libraries/browser_xvfb.png");
        x.key("Return");
        for (int i = 0; i < 500 && !opened; ++i)
            pause();
        busy = false;
    });
    sdl_run::run_while(state, busy, [&] {
        if (current_canvas && pstring_text(current_canvas->file_name) == "photo.jpg") opened = true;
    });
    input.join();
    set_file_dialog_observer(nullptr);
    ASSERT_TRUE(why.empty()) << why;
    ASSERT_TRUE(opened) << "the chosen file was not opened";
    EXPECT_EQ(current_canvas->width, 64);
    EXPECT_EQ(current_canvas->height, 48);
}

TEST(BrowserXvfb, FileOpenBrowseOpensTheChosenFile) {
    xvfb_server server("1280x800x24");
    if (!server.running()) GTEST_SKIP() << server.why_not();
    program_scenario::run("BrowserXvfbScenario", "FileOpenBrowseOpensTheChosenFile");
}

} // namespace browser_xvfb_test
