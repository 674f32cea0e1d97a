// Select > Masks > Color Mask driven with real X input under the sdl presenter, on an X server of the
// test's own (Xvfb), on a grey picture with a red band: the dialog shows its preview; Cancel leaves no new
// channel and no step; a hue range dragged narrower, a click on the band in the document window (its red
// becomes the reference and the current colour) and OK make one step with a new mask, current, inside
// over the band and outside over the grey. The screen with the
// dialog up is written as color/mask_xvfb.png in the build folder for a person to look at. Skipped, with
// the reason, without Xvfb or an SDL window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Color/current_colors.h"
#include "EditOps/color_mask_command.h"
#include "Selections/channel_entry.h"
#include "Selections/channel_list.h"
#include "support/document_state.h"
#include "support/effect_dialog_run.h"

namespace color_mask_xvfb_test {

using effect_dialog_run::dialog_place;
using effect_dialog_run::effect_run;

constexpr int16_t kDialog = 139, kHueRangeItem = 4;
constexpr int16_t kWidth = 240, kHeight = 160;
constexpr Rect kBand{60, 0, 100, kWidth};
constexpr uint32_t kGrey = 0x808080, kRed = 0xD02010, kBlue = 0x2040C0;

TEST(ColorMaskXvfbScenario, DISABLED_ThePreviewTintsTheBandCancelLeavesNoChannelOkMakesTheMask) {
    effect_dialog_run::started_on_x p;
    ASSERT_NO_FATAL_FAILURE(p.start(kWidth, kHeight, kGrey));
    if (!p.skip.empty()) GTEST_SKIP() << p.skip;
    p.paint(kBand, kRed);
    paint_colors.primary = kBlue;
    const RECT shown = effect_dialog_run::started_on_x::on_screen(p.picture);
    const size_t steps = p.undo_steps();
    const int16_t entries = count_channel_entries(p.picture);
    std::string why;
    effect_dialog_run::awaited_dialog first(kDialog);
    ASSERT_TRUE(p.drive(
        [&](effect_run& run) {
            dialog_place d;
            return run.choose(p.bar, "Select > Masks > Color Mask") && run.wait_dialog(first, &d) &&
                   run.write("color/mask_xvfb.png") && run.press(d, effect_dialog_run::kCancel);
        },
        &why))
        << why;
    ASSERT_TRUE(p.run_until([&] { return p.undo_steps() == steps; }));
    EXPECT_EQ(count_channel_entries(p.picture), entries) << "Cancel leaves no new channel";

    // A click on the band in the document window while the dialog is up picks its red.
    const auto click_band = [&](effect_run& run) {
        // The program takes the click before the OK that follows it; the colours are read on its thread
        // once the run is over.
        run.hand().click(shown.left + 10, shown.top + 80);
        run.settle();
        return true;
    };
    effect_dialog_run::awaited_dialog second(kDialog);
    ASSERT_TRUE(p.drive(
        [&](effect_run& run) {
            dialog_place d;
            return run.choose(p.bar, "Select > Masks > Color Mask") && run.wait_dialog(second, &d) &&
                   run.drag_slider(d, kHueRangeItem, 0.05) && click_band(run) &&
                   run.press(d, effect_dialog_run::kOk);
        },
        &why))
        << why;
    ASSERT_TRUE(p.run_until([&] { return p.undo_steps() == steps + 1; })) << "OK makes one step";
    ASSERT_EQ(count_channel_entries(p.picture), entries + 1);
    EXPECT_LT(color_mask_settings.hf, 0.2) << "the hue range was dragged narrower";
    EXPECT_EQ(color_mask_settings.colour, kRed) << "the colour clicked is the reference";
    EXPECT_EQ(paint_colors.primary, kRed) << "and the current colour";
    const auto* made = static_cast<const channel_entry*>(p.picture->current_channel);
    ASSERT_NE(made, nullptr);
    ASSERT_NE(made->mask, nullptr);
    const std::vector<uint8_t> values = document_state::values_of(made->mask);
    ASSERT_EQ(values.size(), size_t(kWidth) * size_t(kHeight));
    EXPECT_EQ(values[size_t(80 * kWidth + 10)], 0) << "the red band is inside";
    EXPECT_GT(values[size_t(10 * kWidth + 10)], 128) << "the grey is outside";
    EXPECT_EQ(p.colour(10, 80), kRed) << "the picture keeps its colours";
}

TEST(ColorMaskXvfb, ThePreviewTintsTheBandCancelLeavesNoChannelOkMakesTheMask) {
    effect_dialog_run::program_on_x("ColorMaskXvfbScenario",
                                    "ThePreviewTintsTheBandCancelLeavesNoChannelOkMakesTheMask");
}

} // namespace color_mask_xvfb_test
