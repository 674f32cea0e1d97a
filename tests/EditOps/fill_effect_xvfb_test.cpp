// Edit > Fill > Fill driven with real X input under the sdl presenter, on an X server of the test's own
// (Xvfb), over a white picture with a black band: the dialog's preview shows the fill at full opacity, the
// opacity slider dragged to half its track shows it at half; Cancel leaves the pixels, the undo list and
// the opacity as they were. Again with OK: the picture is filled at that opacity in one undo step. The
// screen with the dialog at half opacity is written as effects/fill_xvfb.png in the build folder for a
// person to look at. Skipped, with the reason, without Xvfb or an SDL window.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Color/current_colors.h"
#include "EditOps/fill_command.h"
#include "support/effect_dialog_run.h"

namespace fill_effect_xvfb_test {

using effect_dialog_run::dialog_place;
using effect_dialog_run::effect_run;

constexpr int16_t kFillDialog = 222, kOpacitySlider = 7, kPreview = 8;
constexpr uint32_t kRed = 0xFF0000u, kBlack = 0xFF000000u;
constexpr Rect kBand{60, 0, 100, 240};

int channel(uint32_t p, int shift) {
    return int((p >> shift) & 0xFF);
}

// The colour the fill gives a pixel: red over it at the opacity, each channel within one of that.
bool filled_over(uint32_t pixel, uint32_t under, double opacity) {
    for (int shift : {0, 8, 16}) {
        const double want = channel(under, shift) + (channel(kRed, shift) - channel(under, shift)) * opacity;
        if (std::abs(channel(pixel, shift) - want) > 1.0) return false;
    }
    return true;
}

// Opens the Fill dialog, checks its preview at full opacity, drags the opacity to half its track and
// waits for the preview to change; the dialog's place.
bool open_at_half(effect_run& run, const menu_on_screen::bar_layout& bar, dialog_place* d, bool write) {
    effect_dialog_run::awaited_dialog fill(kFillDialog);
    if (!run.choose(bar, "Edit > Fill > Fill") || !run.wait_dialog(fill, d)) return false;
    const x_screen::screen full = run.settle();
    const RECT preview = d->on_screen(kPreview);
    const double red_share = full.share(preview, [](uint32_t p) { return p == kRed; });
    EXPECT_GT(red_share, 0.9) << "the preview shows the fill at full opacity over the whole picture";
    if (!run.drag_slider(*d, kOpacitySlider, 0.5) || !run.wait_item_changed(*d, kPreview, full)) return false;
    const x_screen::screen half = run.settle();
    EXPECT_LT(half.share(preview, [](uint32_t p) { return p == kRed; }), 0.05)
        << "at half opacity nothing of the preview is the plain colour";
    EXPECT_GT(half.share(preview, [](uint32_t p) { return filled_over(p, 0xFFFFFF, 0.5); }), 0.5)
        << "the paper shows through half of the fill in the preview";
    return !write || run.write("effects/fill_xvfb.png");
}

TEST(FillEffectXvfbScenario, DISABLED_HalfOpacityPreviewedCancelledThenFilled) {
    effect_dialog_run::started_on_x p;
    ASSERT_NO_FATAL_FAILURE(p.start(240, 160, 0xFFFFFF));
    if (!p.skip.empty()) GTEST_SKIP() << p.skip;
    p.paint(kBand, kBlack);
    set_primary_and_secondary_colors(kRed, 0);
    const size_t steps = p.undo_steps();
    std::string why;

    ASSERT_TRUE(p.drive(
        [&](effect_run& run) {
            dialog_place d;
            return open_at_half(run, p.bar, &d, true) && run.press(d, effect_dialog_run::kCancel);
        },
        &why))
        << why;
    p.run_until([] { return false; }, 50);
    EXPECT_EQ(p.undo_steps(), steps) << "Cancel leaves the undo list";
    EXPECT_EQ(fill_opacity, 1.0) << "Cancel gives the opacity back";
    EXPECT_EQ(p.colour(10, 10), 0xFFFFFFu) << "Cancel leaves the paper";
    EXPECT_EQ(p.colour(10, 80), 0u) << "Cancel leaves the band";

    ASSERT_TRUE(p.drive(
        [&](effect_run& run) {
            dialog_place d;
            return open_at_half(run, p.bar, &d, false) && run.press(d, effect_dialog_run::kOk);
        },
        &why))
        << why;
    ASSERT_TRUE(p.run_until([&] { return p.undo_steps() == steps + 1; })) << "OK fills in one undo step";
    EXPECT_NEAR(fill_opacity, 0.5, 0.01) << "the opacity kept is the slider's";
    EXPECT_TRUE(filled_over(p.colour(10, 10), 0xFFFFFF, fill_opacity)) << std::hex << p.colour(10, 10);
    EXPECT_TRUE(filled_over(p.colour(200, 80), 0x000000, fill_opacity)) << std::hex << p.colour(200, 80);
}

TEST(FillEffectXvfb, HalfOpacityPreviewedCancelledThenFilled) {
    effect_dialog_run::program_on_x("FillEffectXvfbScenario", "HalfOpacityPreviewedCancelledThenFilled");
}

} // namespace fill_effect_xvfb_test
