// Canvas > Clear then Edit > Undo gives back the picture as it was, both strokes of it.
#include <gtest/gtest.h>

#include "acceptance_session.h"
#include "scenario_steps.h"
#include "screen_finds.h"

namespace {

using namespace acceptance;

TEST(Acceptance, ClearThenUndoGivesBackTheSamePixels) {
    session s("clear-undo");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    ASSERT_TRUE(start_to_palettes(s));
    RECT canvas{};
    ASSERT_TRUE(new_picture(s, &canvas));
    ASSERT_TRUE(paint_stroke(s, canvas, 0.3, 0.5)) << "the first stroke does not show";
    ASSERT_TRUE(paint_stroke(s, canvas, 0.7, 0.4)) << "the second stroke does not show";
    // A copy, not a reference: settle() returns the session's one screen, which the later waits
    // overwrite, and the picture after Undo is compared with this one.
    const x_screen::screen painted_picture = s.settle();
    s.write("painted");
    ASSERT_TRUE(s.choose("Canvas", "Clear")) << s.last_error();
    // Kept in a variable so that the screen is written, cleared or not, before the assertion can
    // end the test.
    const bool cleared = s.wait_for([&](const x_screen::screen& sc) { return painted(sc, canvas) == 0; });
    s.write("cleared");
    ASSERT_TRUE(cleared) << "Canvas > Clear left paint on the canvas";
    ASSERT_TRUE(s.choose("Edit", "Undo")) << s.last_error();
    const bool same = wait_same(s, painted_picture, canvas, "not-same");
    s.settle();
    s.write("undone");
    // Expected, not asserted: a mismatch fails the test but still lets it go on to quit the
    // program.
    EXPECT_TRUE(same) << "Undo did not give back the picture as it was before the Clear";
    quit_without_saving(s);
}

} // namespace
