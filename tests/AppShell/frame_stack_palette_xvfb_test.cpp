// The frame stack palette's buttons under the sdl presenter, by real X input on an X server of the test's
// own (Xvfb): a click on step forward moves one frame; held, it repeats until released, showing its
// pressed face meanwhile. The screen while it is held is written as image-formats/
// frame_stack_buttons_xvfb.png in the build folder for a person to look at. Skipped, with the reason,
// without Xvfb or an SDL window.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "AppShell/main_loop.h"
#include "DocumentWindows/document_window_open.h"
#include "FileFormats/frame_stack_operations.h"
#include "FileFormats/frame_stack_palette.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/program_scenario.h"
#include "support/sdl_run.h"
#include "support/x_input.h"
#include "support/x_screen.h"
#include "support/xvfb_server.h"

namespace {

std::atomic<int> g_palette_file_dialogs{0};
std::atomic<bool> g_palette_options_shown{false};

// The stack's current frame as the program's thread leaves it; read while that thread follows a held
// button, so read as an atomic.
int32_t current_frame_now() {
    frame_stack* stack = current_frame_stack;
    return stack ? std::atomic_ref<decltype(frame_stack::current_frame)>(stack->current_frame).load() : -1;
}

TEST(FrameStackPaletteXvfbScenario, DISABLED_StepForwardRepeatsWhileHeld) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    const std::string root = sdl_run::prepare(180);
    ASSERT_TRUE(program_scenario::start_shell());
    if (std::string(display::current().name()) != "sdl") GTEST_SKIP() << "SDL opened no window on the server";
    ASSERT_TRUE(create_new_document(96, 64, 72.0, 1, 1, 1, 0x3060C0, 0));
    event_loop_state state{};
    program_scenario::run_until(state, [] { return false; }, 20);
    win32_present();
    set_file_dialog_observer([](layer_window*, const FileDialogRequest&) { ++g_palette_file_dialogs; });
    dialog_answers::when_shown(169, [](WindowPtr) { g_palette_options_shown = true; });

    const std::string stack_path = root + "/Steps.fs";
    std::atomic<bool> busy{true}, stack_made{false};
    std::atomic<int> forward_x{0}, forward_y{0};
    std::atomic<int32_t> after_click{-1}, while_held{-1};
    x_screen::screen held;
    std::string why;
    std::thread input([&] {
        x_input::connection x;
        if (!x.ok()) {
            why = "no connection to the X server for its test extension";
            busy = false;
            return;
        }
        if (x_input::wait_for([] { return g_palette_file_dialogs >= 1; }, 300)) {
            x_input::pause_ms(200);
            x.type(stack_path);
            x.key("Return");
        }
        if (x_input::wait_for([] { return g_palette_options_shown.load(); }, 300)) {
            x_input::pause_ms(200);
            x.key("Return");
        }
        if (!x_input::wait_for([&] { return stack_made.load() && forward_x > 0; }, 500)) {
            why = "the stack and its palette were not made";
            busy = false;
            return;
        }
        x_input::pause_ms(300);
        // A click: one step.
        x.click(forward_x, forward_y);
        x_input::wait_for([] { return current_frame_now() == 1; }, 300);
        x_input::pause_ms(300);
        after_click = current_frame_now();
        // Held: steps until the stack has gone past its last frame, making new ones.
        x.move(forward_x, forward_y);
        x.press();
        x_input::wait_for([] { return current_frame_now() >= 5; }, 500);
        while_held = current_frame_now();
        held.grab();
        x.release();
        x_input::pause_ms(300);
        busy = false;
    });
    const bool made = new_frame_stack_from_picture(3);
    stack_made = made;
    if (WindowPtr palette = frame_stack_palette_window()) {
        const POINT p = dialog_input::screen_point(palette, dialog_input::item_centre(palette, frame_palette_forward));
        forward_y = int(p.y);
        forward_x = int(p.x);
    }
    sdl_run::run_while(state, busy, [&] {
        win32_present();
    });
    input.join();
    set_file_dialog_observer(nullptr);
    dialog_answers::clear();
    ASSERT_TRUE(made) << "the frame stack was not made";
    ASSERT_TRUE(why.empty()) << why;
    std::filesystem::create_directories(std::string(GESSARY_BUILD_DIR) + "/image-formats");
    EXPECT_TRUE(held.write("image-formats/frame_stack_buttons_xvfb.png"));
    EXPECT_EQ(after_click.load(), 1) << "a click steps once";
    EXPECT_GE(while_held.load(), 5) << "held, the button steps on";
    EXPECT_GE(current_frame_now(), while_held.load());
    // While held the button shows its pressed face: its top-left corner dark, not the light edge.
    const uint32_t corner = held.at(forward_x - 15, forward_y - 10) & 0xFFFFFFu;
    EXPECT_EQ(corner, 0x404040u) << std::hex << corner;
}

TEST(FrameStackPaletteXvfb, StepForwardRepeatsWhileHeld) {
    xvfb_server server("1280x800x24");
    if (!server.running()) GTEST_SKIP() << server.why_not();
    program_scenario::run("FrameStackPaletteXvfbScenario", "StepForwardRepeatsWhileHeld");
}

} // namespace
