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

    ASSERT_TRUE(s.choose("File", "Save As...")) << s.last_error();
    RECT dialog{};
    ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) {
        return new_caption(painted_picture, sc, &dialog);
    })) << "Save As showed no dialog";
    s.settle();
    s.write("save-dialog");
    s.hand().type("x.rif");
    s.hand().key("Return");
    ASSERT_TRUE(wait_same(s, painted_picture, canvas, "after-save"))
        << "the picture did not come back after the save";
    ASSERT_TRUE(s.choose("File", "Close")) << s.last_error();
    ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) {
        return share_same(sc, painted_picture, canvas) < 0.5;
    })) << "Close left the picture on the screen";
    const x_screen::screen closed = s.settle();
    s.write("closed");

    ASSERT_TRUE(s.choose("File", "Open...")) << s.last_error();
    ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) { return new_caption(closed, sc, &dialog); }))
        << "Open showed no dialog";
    s.settle();
    s.write("open-dialog");
    s.hand().type("x.rif");
    s.hand().key("Return");
    const bool same = wait_same(s, painted_picture, canvas, "not-same");
    s.settle();
    s.write("opened");
    EXPECT_TRUE(same) << "the opened picture does not show as it was saved";
    quit_without_saving(s);
}

} // namespace
