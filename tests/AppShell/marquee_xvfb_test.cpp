// Under an X server of its own (Xvfb), the program with the sdl presenter shows a selection's marching
// ants and moves them while the mouse rests over the document: the event loop runs on its own clock, the
// real pointer is moved onto the picture and left there, and two screens read back from the server, taken
// before and after the ants' next step, differ only on the outline. The second screen is written to
// selections/marquee_xvfb.png in the build folder. Skipped, with the reason, without Xvfb or an SDL window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "AppShell/main_loop.h"
#include "Base/current_document.h"
#include "DocumentWindows/document_window_open.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"
#include "Selections/frisket.h"
#include "Selections/frisket_render.h"
#include "Selections/selection_marquee.h"
#include "Selections/selection_state.h"
#include "marquee_outline_pixels.h"
#include "support/path_test_paths.h"
#include "support/program_scenario.h"
#include "support/sdl_run.h"
#include "support/x_input.h"
#include "support/x_screen.h"
#include "support/xvfb_server.h"

namespace {

using program_scenario::run_until;
using program_scenario::start_shell;

TEST(MarqueeXvfb, DISABLED_TheAntsMarchOnTheScreenWhileTheMouseRests) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    sdl_run::prepare(120);
    ASSERT_TRUE(start_shell());
    if (std::string(display::current().name()) != "sdl") GTEST_SKIP() << "SDL opened no window on the server";
    ASSERT_TRUE(create_new_document(320, 240, 72.0, 1, 1, 1, 0xFFFFFF, 0));
    canvas* c = current_canvas;
    ASSERT_NE(c, nullptr);
    auto* window = static_cast<WindowPtr>(c->window);
    event_loop_state state{};
    program_scenario::run_passes(state, 30);

    // The selection as the frisket tools leave one: a slanted outline rendered into the mask.
    frisket* f = path_test::polygon_path({{60 << 16, 40 << 16}, {260 << 16, 60 << 16}, {240 << 16, 200 << 16},
                                          {80 << 16, 180 << 16}});
    f->flags |= frisket_selected;
    list_insert_after(c->friskets.prev, as_node(f));
    render_friskets_to_mask(c, &c->friskets, &c->selection_bounds);
    turn_selection_drawing_on();

    // The real pointer onto the picture, then left at rest.
    x_input::connection x;
    ASSERT_TRUE(x.ok());
    Rect content{};
    get_window_bounds(window, window_bounds_content, &content);
    x.move((content.left + content.right) / 2, (content.top + content.bottom) / 2);
    run_until(state, [&] { return marquee_valid != 0; }, 400);
    ASSERT_EQ(marquee_valid, 1) << "the ants were drawn";
    // A few more passes so the move's events are all taken and the ants stepped at least once.
    const uint16_t first = marquee_phase;
    run_until(state, [&] { return marquee_phase != first; }, 400);

    x_screen::screen a, b;
    auto pause = [] { x_input::pause_ms(20); };
    win32_present();
    ASSERT_TRUE(a.grab_settled(pause));
    const uint16_t phase = marquee_phase;
    ASSERT_TRUE(run_until(state, [&] { return marquee_phase != phase; }, 400)) << "the ants moved on";
    win32_present();
    ASSERT_TRUE(b.grab_settled(pause));
    std::filesystem::create_directories(std::string(GESSARY_BUILD_DIR) + "/selections");
    EXPECT_TRUE(b.write("selections/marquee_xvfb.png"));

    ASSERT_EQ(a.px.size(), b.px.size());
    int differing = 0, off_outline = 0;
    for (int y = 0; y < a.height; ++y)
        for (int xx = 0; xx < a.width; ++xx) {
            const size_t i = size_t(y) * a.width + xx;
            if (a.px[i] == b.px[i]) continue;
            ++differing;
            if (!on_marquee_outline(window, xx, y) && ++off_outline <= 5)
                ADD_FAILURE() << "changed off the outline at " << xx << "," << y;
        }
    EXPECT_GT(differing, 50) << "the stripes moved on the server's screen";
    EXPECT_EQ(off_outline, 0);
}

TEST(MarqueeXvfb, TheAntsMarchOnTheScreenWhileTheMouseRests) {
    xvfb_server server("1280x800x24");
    if (!server.running()) GTEST_SKIP() << server.why_not();
    program_scenario::run("MarqueeXvfb", "TheAntsMarchOnTheScreenWhileTheMouseRests");
}

} // namespace
