// Effects > Tonal Control > Brightness/Contrast driven with real X input under the sdl presenter, on an X
// server of the test's own (Xvfb), on a grey picture with a dark band: the brightness slider dragged up
// previews the curve in the document window; Cancel leaves the picture, its steps and the window as they
// were; the same drag and OK brightens the picture in one undo step. The screen with the dialog up and the
// preview showing is written as color/brightness_xvfb.png in the build folder for a person to look at.
// Skipped, with the reason, without Xvfb or an SDL window.
#include <gtest/gtest.h>

#include <string>

#include "Color/channel_luts.h"
#include "PixelPasses/brightness_contrast.h"
#include "support/effect_dialog_run.h"

namespace brightness_contrast_xvfb_test {

using effect_dialog_run::dialog_place;
using effect_dialog_run::effect_run;

constexpr int16_t kDialog = 2, kBrightnessItem = 4;
constexpr int16_t kWidth = 240, kHeight = 160;
constexpr Rect kBand{60, 0, 100, kWidth};
constexpr uint32_t kGrey = 0x808080, kDark = 0x303030;

TEST(BrightnessContrastXvfbScenario, DISABLED_ThePreviewFollowsTheSliderAndCancelChangesNothing) {
    effect_dialog_run::started_on_x p;
    ASSERT_NO_FATAL_FAILURE(p.start(kWidth, kHeight, kGrey));
    if (!p.skip.empty()) GTEST_SKIP() << p.skip;
    p.paint(kBand, kDark);
    const RECT shown = effect_dialog_run::started_on_x::on_screen(p.picture);
    const size_t steps = p.undo_steps();
    std::string why;
    bool previewed = false;
    effect_dialog_run::awaited_dialog first(kDialog);
    ASSERT_TRUE(p.drive(
        [&](effect_run& run) {
            const x_screen::screen before = run.settle();
            dialog_place d;
            if (!run.choose(p.bar, "Effects > Tonal Control > Brightness/Contrast") ||
                !run.wait_dialog(first, &d) || !run.drag_slider(d, kBrightnessItem, 0.9))
                return false;
            // The document window shows the brighter curve while the dialog is up.
            previewed = run.wait_for(
                [&](const x_screen::screen& s) { return x_screen::share_same(s, before, shown) < 0.5; });
            return run.write("color/brightness_xvfb.png") && run.press(d, effect_dialog_run::kCancel);
        },
        &why))
        << why;
    EXPECT_TRUE(previewed) << "the document window shows the preview";
    ASSERT_TRUE(p.run_until([] { return channel_luts.identity; }));
    EXPECT_EQ(p.undo_steps(), steps) << "Cancel opens no step";
    EXPECT_EQ(p.colour(10, 10), kGrey);
    EXPECT_EQ(p.colour(10, 80), kDark);

    effect_dialog_run::awaited_dialog second(kDialog);
    ASSERT_TRUE(p.drive(
        [&](effect_run& run) {
            dialog_place d;
            return run.choose(p.bar, "Effects > Tonal Control > Brightness/Contrast") &&
                   run.wait_dialog(second, &d) && run.drag_slider(d, kBrightnessItem, 0.9) &&
                   run.press(d, effect_dialog_run::kOk);
        },
        &why))
        << why;
    ASSERT_TRUE(p.run_until([&] { return p.undo_steps() == steps + 1; })) << "OK makes one step";
    EXPECT_GT(brightness_contrast_kept.brightness, 0);
    EXPECT_GT(p.colour(10, 10) & 0xFF, kGrey & 0xFF) << "brighter";
    EXPECT_GT(p.colour(10, 80) & 0xFF, kDark & 0xFF);
    EXPECT_TRUE(channel_luts.identity);
}

TEST(BrightnessContrastXvfb, ThePreviewFollowsTheSliderAndCancelChangesNothing) {
    effect_dialog_run::program_on_x("BrightnessContrastXvfbScenario",
                                    "ThePreviewFollowsTheSliderAndCancelChangesNothing");
}

} // namespace brightness_contrast_xvfb_test
