// The marching ants in a started program: with a selection and the mouse at rest, the idle step draws
// the outline whole once and then, every 4 ticks, moves its stripes by one row; two frames 4 ticks apart
// differ only on the outline. The frames are written as selections/marquee_a.png and marquee_b.png.
#include <gtest/gtest.h>

#include <vector>

#include "AppShell/cursor_tracking.h"
#include "Base/app_globals.h"
#include "Base/current_document.h"
#include "DocumentWindows/document_window_open.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_events.h"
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
#include "support/window_png.h"

namespace {

using program_scenario::private_environment;
using program_scenario::start_shell;

struct frame_copy {
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
};

frame_copy grab() {
    win32_present();
    frame_copy f;
    const uint32_t* p = display::frame(&f.width, &f.height);
    if (p != nullptr) f.pixels.assign(p, p + size_t(f.width) * size_t(f.height));
    return f;
}

TEST(MarqueeScenario, DISABLED_TheAntsMarchWhileTheMouseRests) {
    private_environment();
    ASSERT_TRUE(start_shell());
    ASSERT_TRUE(create_new_document(200, 150, 72.0, 1, 1, 1, 0xFFFFFF, 0));
    canvas* c = current_canvas;
    ASSERT_NE(c, nullptr);
    event_loop_state state{};
    program_scenario::run_passes(state, 20);

    // A selection of a slanted four-sided outline, as the frisket tools leave one.
    frisket* f = path_test::polygon_path({{40 << 16, 30 << 16}, {160 << 16, 45 << 16}, {150 << 16, 120 << 16},
                                          {55 << 16, 110 << 16}});
    f->flags |= frisket_selected;
    list_insert_after(c->friskets.prev, as_node(f));
    render_friskets_to_mask(c, &c->friskets, &c->selection_bounds);
    turn_selection_drawing_on();
    auto* window = static_cast<WindowPtr>(c->window);

    // The mouse rests: null events only, the pointer away from the window.
    event_record idle{};
    idle.where = Point{5, 5};
    dar_input::set_ticks_for_testing(1000);
    g_app.marching_ants = 0;
    track_mouse_idle(&idle);
    EXPECT_EQ(g_app.marching_ants, 1) << "the ants were drawn";
    EXPECT_EQ(marquee_valid, 1);
    const uint16_t phase = marquee_phase;
    const frame_copy a = grab();
    EXPECT_FALSE(window_png::write_window(window, "selections", "marquee_a.png").empty());

    dar_input::set_ticks_for_testing(1004);
    track_mouse_idle(&idle);
    EXPECT_EQ(marquee_phase, (phase + 1) % 8);
    const frame_copy b = grab();
    EXPECT_FALSE(window_png::write_window(window, "selections", "marquee_b.png").empty());

    ASSERT_EQ(a.pixels.size(), b.pixels.size());
    ASSERT_FALSE(a.pixels.empty());
    int differing = 0, outline_pixels = 0, off_outline = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const size_t i = size_t(y) * a.width + x;
            const bool outline = on_marquee_outline(window, x, y);
            if (outline) {
                ++outline_pixels;
                const uint32_t p = a.pixels[i] & 0xffffff;
                EXPECT_TRUE(p == 0 || p == 0xffffff) << "ants are black and white at " << x << "," << y;
            }
            if (a.pixels[i] == b.pixels[i]) continue;
            ++differing;
            if (!outline && ++off_outline <= 5) ADD_FAILURE() << "changed off the outline at " << x << "," << y;
        }
    EXPECT_GT(outline_pixels, 400);
    EXPECT_GT(differing, outline_pixels / 8) << "the stripes moved";
    EXPECT_EQ(off_outline, 0);

    // Sooner than 4 ticks after a step nothing moves.
    dar_input::set_ticks_for_testing(1005);
    track_mouse_idle(&idle);
    EXPECT_EQ(marquee_phase, (phase + 1) % 8);
    EXPECT_EQ(grab().pixels, b.pixels);
    dar_input::reset_ticks_for_testing();
}

class MarqueeRun : public ::testing::TestWithParam<const char*> {};
TEST_P(MarqueeRun, InFreshProcess) {
    program_scenario::run("MarqueeScenario", GetParam());
}
INSTANTIATE_TEST_SUITE_P(Scenarios, MarqueeRun, ::testing::Values("TheAntsMarchWhileTheMouseRests"));

} // namespace
