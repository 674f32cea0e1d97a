// Select > Widen Selection and Border Selection driven with real X input on the program's bar under the
// sdl presenter, on an X server of the test's own (Xvfb): a rectangle selection made, the item chosen,
// its dialog answered with a number of pixels typed and OK clicked; the selection grows by that many
// pixels, then becomes a band across its edge. The screens are written as selections/widen_xvfb.png and
// selections/border_xvfb.png in the build folder for a person to look at. Skipped, with the reason,
// without Xvfb or an SDL window.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

#include "AppShell/main_loop.h"
#include "Base/current_document.h"
#include "DocumentWindows/document_window_open.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Platform/Display/display.h"
#include "Scripts/undo_record.h"
#include "Selections/selection_commands.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/menu_on_screen.h"
#include "support/program_scenario.h"
#include "support/sdl_run.h"
#include "support/x_input.h"
#include "support/x_screen.h"
#include "support/xvfb_server.h"

namespace selection_edges_xvfb_test {

constexpr int16_t kSelectionEdgeDialog = 192, kOkButton = 1;

bool selected_at(canvas* c, int x, int y) {
    uint32_t p = 0;
    slot_database(c->image_plane)->pb_get(short(y), short(x), 1, &p);
    return (p >> 24) < 128;
}

// Chooses Select > item, types the pixels into its dialog and clicks OK; false with the reason when a
// step could not be taken. The screen is grabbed once the undo list has a newer step.
bool choose_and_answer(const std::string& root, const char* item, const char* pixels, x_screen::screen* screen,
                       std::string* why) {
    menu_on_screen::bar_layout bar;
    if (!menu_on_screen::take_bar_layout(root, &bar)) {
        *why = "no bar layout";
        return false;
    }
    std::atomic<bool> shown{false}, changed{false};
    std::atomic<int> ok_x{0}, ok_y{0};
    dialog_answers::when_shown(kSelectionEdgeDialog, [&](WindowPtr dialog) {
        const POINT o = dialog_input::screen_point(dialog, dialog_input::item_centre(dialog, kOkButton));
        ok_x = o.x;
        ok_y = o.y;
        shown = true;
    });
    const undo_record* before = newest_undo_record();
    std::atomic<bool> busy{true};
    bool chosen = false;
    std::thread input([&] {
        x_input::connection x;
        auto pause = [] { x_input::pause_ms(20); };
        if (x.ok()) {
            chosen = menu_on_screen::choose(x, bar, "Select", item, pause, why);
            for (int i = 0; i < 300 && chosen && !shown.load(); ++i)
                pause();
            if (shown.load()) {
                x_input::pause_ms(200);
                // The pixels field holds the focus with its text selected: typing replaces it.
                x.type(pixels);
                x_input::pause_ms(100);
                x.click(ok_x.load(), ok_y.load());
                for (int i = 0; i < 300 && !changed.load(); ++i)
                    pause();
                x_input::pause_ms(200);
                screen->grab_settled(pause);
            } else if (chosen) {
                *why = "the dialog never showed";
            }
        } else {
            *why = "no connection to the X server for its test extension";
        }
        busy = false;
    });
    event_loop_state state{};
    while (busy.load()) {
        if (!run_event_loop_pass(&state)) break;
        if (newest_undo_record() != before) changed = true;
        if (state.sleep > 2) state.sleep = 2;
    }
    input.join();
    return chosen && shown.load();
}

TEST(SelectionEdgesXvfbScenario, DISABLED_ARectangleSelectionWidenedThenBorderedFromTheMenu) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    const std::string root = sdl_run::prepare(120);
    ASSERT_TRUE(program_scenario::start_shell());
    if (std::string(display::current().name()) != "sdl") GTEST_SKIP() << "SDL opened no window on the server";
    ASSERT_TRUE(create_new_document(240, 320, 72.0, 0, 0, 0, 0xFFFFFF, 0));
    canvas* c = current_canvas;
    ASSERT_NE(c, nullptr);
    const Rect r{60, 80, 160, 240};
    ASSERT_TRUE(make_rectangle_selection(&r, 0, true));
    ASSERT_FALSE(selected_at(c, 72, 100));
    event_loop_state state{};
    program_scenario::run_until(
        state, [] { return false; }, 20);
    mkdir((std::string(GESSARY_BUILD_DIR) + "/selections").c_str(), 0755);

    std::string why;
    x_screen::screen widened;
    ASSERT_TRUE(choose_and_answer(root, "Widen Selection", "10", &widened, &why)) << why;
    EXPECT_TRUE(widened.write("selections/widen_xvfb.png"));
    EXPECT_TRUE(selected_at(c, 72, 100)) << "eight pixels left of the old edge";
    EXPECT_FALSE(selected_at(c, 68, 100)) << "twelve pixels left of it";
    EXPECT_TRUE(selected_at(c, 160, 110)) << "the inside stays";

    x_screen::screen bordered;
    ASSERT_TRUE(choose_and_answer(root, "Border Selection", "6", &bordered, &why)) << why;
    EXPECT_TRUE(bordered.write("selections/border_xvfb.png"));
    EXPECT_TRUE(selected_at(c, 71, 100)) << "on the edge";
    EXPECT_FALSE(selected_at(c, 160, 110)) << "the inside is no longer selected";
    EXPECT_FALSE(selected_at(c, 60, 100));
}

TEST(SelectionEdgesXvfb, ARectangleSelectionWidenedThenBorderedFromTheMenu) {
    xvfb_server server("1280x800x24");
    if (!server.running()) GTEST_SKIP() << server.why_not();
    program_scenario::run("SelectionEdgesXvfbScenario", "ARectangleSelectionWidenedThenBorderedFromTheMenu");
}

} // namespace selection_edges_xvfb_test
