// File > Save As chosen with real X input on the program's bar under the sdl presenter, on an X server of
// the test's own (Xvfb), once per picture format: the path typed into the save dialog, then the format's
// options dialog answered by clicks on its items and Return, writes a file of the document with those
// options. The screens with the options dialogs are written as image-formats/jpeg_save_xvfb.png and
// gif_save_xvfb.png in the build folder for a person to look at. Skipped, with the reason, without Xvfb or
// an SDL window.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "AppShell/main_loop.h"
#include "Base/current_document.h"
#include "DocumentWindows/document_window_open.h"
#include "FileFormats/gif_options_dialog.h"
#include "FileFormats/jpeg_options_dialog.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/image_tools.h"
#include "support/menu_on_screen.h"
#include "support/program_scenario.h"
#include "support/sdl_run.h"
#include "support/x_input.h"
#include "support/x_screen.h"
#include "support/xvfb_server.h"

namespace {

std::atomic<bool> g_save_dialog{false}, g_options_shown{false};
constexpr size_t kMostClicks = 2;
std::array<std::atomic<int>, kMostClicks> g_click_h{}, g_click_v{};

struct save_row {
    const char* file;
    int16_t options_dialog;
    std::vector<int16_t> clicks; // the options dialog's items clicked before Return
    const char* screen;
    const char* identify_format;
    const char* identified;
    const char* why;
    int gif_table_bits; // the GIF header's global table size field, -1 for other formats
};

TEST(SavePictureXvfbScenario, DISABLED_SaveAsWithTheFormatsOptions) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    const std::string root = sdl_run::prepare(180);
    ASSERT_TRUE(program_scenario::start_shell());
    if (std::string(display::current().name()) != "sdl") GTEST_SKIP() << "SDL opened no window on the server";
    ASSERT_TRUE(create_new_document(240, 160, 72.0, 1, 1, 1, 0x3060C0, 0));
    menu_on_screen::bar_layout bar;
    ASSERT_TRUE(menu_on_screen::take_bar_layout(root, &bar));
    event_loop_state state{};
    program_scenario::run_until(state, [] { return false; }, 20);
    win32_present();
    set_file_dialog_observer([](layer_window*, const FileDialogRequest&) { g_save_dialog = true; });
    const save_row rows[] = {
        // Item 6: the "Fair" preset.
        {"Saved.jpg", kJpegOptionsDialog, {6}, "image-formats/jpeg_save_xvfb.png", "%m %w %h %Q", "JPEG 240 160 25",
         "saved at the Fair preset", -1},
        // Items 4 and 18: four colours, interlaced.
        {"Saved.gif", kGifOptionsDialog, {4, 18}, "image-formats/gif_save_xvfb.png", "%m %w %h %[interlace]",
         "GIF 240 160 GIF", "saved interlaced", 1},
    };
    for (const save_row& r : rows) {
        SCOPED_TRACE(r.file);
        g_save_dialog = false;
        g_options_shown = false;
        dialog_answers::when_shown(r.options_dialog, [&r](WindowPtr dialog) {
            for (size_t i = 0; i < r.clicks.size() && i < kMostClicks; ++i) {
                const POINT at = dialog_input::screen_point(dialog, dialog_input::item_centre(dialog, r.clicks[i]));
                g_click_h[i] = int(at.x);
                g_click_v[i] = int(at.y);
            }
            g_options_shown = true;
        });
        const std::string path = root + "/" + r.file;
        std::atomic<bool> busy{true};
        std::string why;
        bool chosen = false, dialog = false, options = false;
        x_screen::screen shown;
        std::thread input([&] {
            x_input::connection x;
            auto pause = [] { x_input::pause_ms(20); };
            if (x.ok()) {
                chosen = menu_on_screen::choose(x, bar, "File", "Save As", pause, &why);
                for (int i = 0; i < 300 && chosen && !g_save_dialog; ++i) pause();
                dialog = g_save_dialog;
                if (dialog) {
                    x_input::pause_ms(200);
                    // The name field holds the suggested name, selected: the typed path replaces it.
                    x.type(path);
                    x.key("Return");
                }
                for (int i = 0; i < 500 && dialog && !g_options_shown; ++i) pause();
                options = g_options_shown;
                if (options) {
                    x_input::pause_ms(300);
                    for (size_t i = 0; i < r.clicks.size() && i < kMostClicks; ++i) {
                        x.click(g_click_h[i], g_click_v[i]);
                        x_input::pause_ms(400);
                    }
                    shown.grab();
                    x.key("Return");
                }
                for (int i = 0; i < 300 && options && !std::filesystem::exists(path); ++i) pause();
                x_input::pause_ms(100);
            } else {
                why = "no connection to the X server for its test extension";
            }
            busy = false;
        });
        sdl_run::run_while(state, busy, [&] {
            win32_present();
        });
        input.join();
        dialog_answers::clear();
        ASSERT_TRUE(chosen) << why;
        ASSERT_TRUE(dialog) << "File > Save As showed no save dialog";
        ASSERT_TRUE(options) << "the options dialog was not shown";
        std::filesystem::create_directories(std::string(GESSARY_BUILD_DIR) + "/image-formats");
        EXPECT_TRUE(shown.write(r.screen));
        ASSERT_TRUE(std::filesystem::exists(path)) << "no file was saved";
        if (r.gif_table_bits >= 0) {
            std::ifstream in(path, std::ios::binary);
            char header[11] = {};
            in.read(header, sizeof header);
            EXPECT_EQ(header[10] & 7, r.gif_table_bits) << "a table of four colours";
        }
        if (image_tools::have_imagemagick()) {
            EXPECT_EQ(image_tools::identify(path, r.identify_format), r.identified) << r.why;
        }
    }
    set_file_dialog_observer(nullptr);
}

TEST(SavePictureXvfb, SaveAsWithTheFormatsOptions) {
    xvfb_server server("1280x800x24");
    if (!server.running()) GTEST_SKIP() << server.why_not();
    program_scenario::run("SavePictureXvfbScenario", "SaveAsWithTheFormatsOptions");
}

} // namespace
