// Masks driven with real X input on the program's bar under the sdl presenter, on an X server of the test's
// own (Xvfb): Window > Channels, then clicks on the Mask List (the second mask's eye hides it, a click on
// the first mask's name makes it the current channel); and Layers > New Layer, then Layers > Layer Mask >
// New Layer Mask giving the new layer its mask. The screens are written as selections/mask_list_xvfb.png
// and selections/layer_mask_xvfb.png in the build folder for a person to look at. Skipped, with the reason,
// without Xvfb or an SDL window.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

#include "AppShell/main_loop.h"
#include "Base/current_document.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "DocumentWindows/document_window_open.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_obj.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/Display/display.h"
#include "SelectionOps/mask_thumb_list.h"
#include "Selections/channel_list.h"
#include "Selections/mask_channel_commands.h"
#include "support/menu_on_screen.h"
#include "support/program_scenario.h"
#include "support/sdl_run.h"
#include "support/x_input.h"
#include "support/x_screen.h"
#include "support/xvfb_server.h"

namespace {

// The DISABLED_ prefix keeps this body out of an ordinary run; the test of the same name at the
// end of the file starts it once an X server is up.
TEST(MaskListXvfbScenario, DISABLED_ChannelsFromTheWindowMenuAndClicksOnTheList) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    const std::string root = sdl_run::prepare(120);
    ASSERT_TRUE(program_scenario::start_shell());
    if (std::string(display::current().name()) != "sdl") GTEST_SKIP() << "SDL opened no window on the server";
    ASSERT_TRUE(create_new_document(240, 160, 72.0, 0, 0, 0, 0xFFFFFF, 0));
    canvas* c = current_canvas;
    ASSERT_NE(c, nullptr);
    new_mask_operation();
    new_mask_operation();
    // The list is brought up to date before it is counted. Two new masks make three entries, so
    // the masks stand at 1 and 2, behind the entry at 0.
    sync_channel_list();
    ASSERT_EQ(count_channel_entries(c), 3);
    channel_entry* first = get_channel_entry_at(c, 1);
    channel_entry* second = get_channel_entry_at(c, 2);
    ASSERT_TRUE(is_channel_visible(second));

    menu_on_screen::bar_layout bar;
    ASSERT_TRUE(menu_on_screen::take_bar_layout(root, &bar));
    event_loop_state state{};
    // The condition never holds, so the event loop uses up its whole limit of 20 before any input
    // is sent.
    program_scenario::run_until(state, [] { return false; }, 20);

    // These two flags cross between the threads. The plain eye and name points are written before
    // shown is set and read after it is seen set; why, chosen and screen are read here after the
    // join.
    std::atomic<bool> busy{true};
    std::atomic<bool> shown{false};
    std::string why;
    bool chosen = false;
    POINT eye{}, name{};
    x_screen::screen screen;
    // Input comes from a second thread because this one has to keep running the event loop that
    // answers it. Failures are put in why and asserted after the join.
    std::thread input([&] {
        x_input::connection x;
        auto pause = [] { x_input::pause_ms(20); };
        if (x.ok()) {
            chosen = menu_on_screen::choose(x, bar, "Window", "Channels", pause, &why);
            // At most 200 pauses of 20 ms, about 4 seconds, and none if the menu choice failed.
            for (int i = 0; i < 200 && chosen && !shown.load(); ++i)
                pause();
            if (shown.load()) {
                x_input::pause_ms(200);
                x.click(eye.x, eye.y);
                x_input::pause_ms(600); // apart from the next click: no double click
                x.click(name.x, name.y);
                x_input::pause_ms(300);
                screen.grab_settled(pause);
            } else if (chosen) {
                why = "the Channels palette never showed";
            }
        } else {
            why = "no connection to the X server for its test extension";
        }
        // Cleared on every path and after the last write to the results, since run_while below
        // goes by this flag.
        busy = false;
    });
    // Runs on the event loop's thread, so the palette is looked at here and not from the input
    // thread. Once shown is set the points stay as they are.
    sdl_run::run_while(state, busy, [&] {
        if (!shown.load()) {
            palette_obj* widget = find_element_quickdraw_rect(kElementMaskList);
            WindowPtr window = widget != nullptr && widget->palette != nullptr ? widget->palette->window : nullptr;
            if (window != nullptr && window->visible) {
                const Point o = port_global_origin(window);
                // The rows are h high, and adding h / 2 aims at the middle of one. With h = 20 the
                // first mask, row 1, is clicked 30 below the list's top and the second, row 2, at
                // 50. The frame is relative to the window, so the window's global origin is added.
                const int16_t h = mask_list_object().CellHeight();
                const Rect& f = widget->frame;
                eye = POINT{o.h + f.left + 8, o.v + f.top + 2 * h + h / 2};
                name = POINT{o.h + f.left + 120, o.v + f.top + h + h / 2};
                shown = true;
            }
        }
    });
    // Joined before the first assertion: a failing ASSERT returns from the test, and destroying a
    // thread that is still joinable ends the process.
    input.join();
    ASSERT_TRUE(chosen) << why;
    ASSERT_TRUE(shown.load()) << why;
    mkdir((std::string(GESSARY_BUILD_DIR) + "/selections").c_str(), 0755);
    EXPECT_TRUE(screen.write("selections/mask_list_xvfb.png"));
    // The mask was asserted visible before the click, so a hidden one is the click's doing.
    EXPECT_FALSE(is_channel_visible(second)) << "the eye hid the second mask";
    EXPECT_EQ(static_cast<channel_entry*>(c->current_channel), first) << "the name made the first mask current";
}

TEST(MaskListXvfbScenario, DISABLED_NewLayerMaskFromTheLayersMenu) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    const std::string root = sdl_run::prepare(120);
    ASSERT_TRUE(program_scenario::start_shell());
    if (std::string(display::current().name()) != "sdl") GTEST_SKIP() << "SDL opened no window on the server";
    ASSERT_TRUE(create_new_document(240, 160, 72.0, 0, 0, 0, 0xFFFFFF, 0));
    canvas* c = current_canvas;
    ASSERT_NE(c, nullptr);
    menu_on_screen::bar_layout bar;
    ASSERT_TRUE(menu_on_screen::take_bar_layout(root, &bar));
    event_loop_state state{};
    program_scenario::run_until(state, [] { return false; }, 20);

    std::atomic<bool> busy{true};
    std::atomic<bool> layered{false};
    std::string why;
    bool chosen = false;
    x_screen::screen screen;
    std::thread input([&] {
        x_input::connection x;
        auto pause = [] { x_input::pause_ms(20); };
        if (x.ok()) {
            if (menu_on_screen::choose(x, bar, "Layers", "New Layer", pause, &why)) {
                // The mask command needs a layer to act on, so the second menu choice waits until
                // the event loop's thread reports a current layer, again for about 4 seconds at
                // most.
                for (int i = 0; i < 200 && !layered.load(); ++i)
                    pause();
                chosen = layered.load() &&
                         menu_on_screen::choose_first_of_submenu(x, bar, "Layers", "Layer Mask", pause, &why);
                x_input::pause_ms(300);
                screen.grab_settled(pause);
            }
        } else {
            why = "no connection to the X server for its test extension";
        }
        busy = false;
    });
    sdl_run::run_while(state, busy, [&] {
        if (current_canvas != nullptr && current_canvas->current_layer != nullptr) layered = true;
    });
    input.join();
    ASSERT_TRUE(chosen) << why;
    mkdir((std::string(GESSARY_BUILD_DIR) + "/selections").c_str(), 0755);
    EXPECT_TRUE(screen.write("selections/layer_mask_xvfb.png"));
    // The command may still be waiting when the input thread ends, so up to 100 more passes are
    // run, stopping as soon as the layer has its mask.
    for (int i = 0; i < 100 && (c->current_layer == nullptr || c->current_layer->layer_mask == nullptr); ++i)
        run_event_loop_pass(&state);
    ASSERT_NE(c->current_layer, nullptr);
    ASSERT_NE(c->current_layer->layer_mask, nullptr) << "New Layer Mask gave the layer its mask";
}

TEST(MaskListXvfb, NewLayerMaskFromTheLayersMenu) {
    // The server is a local of the test, so it is there for the whole of the scenario run below.
    xvfb_server server("1280x800x24");
    if (!server.running()) GTEST_SKIP() << server.why_not();
    program_scenario::run("MaskListXvfbScenario", "NewLayerMaskFromTheLayersMenu");
}

TEST(MaskListXvfb, ChannelsFromTheWindowMenuAndClicksOnTheList) {
    xvfb_server server("1280x800x24");
    if (!server.running()) GTEST_SKIP() << server.why_not();
    program_scenario::run("MaskListXvfbScenario", "ChannelsFromTheWindowMenuAndClicksOnTheList");
}

} // namespace
