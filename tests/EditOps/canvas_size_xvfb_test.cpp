// Canvas > Canvas Size driven with real X input on the program's bar under the sdl presenter, on an X
// server of the test's own (Xvfb): 10 typed into the Add Bottom field, 20 typed after a click on the Add
// Right label (which selects its field), OK; the canvas grows by 10 rows and 20 columns. The screen with the
// dialog filled in is written as effects/canvas_size_xvfb.png in the build folder for a person to look at.
// Skipped, with the reason, without Xvfb or an SDL window.
#include <gtest/gtest.h>

#include <string>

#include "support/effect_dialog_run.h"

namespace canvas_size_xvfb_test {

using effect_dialog_run::dialog_place;
using effect_dialog_run::effect_run;

constexpr int16_t kCanvasSizeDialog = 163, kAddBottomItem = 7, kRightLabelItem = 19;

TEST(CanvasSizeXvfbScenario, DISABLED_RowsAndColumnsTypedIntoTheDialog) {
    effect_dialog_run::started_on_x p;
    ASSERT_NO_FATAL_FAILURE(p.start(240, 160, 0xFFFFFF));
    if (!p.skip.empty()) GTEST_SKIP() << p.skip;
    std::string why;
    effect_dialog_run::awaited_dialog canvas_size(kCanvasSizeDialog);
    ASSERT_TRUE(p.drive(
        [&](effect_run& run) {
            dialog_place d;
            return run.choose(p.bar, "Canvas > Canvas Size...") && run.wait_dialog(canvas_size, &d) &&
                   run.type_into(d, kAddBottomItem, "10") && run.click_item(d, kRightLabelItem) &&
                   run.hand().type("20") && run.write("effects/canvas_size_xvfb.png") &&
                   run.press(d, effect_dialog_run::kOk);
        },
        &why))
        << why;
    p.run_until([&] { return p.picture->width != 240; });
    EXPECT_EQ(p.picture->width, 260) << "20 columns were added at the right";
    EXPECT_EQ(p.picture->height, 170) << "10 rows were added at the bottom";
}

TEST(CanvasSizeXvfb, RowsAndColumnsTypedIntoTheDialog) {
    effect_dialog_run::program_on_x("CanvasSizeXvfbScenario", "RowsAndColumnsTypedIntoTheDialog");
}

} // namespace canvas_size_xvfb_test
