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
    ASSERT_TRUE(start_to_palettes(s));
    RECT canvas{};
    ASSERT_TRUE(new_picture(s, &canvas));
    ASSERT_TRUE(paint_stroke(s, canvas, 0.3, 0.4)) << "the stroke on the canvas does not show";
    card_bar layers{};
    ASSERT_TRUE(open_layers_card(s, &layers));
    ASSERT_TRUE(new_layer(s, layers));
    ASSERT_TRUE(paint_stroke(s, canvas, 0.6, 0.7)) << "the stroke on the new layer does not show";
    const x_screen::screen painted_picture = s.settle();
    s.write("painted");

    EXPECT_TRUE(save_close_open(s, painted_picture, canvas, "x.rif"));
    quit_without_saving(s);
}

} // namespace
