// A frame stack saved as an AVI movie with real X input under the sdl presenter, on an X server of the
// test's own (Xvfb): the stack made from the document (its file named in the save dialog, its options
// taken with Return), then File > Save As, "AVI movie" clicked in the movie dialog, the movie's path typed
// and Motion JPEG clicked in the compression dialog. The screen with the frame stack palette and the
// compression dialog is written as image-formats/movie_save_xvfb.png in the build folder for a person to
// look at. Skipped, with the reason, without Xvfb or an SDL window.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "AppShell/main_loop.h"
#include "Base/current_document.h"
#include "DocumentWindows/document_window_open.h"
#include "FileFormats/frame_stack_operations.h"
#include "FileFormats/frame_stack_palette.h"
#include "Platform/AVIFile/avi_compression_dialog.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/menu_on_screen.h"
#include "support/movie_tools.h"
#include "support/program_scenario.h"
#include "support/sdl_run.h"
#include "support/x_input.h"
#include "support/x_screen.h"
#include "support/xvfb_server.h"

namespace {

// Shared between the dialog observers and the input thread, hence atomic. A click position is
// stored before its dialog's shown flag, so a thread that sees the flag set also sees the
// position.
std::atomic<int> g_movie_file_dialogs{0};
std::atomic<bool> g_movie_options_shown{false}, g_movie_choice_shown{false}, g_movie_compression_shown{false};
std::atomic<int> g_movie_avi_h{0}, g_movie_avi_v{0}, g_movie_mjpeg_h{0}, g_movie_mjpeg_v{0};

TEST(SaveMovieXvfbScenario, DISABLED_AStackSavedAsAnAviMovie) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    const std::string root = sdl_run::prepare(180);
    ASSERT_TRUE(program_scenario::start_shell());
    if (std::string(display::current().name()) != "sdl") GTEST_SKIP() << "SDL opened no window on the server";
    ASSERT_TRUE(create_new_document(96, 64, 72.0, 1, 1, 1, 0x3060C0, 0));
    menu_on_screen::bar_layout bar;
    ASSERT_TRUE(menu_on_screen::take_bar_layout(root, &bar));
    event_loop_state state{};
    // The condition is never true, so the loop runs to its limit of 20 before any input begins.
    program_scenario::run_until(state, [] { return false; }, 20);
    win32_present();
    // Counts both file dialogs: the first takes the stack's path and the second the movie's, so
    // the input thread waits for 1 and later for 2.
    set_file_dialog_observer([](layer_window*, const FileDialogRequest&) { ++g_movie_file_dialogs; });
    dialog_answers::when_shown(169, [](WindowPtr) { g_movie_options_shown = true; });
    dialog_answers::when_shown(193, [](WindowPtr dialog) {
        // The X click needs a place on the screen, so the item's centre is converted while its
        // dialog is there to measure.
        const POINT avi = dialog_input::screen_point(dialog, dialog_input::item_centre(dialog, 4));
        g_movie_avi_h = int(avi.x);
        g_movie_avi_v = int(avi.y);
        g_movie_choice_shown = true;
    });
    dialog_answers::when_titled("Video Compression", [](WindowPtr dialog) {
        const POINT p = dialog_input::screen_point(dialog, dialog_input::item_centre(dialog, avi_dialog_motion_jpeg));
        g_movie_mjpeg_h = int(p.x);
        g_movie_mjpeg_v = int(p.y);
        g_movie_compression_shown = true;
    });

    const std::string stack_path = root + "/Take.fs", movie_path = root + "/Take.avi";
    // The input thread clears busy on both its ways out, which ends the program's loop below.
    // stack_made goes the other way and tells that thread that the frame stack call has returned
    // with a stack.
    std::atomic<bool> busy{true}, stack_made{false};
    std::string why;
    bool chosen = false, choice = false, compression = false;
    x_screen::screen shown, palette;
    // Input comes from a second thread because this one is held inside
    // new_frame_stack_from_picture, and later in the event loop, while the dialogs wait for keys
    // and clicks.
    std::thread input([&] {
        x_input::connection x;
        if (!x.ok()) {
            why = "no connection to the X server for its test extension";
            busy = false;
            return;
        }
        // The stack's file and options.
        if (x_input::wait_for([] { return g_movie_file_dialogs >= 1; }, 300)) {
            x_input::pause_ms(200);
            x.type(stack_path);
            x.key("Return");
        }
        if (x_input::wait_for([] { return g_movie_options_shown.load(); }, 300)) {
            x_input::pause_ms(200);
            x.key("Return");
        }
        x_input::wait_for([&] { return stack_made.load(); }, 500);
        x_input::pause_ms(400);
        palette.grab();
        // Each step from here needs the one before it. After a failure the rest are skipped, so
        // the first flag still false names the step that went wrong.
        chosen = stack_made && menu_on_screen::choose(x, bar, "File", "Save As", [] { x_input::pause_ms(20); }, &why);
        choice = chosen && x_input::wait_for([] { return g_movie_choice_shown.load(); }, 300);
        if (choice) {
            x_input::pause_ms(200);
            x.click(g_movie_avi_h, g_movie_avi_v);
            x_input::pause_ms(100);
            x.key("Return");
        }
        if (choice && x_input::wait_for([] { return g_movie_file_dialogs >= 2; }, 300)) {
            x_input::pause_ms(200);
            x.type(movie_path);
            x.key("Return");
        }
        compression = choice && x_input::wait_for([] { return g_movie_compression_shown.load(); }, 300);
        if (compression) {
            x_input::pause_ms(200);
            x.click(g_movie_mjpeg_h, g_movie_mjpeg_v);
            x_input::pause_ms(300);
            shown.grab();
            x.key("Return");
        }
        // The wait has a limit, so a movie that never appears still lets busy be cleared and the
        // existence check below report it.
        x_input::wait_for([&] { return std::filesystem::exists(movie_path); }, 300);
        x_input::pause_ms(100);
        busy = false;
    });
    // Returns after its dialogs have been answered. The 3 is the number of frames, which the probe
    // below reads back from the movie.
    const bool made = new_frame_stack_from_picture(3);
    stack_made = made;
    sdl_run::run_while(state, busy, [&] {
        win32_present();
    });
    // Joined before the next ASSERT can return, since destroying a std::thread that is still
    // joinable ends the process. After the join, why, the step flags and both screen pictures can
    // be read without a race.
    input.join();
    set_file_dialog_observer(nullptr);
    dialog_answers::clear();
    std::filesystem::create_directories(std::string(GESSARY_BUILD_DIR) + "/image-formats");
    // Written ahead of the ASSERTs, so the palette's picture is kept even when a later step
    // failed.
    EXPECT_TRUE(palette.write("image-formats/frame_stack_palette_xvfb.png"));
    ASSERT_TRUE(made) << "the frame stack was not made";
    EXPECT_NE(frame_stack_palette_window(), nullptr) << "no frame stack palette";
    ASSERT_TRUE(chosen) << why;
    ASSERT_TRUE(choice) << "File > Save As showed no movie dialog";
    ASSERT_TRUE(compression) << "the compression dialog was not shown";
    EXPECT_TRUE(shown.write("image-formats/movie_save_xvfb.png"));
    ASSERT_TRUE(std::filesystem::exists(movie_path)) << "no movie was saved";
    if (movie_tools::have_ffmpeg()) {
        const auto probed = movie_tools::probe(movie_path, "stream=codec_name,width,height,nb_read_frames", true);
        EXPECT_EQ(movie_tools::value_of(probed, "codec_name"), "mjpeg");
        EXPECT_EQ(movie_tools::value_of(probed, "width"), "96");
        EXPECT_EQ(movie_tools::value_of(probed, "height"), "64");
        EXPECT_EQ(movie_tools::value_of(probed, "nb_read_frames"), "3");
    }
}

// The server is a local made before the run, so it lasts until the scenario has returned.
TEST(SaveMovieXvfb, AStackSavedAsAnAviMovie) {
    xvfb_server server("1280x800x24");
    if (!server.running()) GTEST_SKIP() << server.why_not();
    program_scenario::run("SaveMovieXvfbScenario", "AStackSavedAsAnAviMovie");
}

} // namespace
