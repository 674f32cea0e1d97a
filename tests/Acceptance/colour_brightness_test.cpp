// Brightness and contrast used as a person uses them: a stroke painted on a new picture, Effects > Tonal
// Control > Brightness/Contrast with the brightness slider dragged up: the canvas shows the brighter picture
// while the dialog is up; Cancel gives the canvas back as it was. Again with OK: the picture stays brighter;
// Ctrl+Z gives the painted picture back.
#include <gtest/gtest.h>

#include <string>

#include "acceptance_session.h"
#include "scenario_steps.h"
#include "screen_finds.h"
#include "support/effect_dialog_run.h"

namespace {

using namespace acceptance;
using effect_dialog_run::dialog_place;
using effect_dialog_run::effect_run;

constexpr int16_t kBrightnessContrastDialog = 2, kBrightnessSlider = 4;

TEST(Acceptance, BrightnessPreviewedCancelledAppliedAndUndone) {
    session s("colour-brightness");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    effect_dialog_run::dialog_items items;
    ASSERT_TRUE(effect_dialog_run::items_of_resource(
        std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr", kBrightnessContrastDialog, &items))
        << "no Brightness/Contrast dialog in the program's resources";
    ASSERT_TRUE(start_to_palettes(s));
    RECT canvas{};
    ASSERT_TRUE(new_picture(s, &canvas));
    ASSERT_TRUE(paint_stroke(s, canvas, 0.4, 0.6)) << "the stroke on the canvas does not show";
    const x_screen::screen painted = s.settle();
    const POINT stroke{(canvas.left + canvas.right) / 2, (canvas.top + canvas.bottom) / 2};
    const uint32_t dark = painted.at(stroke.x, stroke.y);
    ASSERT_NE(dark, 0xFFFFFFu) << "the stroke does not cross the canvas's middle";

    effect_run run(s.hand());
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        const x_screen::screen before = s.settle();
        dialog_place d;
        ASSERT_TRUE(s.choose_path("Effects > Tonal Control > Brightness/Contrast")) << s.last_error();
        ASSERT_TRUE(run.wait_dialog_on_screen(before, items, &d)) << run.why();
        ASSERT_TRUE(run.drag_slider(d, kBrightnessSlider, 0.9)) << run.why();
        EXPECT_TRUE(run.wait_for([&](const x_screen::screen& sc) {
            return sc.at(stroke.x, stroke.y) != dark;
        })) << "the canvas does not preview the brighter stroke";
        EXPECT_TRUE(run.write(ok ? "acceptance/colour-brightness-ok.png"
                                 : "acceptance/colour-brightness-preview.png"));
        ASSERT_TRUE(run.press(d, ok ? effect_dialog_run::kOk : effect_dialog_run::kCancel)) << run.why();
        if (!ok) {
            EXPECT_TRUE(wait_same(s, painted, canvas, "cancelled")) << "Cancel left the canvas changed";
        }
    }
    ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) { return sc.at(stroke.x, stroke.y) != dark; }))
        << "OK left the stroke as it was";
    s.settle();
    s.write("applied");
    const uint32_t brighter = s.shown().at(stroke.x, stroke.y);
    EXPECT_GT(brighter & 0xFF, dark & 0xFF) << std::hex << brighter << " from " << dark;
    s.hand().key("z", x_input::control);
    EXPECT_TRUE(wait_same(s, painted, canvas, "undone")) << "Ctrl+Z did not give the painted picture back";
    quit_without_saving(s);
}

} // namespace
