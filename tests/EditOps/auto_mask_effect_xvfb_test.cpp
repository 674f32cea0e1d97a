// Effects > Objects > Auto Mask driven with real X input under the sdl presenter, on an X server of the
// test's own (Xvfb), on a white picture with a black band: Image Luminance picked from the source pop-up,
// OK; a new mask is made, current and shown, holding each pixel's luminance (the band 0, the paper 255), in
// one undo step. The screen with the dialog and its source chosen is written as effects/auto_mask_xvfb.png
// in the build folder for a person to look at. Skipped, with the reason, without Xvfb or an SDL window.
#include <gtest/gtest.h>

#include <string>

#include "Selections/channel_entry.h"
#include "Selections/mask_channel.h"
#include "support/document_state.h"
#include "support/effect_dialog_run.h"

namespace auto_mask_effect_xvfb_test {

using effect_dialog_run::dialog_place;
using effect_dialog_run::effect_run;

constexpr int16_t kGenerateMaskDialog = 118, kSourceItem = 4;
constexpr int kImageLuminanceRow = 4; // of the source pop-up's list
constexpr int16_t kWidth = 240, kHeight = 160;
constexpr Rect kBand{60, 0, 100, kWidth};

TEST(AutoMaskEffectXvfbScenario, DISABLED_ImageLuminanceMakesAMask) {
    effect_dialog_run::started_on_x p;
    ASSERT_NO_FATAL_FAILURE(p.start(kWidth, kHeight, 0xFFFFFF));
    if (!p.skip.empty()) GTEST_SKIP() << p.skip;
    p.paint(kBand, 0xFF000000u);
    const int16_t masks = count_mask_channels(p.picture);
    const size_t steps = p.undo_steps();
    std::string why;
    effect_dialog_run::awaited_dialog generate(kGenerateMaskDialog);
    ASSERT_TRUE(p.drive(
        [&](effect_run& run) {
            dialog_place d;
            return run.choose(p.bar, "Effects > Objects > Auto Mask") && run.wait_dialog(generate, &d) &&
                   run.pick_popup_row(d, kSourceItem, kImageLuminanceRow) &&
                   run.write("effects/auto_mask_xvfb.png") && run.press(d, effect_dialog_run::kOk);
        },
        &why))
        << why;
    ASSERT_TRUE(p.run_until([&] { return count_mask_channels(p.picture) == masks + 1; }))
        << "no mask was made";
    EXPECT_EQ(p.undo_steps(), steps + 1);
    const auto* made = static_cast<const channel_entry*>(p.picture->current_channel);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->kind, channel_canvas_mask) << "the new mask is current";
    const std::vector<uint8_t> values = document_state::values_of(made->mask);
    ASSERT_EQ(values.size(), size_t(kWidth) * kHeight);
    EXPECT_EQ(values[size_t(80) * kWidth + 10], 0) << "the band's luminance";
    EXPECT_EQ(values[size_t(20) * kWidth + 10], 255) << "the paper's luminance";
}

TEST(AutoMaskEffectXvfb, ImageLuminanceMakesAMask) {
    effect_dialog_run::program_on_x("AutoMaskEffectXvfbScenario", "ImageLuminanceMakesAMask");
}

} // namespace auto_mask_effect_xvfb_test
