// A drag on the canvas shows its paint on the screen while the button is still down, held still.
#include <gtest/gtest.h>

#include "acceptance_session.h"
#include "scenario_steps.h"
#include "screen_finds.h"

namespace {

using namespace acceptance;

TEST(Acceptance, ADragShowsItsPaintWhileTheButtonIsDown) {
    session s("live-stroke");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    ASSERT_TRUE(start_to_palettes(s));
    RECT canvas{};
    ASSERT_TRUE(new_picture(s, &canvas));
    x_input::connection& x = s.hand();
    const int y = (canvas.top + canvas.bottom) / 2;
    x.move(canvas.left + 60, y);
    x_input::pause_ms(30);
    x.press();
    for (int i = 1; i <= 12; ++i) {
        x_input::pause_ms(15);
        x.move(canvas.left + 60 + i * 15, y + i * 3);
    }
    // Held still with the button down: the stroke so far must reach the screen.
    const bool live = s.wait_for([&](const x_screen::screen& sc) { return painted(sc, canvas) > 200; });
    const int held = painted(s.shown(), canvas);
    s.write("held");
    x.release();
    const bool after = s.wait_for([&](const x_screen::screen& sc) { return painted(sc, canvas) > 200; });
    s.settle();
    s.write("released");
    EXPECT_TRUE(live) << "nothing of the stroke is on the screen while the button is down (" << held
                      << " pixels painted; acceptance/live-stroke-held.png)";
    EXPECT_TRUE(after) << "the stroke is not on the screen after the release (" << painted(s.shown(), canvas)
                       << " pixels painted; acceptance/live-stroke-released.png)";
    quit_without_saving(s);
}

} // namespace
