// Gradients used as a person uses them: Window > Library Palettes > Gradients shows the palette (beside the
// toolbox, not over it); a click on
// its selector opens the list of the program's gradients and a click on the second row chooses it (the ramp
// and the square show it); Edit > Fill > Fill with the gradient fills the new picture with it; Effects >
// Surface Control > Express In Image maps the picture through the gradient; saved, closed and opened again,
// the picture shows as it was kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "acceptance_session.h"
#include "scenario_steps.h"
#include "screen_finds.h"
#include "support/effect_dialog_run.h"

namespace {

using namespace acceptance;

constexpr int kGradientsPalette = 41;
constexpr int16_t kFillDialog = 222, kFillGradientButton = 4, kExpressDialog = 38;
// The palette's widgets as its definition places them (Resources/gradient_dialogs.r): left, top, right,
// bottom from the content's corner.
constexpr RECT kSelector{8, 8, 72, 72}, kRamp{80, 8, 232, 36}, kSquare{168, 136, 232, 200};
// The rows of the selector's list: 21 pixels high, 4 pixels inside its window.
constexpr int kListRow = 21, kListInset = 4;

RECT on_palette(const RECT& palette, const RECT& r) {
    return RECT{palette.left + r.left, palette.top + r.top, palette.left + r.right, palette.top + r.bottom};
}

// How many colours a rectangle of the screen shows, counted up to a bound.
size_t colours_in(const x_screen::screen& s, const RECT& r, size_t bound = 64) {
    std::set<uint32_t> seen;
    for (int y = int(r.top); y < r.bottom && seen.size() < bound; y += 2)
        for (int x = int(r.left); x < r.right && seen.size() < bound; x += 2)
            seen.insert(s.at(x, y) & 0xFFFFFF);
    return seen.size();
}

TEST(Acceptance, ALibraryGradientChosenOnItsPaletteFillsAndExpressesThePictureWhichIsSaved) {
    session s("colour-management-gradients");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    ASSERT_TRUE(start_to_palettes(s));
    RECT canvas{};
    ASSERT_TRUE(new_picture(s, &canvas));
    const x_screen::screen blank = s.settle();

    RECT palette{}, toolbox{};
    ASSERT_TRUE(s.palette_when_shown(kGradientsPalette, &palette)) << "the program has no Gradients palette";
    ASSERT_TRUE(s.palette(kToolbox, &toolbox));
    EXPECT_TRUE(palette.left >= toolbox.right || palette.right <= toolbox.left ||
                palette.top >= toolbox.bottom || palette.bottom <= toolbox.top)
        << "the palette first shows over the toolbox";
    ASSERT_TRUE(s.choose_path("Window > Library Palettes > Gradients")) << s.last_error();
    ASSERT_TRUE(wait_changed(s, blank, on_palette(palette, kRamp), "no-palette"))
        << "Window > Library Palettes > Gradients shows no palette";
    const x_screen::screen shown = s.settle();
    s.write("palette");

    // The selector's list opens below it; its second row is the second gradient.
    const RECT selector = on_palette(palette, kSelector);
    s.hand().click(int(selector.left + selector.right) / 2, int(selector.top + selector.bottom) / 2);
    RECT list{};
    ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) {
        list = x_screen::changed_below(shown, sc, int(selector.bottom));
        return list.bottom - list.top > 2 * kListRow;
    })) << "a click on the selector opens no list";
    const x_screen::screen listed = s.settle();
    s.write("list");
    const RECT ramp = on_palette(palette, kRamp), square = on_palette(palette, kSquare);
    s.hand().click(int(list.left) + 60, int(list.top) + kListInset + kListRow + kListRow / 2);
    ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) {
        return share_same(sc, listed, ramp) < 0.9 && share_same(sc, shown, list) > 0.9;
    })) << "the second row chose no other gradient";
    const x_screen::screen chosen = s.settle();
    s.write("chosen");
    EXPECT_GT(colours_in(chosen, ramp), 8u) << "the ramp shows no gradient";
    EXPECT_GT(colours_in(chosen, square), 8u) << "the square shows no gradient";

    // Edit > Fill > Fill with the gradient.
    ASSERT_TRUE(in_dialog(s, "Edit > Fill > Fill", kFillDialog, "fill",
                          [](effect_dialog_run::effect_run& run, const effect_dialog_run::dialog_place& d) {
                              return run.click_item(d, kFillGradientButton);
                          }));
    ASSERT_TRUE(wait_changed(s, chosen, canvas, "not-filled")) << "the fill did not change the canvas";
    const x_screen::screen filled = s.settle();
    s.write("filled");
    const RECT inner{canvas.left + 4, canvas.top + 4, canvas.right - 4, canvas.bottom - 4};
    EXPECT_GT(colours_in(filled, inner), 8u) << "the canvas is filled with no gradient";

    // Express In Image maps each pixel's luminance through the gradient.
    ASSERT_TRUE(in_dialog(
        s, "Effects > Surface Control > Express In Image", kExpressDialog, "express",
        [](effect_dialog_run::effect_run&, const effect_dialog_run::dialog_place&) { return true; }));
    ASSERT_TRUE(wait_changed(s, filled, canvas, "not-expressed")) << "Express In Image changed nothing";
    const x_screen::screen expressed = s.settle();
    s.write("expressed");

    EXPECT_TRUE(save_close_open(s, expressed, canvas, "colour-management-gradients.rif"));
    quit_without_saving(s);
}

} // namespace
