// Edit > Fill > Fill driven with real X input under the sdl presenter, on an X server of the test's own
// (Xvfb), over a white picture with a black band: the dialog's preview shows the fill at full opacity, the
// opacity slider dragged to half its track shows it at half; Cancel leaves the pixels, the undo list and
// the opacity as they were (the dialog opens again at full). Again with OK: the picture is filled at that
// opacity in one undo step. The
// screen with the dialog at half opacity is written as effects/fill_xvfb.png in the build folder for a
// person to look at. Skipped, with the reason, without Xvfb or an SDL window.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AppShell/document_menus.h"
#include "Base/current_document.h"
#include "Color/current_colors.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_manager.h"
#include "Palettes/tool_selection.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "support/document_state.h"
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

// The colour a fill at half opacity gives a pixel: half red over it, each channel within the rounding
// and the half that a slider's pixel can miss.
bool filled_at_half(uint32_t pixel, uint32_t under) {
    for (int shift : {0, 8, 16}) {
        const double want = (channel(under, shift) + channel(kRed, shift)) / 2.0;
        if (std::abs(channel(pixel, shift) - want) > 1.5) return false;
    }
    return true;
}

// Edit > Fill > Fill chosen and its dialog on the screen.
bool open_fill(effect_run& run, const effect_dialog_run::started_on_x& p,
               const effect_dialog_run::awaited_dialog& fill, dialog_place* d) {
    return run.choose(p.bar, "Edit > Fill > Fill") && run.wait_dialog(fill, d);
}

// Opens the Fill dialog, checks its preview at full opacity, drags the opacity to half its track, waits
// for the preview to change and checks it; writes the screen to png when one is named, then presses the
// button.
void fill_at_half(effect_dialog_run::started_on_x& p, int16_t button, const char* png) {
    std::string why;
    effect_dialog_run::awaited_dialog fill(kFillDialog);
    ASSERT_TRUE(p.drive(
        [&](effect_run& run) {
            dialog_place d;
            if (!open_fill(run, p, fill, &d)) return false;
            double share = 0;
            if (!run.slider_share(d, kOpacitySlider, &share)) return false;
            EXPECT_EQ(share, 1.0) << "the dialog opens at the opacity kept, full at first and after a Cancel";
            const x_screen::screen full = run.settle();
            const RECT preview = d.on_screen(kPreview);
            EXPECT_GT(full.share(preview, [](uint32_t c) { return c == kRed; }), 0.9)
                << "the preview shows the fill at full opacity over the whole picture";
            if (!run.drag_slider(d, kOpacitySlider, 0.5) || !run.wait_item_changed(d, kPreview, full))
                return false;
            const x_screen::screen half = run.settle();
            EXPECT_LT(half.share(preview, [](uint32_t c) { return c == kRed; }), 0.05)
                << "at half opacity nothing of the preview is the plain colour";
            EXPECT_GT(half.share(preview, [](uint32_t c) { return filled_at_half(c, 0xFFFFFF); }), 0.5)
                << "the paper shows through half of the fill in the preview";
            return (!png || run.write(png)) && run.press(d, button);
        },
        &why))
        << why;
}

TEST(FillEffectXvfbScenario, DISABLED_HalfOpacityPreviewedCancelledThenFilled) {
    effect_dialog_run::started_on_x p;
    ASSERT_NO_FATAL_FAILURE(p.start(240, 160, 0xFFFFFF));
    if (!p.skip.empty()) GTEST_SKIP() << p.skip;
    p.paint(kBand, kBlack);
    set_primary_and_secondary_colors(kRed, 0);
    const size_t steps = p.undo_steps();
    const std::vector<uint32_t> pixels = document_state::pixels_of(p.picture);

    ASSERT_NO_FATAL_FAILURE(fill_at_half(p, effect_dialog_run::kCancel, "effects/fill_xvfb.png"));
    p.run_until([] { return false; }, 50);
    EXPECT_EQ(p.undo_steps(), steps) << "Cancel leaves the undo list";
    EXPECT_TRUE(document_state::pixels_of(p.picture) == pixels) << "Cancel leaves every pixel";

    ASSERT_NO_FATAL_FAILURE(fill_at_half(p, effect_dialog_run::kOk, nullptr));
    ASSERT_TRUE(p.run_until([&] { return p.undo_steps() == steps + 1; })) << "OK fills in one undo step";
    EXPECT_TRUE(filled_at_half(p.colour(10, 10), 0xFFFFFF)) << std::hex << p.colour(10, 10);
    EXPECT_TRUE(filled_at_half(p.colour(200, 80), 0x000000)) << std::hex << p.colour(200, 80);
}

TEST(FillEffectXvfb, HalfOpacityPreviewedCancelledThenFilled) {
    effect_dialog_run::program_on_x("FillEffectXvfbScenario", "HalfOpacityPreviewedCancelledThenFilled");
}

constexpr int16_t kGradientButton = 4;
constexpr uint32_t kBlue = 0x0000FFu;

// Red more than blue (the primary colour's end), blue more than red (the secondary's), or between.
int leaning(uint32_t p) {
    const int red = channel(p, 16), blue = channel(p, 0);
    return red > blue + 64 ? 1 : blue > red + 64 ? -1 : 0;
}

// The Fill dialog's Current Gradient button: without a gradient chosen, the preview shows the gradient of the
// two current colours across the picture, the secondary colour at the left and the primary at the right,
// and OK fills the picture with it, never one flat colour.
TEST(FillEffectXvfbScenario, DISABLED_GradientPreviewedThenFilled) {
    effect_dialog_run::started_on_x p;
    ASSERT_NO_FATAL_FAILURE(p.start(240, 160, 0xFFFFFF));
    if (!p.skip.empty()) GTEST_SKIP() << p.skip;
    set_primary_and_secondary_colors(kRed, kBlue);
    const size_t steps = p.undo_steps();
    std::string why;
    effect_dialog_run::awaited_dialog fill(kFillDialog);
    ASSERT_TRUE(p.drive(
        [&](effect_run& run) {
            dialog_place d;
            if (!open_fill(run, p, fill, &d)) return false;
            const x_screen::screen colour = run.settle();
            if (!run.click_item(d, kGradientButton) || !run.wait_item_changed(d, kPreview, colour)) return false;
            const x_screen::screen gradient = run.settle();
            const RECT preview = d.on_screen(kPreview);
            const int middle = (preview.top + preview.bottom) / 2;
            EXPECT_EQ(leaning(gradient.at(preview.right - 3, middle)), 1) << std::hex << gradient.at(preview.right - 3, middle);
            EXPECT_EQ(leaning(gradient.at(preview.left + 2, middle)), -1)
                << std::hex << gradient.at(preview.left + 2, middle);
            EXPECT_LT(gradient.share(preview, [](uint32_t c) { return (c & 0xFFFFFF) == 0; }), 0.05)
                << "the preview is not black";
            return run.write("effects/fill_gradient_xvfb.png") && run.press(d, effect_dialog_run::kOk);
        },
        &why))
        << why;
    ASSERT_TRUE(p.run_until([&] { return p.undo_steps() == steps + 1; })) << "OK fills in one undo step";
    EXPECT_EQ(leaning(p.colour(237, 80)), 1) << std::hex << p.colour(237, 80);
    EXPECT_EQ(leaning(p.colour(120, 80)), 0) << std::hex << p.colour(120, 80);
    EXPECT_EQ(leaning(p.colour(2, 80)), -1) << std::hex << p.colour(2, 80);
    EXPECT_EQ(p.colour(100, 10), p.colour(100, 150)) << "one colour down a column of a gradient running across";
}

TEST(FillEffectXvfb, GradientPreviewedThenFilled) {
    effect_dialog_run::program_on_x("FillEffectXvfbScenario", "GradientPreviewedThenFilled");
}

constexpr int16_t kCloneSourceButton = 5;
constexpr int kPropertyBar = 3;                      // the palette of the tool's property bar
constexpr RECT kFillWithSwatch{606, 6, 630, 30};    // the paint bucket page's Fill With swatch, in the bar

// The paint bucket's property bar shows what it fills with: the current colour, and, once the Fill dialog
// has filled with the clone source, the clone source's corner (here the picture itself: its top left red,
// the rest white).
TEST(FillEffectXvfbScenario, DISABLED_FillWithShowsTheCloneSource) {
    effect_dialog_run::started_on_x p;
    ASSERT_NO_FATAL_FAILURE(p.start(240, 160, 0xFFFFFF));
    if (!p.skip.empty()) GTEST_SKIP() << p.skip;
    p.paint(Rect{0, 0, 40, 12}, kRed);
    set_primary_and_secondary_colors(kBlue, 0);
    make_clone_source(p.picture);
    select_tool(tool_kind_paint_bucket);
    p.run_until([] { return false; }, 30);
    RECT bar_row{};
    for (palette_record* bar : palette_list())
        if (bar && bar->palette_id == kPropertyBar && bar->window) {
            Rect r{};
            get_window_bounds(bar->window, window_bounds_content, &r);
            bar_row = RECT{r.left + kFillWithSwatch.left - 40, r.top + kFillWithSwatch.top,
                           r.left + kFillWithSwatch.right + 40, r.top + kFillWithSwatch.bottom};
        }
    ASSERT_NE(bar_row.right, 0) << "no property bar";
    std::string why;
    effect_dialog_run::awaited_dialog fill(kFillDialog);
    ASSERT_TRUE(p.drive(
        [&](effect_run& run) {
            const x_screen::screen colour = run.settle();
            // The swatch where the bar's page shows it: the square of the current colour near its place.
            RECT swatch{};
            const int middle = (bar_row.top + bar_row.bottom) / 2;
            for (int x = bar_row.left; x < bar_row.right && !swatch.right; ++x)
                if (colour.at(x, middle) == kBlue) swatch = RECT{x, bar_row.top, x + 24, bar_row.bottom};
            EXPECT_GT(colour.share(swatch, [](uint32_t c) { return c == kBlue; }), 0.95)
                << "the swatch shows the current colour";
            const RECT left{swatch.left, swatch.top, swatch.left + 12, swatch.bottom},
                right{swatch.left + 12, swatch.top, swatch.right, swatch.bottom};
            dialog_place d;
            if (!open_fill(run, p, fill, &d)) return false;
            const x_screen::screen shown = run.settle();
            if (!run.click_item(d, kCloneSourceButton) || !run.wait_item_changed(d, kPreview, shown) ||
                !run.press(d, effect_dialog_run::kOk))
                return false;
            x_screen::screen seen;
            const bool changed = x_screen::wait_for(
                &seen, [&](const x_screen::screen& sc) { return sc.share(left, [](uint32_t c) { return c == kRed; }) > 0.95; },
                effect_dialog_run::kTries, effect_dialog_run::pause);
            const x_screen::screen clone = run.settle();
            run.write("effects/fill_with_clone_xvfb.png");
            EXPECT_TRUE(changed) << "the swatch does not show the clone source's red corner";
            EXPECT_GT(clone.share(right, [](uint32_t c) { return c == 0xFFFFFFu; }), 0.95)
                << "beside the corner the clone source is white";
            return true;
        },
        &why))
        << why;
}

TEST(FillEffectXvfb, FillWithShowsTheCloneSource) {
    effect_dialog_run::program_on_x("FillEffectXvfbScenario", "FillWithShowsTheCloneSource");
}

} // namespace fill_effect_xvfb_test
