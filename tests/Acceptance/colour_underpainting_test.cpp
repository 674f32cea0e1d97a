// The underpainting palette used as a person uses it: a stroke painted on a new picture, Window >
// Underpainting shows the palette; the Smart Blur slider dragged and the Grey style chosen from its pop-up
// restyle the canvas at once; Apply keeps the result, Ctrl+Z takes it back and Edit > Redo gives it again.
// With another style pending, Ctrl+Z first puts the unprocessed pixels back and resets the palette, then
// undoes the step before. Redone, saved, closed and opened, the picture shows as it was kept.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "acceptance_session.h"
#include "scenario_steps.h"
#include "screen_finds.h"
#include "Platform/DAR32_14/dar_widget_drawing.h"
#include "support/effect_dialog_run.h"

namespace {

using namespace acceptance;
using effect_dialog_run::effect_run;

constexpr int kUnderpaintingPalette = 40;

// The palette's controls as its definition places them in the palette (Resources/underpainting.r):
// left, top, right, bottom from the content's corner.
constexpr RECT kStylePopup{84, 10, 232, 30}, kSmartBlurSlider{84, 40, 186, 54},
    kApplyButton{130, 146, 220, 168};

RECT on_palette(const RECT& palette, const RECT& r) {
    return RECT{palette.left + r.left, palette.top + r.top, palette.left + r.right, palette.top + r.bottom};
}

POINT centre(const RECT& r) {
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// A grey pixel: its three channels within a few steps of each other.
bool grey(uint32_t p) {
    const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
    return std::abs(r - g) <= 3 && std::abs(g - b) <= 3 && std::abs(r - b) <= 3;
}

TEST(Acceptance, UnderpaintingRestylesAppliesUndoesRedoesAndIsSaved) {
    session s("colour-underpainting");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    ASSERT_TRUE(start_to_palettes(s));
    RECT canvas{};
    ASSERT_TRUE(new_picture(s, &canvas));
    ASSERT_TRUE(paint_stroke(s, canvas, 0.4, 0.6)) << "the stroke on the canvas does not show";
    const x_screen::screen painted = s.settle();
    const POINT stroke = centre(canvas);
    const uint32_t ink_colour = painted.at(stroke.x, stroke.y);
    ASSERT_FALSE(grey(ink_colour)) << std::hex << ink_colour << ": the stroke should be in a colour";

    RECT palette{};
    ASSERT_TRUE(s.palette_when_shown(kUnderpaintingPalette, &palette))
        << "the program has no Underpainting palette";
    ASSERT_TRUE(s.choose_path("Window > Underpainting")) << s.last_error();
    ASSERT_TRUE(wait_changed(s, painted, palette, "no-palette")) << "Window > Underpainting shows no palette";
    ASSERT_TRUE(move_palette_aside(s, &palette, canvas)) << "the Underpainting palette did not move";
    s.settle();
    s.write("palette");

    // The Smart Blur slider's thumb dragged from its left end to past its middle: its value shows.
    effect_run run(s.hand());
    const x_screen::screen unblurred = s.settle();
    const RECT slider = on_palette(palette, kSmartBlurSlider);
    const int v = slider.top + 5;
    s.hand().drag(slider.left + 9, v, slider.left + 9 + 50, v, 10);
    // The track lights up to the thumb once the chain has run (a smart blur of the whole picture).
    const POINT lit{slider.left + 30, slider.top + 5};
    EXPECT_TRUE(s.wait_for(
        [&](const x_screen::screen& sc) { return sc.at(lit.x, lit.y) == dar_widgets::selection; }, 500))
        << "the Smart Blur slider did not follow the drag";
    s.settle();
    s.write("smart-blur");

    // Grey, the style pop-up's last row, chosen by clicks: the stroke turns grey.
    ASSERT_TRUE(run.pick_palette_popup_row(on_palette(palette, kStylePopup), 13)) << run.why();
    ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) { return grey(sc.at(stroke.x, stroke.y)); }))
        << "the Grey style did not turn the stroke grey";
    const x_screen::screen styled = s.settle();
    s.write("style");

    // Apply keeps it; Ctrl+Z takes it back, Edit > Redo gives it again.
    const POINT apply = centre(on_palette(palette, kApplyButton));
    s.hand().click(apply.x, apply.y);
    x_input::pause_ms(300);
    EXPECT_TRUE(wait_same(s, styled, canvas, "not-kept")) << "Apply did not keep the restyled picture";
    s.write("applied");
    s.hand().key("z", x_input::control);
    EXPECT_TRUE(wait_same(s, painted, canvas, "not-undone"))
        << "Ctrl+Z did not give the painted picture back";
    s.write("undone");
    ASSERT_TRUE(s.choose("Edit", "Redo")) << s.last_error();
    EXPECT_TRUE(wait_same(s, styled, canvas, "not-redone")) << "Redo did not give the restyled picture again";
    s.write("redone");

    // Another style pending (Darker, the third row): Ctrl+Z puts the unprocessed pixels back and resets the
    // palette (its pop-up shows Unchanged again), then undoes the grey step before it.
    const x_screen::screen redone = s.settle();
    ASSERT_TRUE(run.pick_palette_popup_row(on_palette(palette, kStylePopup), 3)) << run.why();
    ASSERT_TRUE(wait_changed(s, redone, canvas, "not-darker"))
        << "the Darker style did not change the canvas";
    s.settle();
    s.write("pending");
    s.hand().key("z", x_input::control);
    EXPECT_TRUE(wait_same(s, painted, canvas, "pending-not-undone"))
        << "Ctrl+Z while a style was pending did not give the painted picture back";
    const RECT popup = on_palette(palette, kStylePopup);
    EXPECT_TRUE(s.wait_for([&](const x_screen::screen& sc) {
        return share_same(sc, unblurred, popup) > 0.99;
    })) << "the style pop-up does not show Unchanged after the undo";
    s.write("pending-undone");

    // Redone, saved, closed and opened again: the picture shows grey as it was kept.
    ASSERT_TRUE(s.choose("Edit", "Redo")) << s.last_error();
    ASSERT_TRUE(wait_same(s, styled, canvas, "not-redone-again")) << "Redo did not give the restyled picture";
    const x_screen::screen kept = s.settle();
    EXPECT_TRUE(save_close_open(s, kept, canvas, "colour-underpainting.rif"));
    quit_without_saving(s);
}

} // namespace
