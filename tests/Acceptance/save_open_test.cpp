// A picture of two layers saved with File > Save As, closed and opened again shows as it was saved.
#include <gtest/gtest.h>

#include "acceptance_session.h"
#include "scenario_steps.h"
#include "screen_finds.h"

namespace {

using namespace acceptance;

TEST(Acceptance, SaveAsCloseAndOpenGiveBackTheSamePicture) {
    session s("save-open");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    RECT canvas{};
    x_screen::screen painted_picture;
    ASSERT_TRUE(layered_picture(s, &canvas, &painted_picture));

    EXPECT_TRUE(save_close_open(s, painted_picture, canvas, "x.rif"));
    quit_without_saving(s);
}

} // namespace
