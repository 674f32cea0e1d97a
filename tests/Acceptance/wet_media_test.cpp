// The wet media used as a person uses them.
// Mixer: Window > Color Palettes > Mixer shows the palette; a click on the red swatch and a drag across the
// pad lay a red oil stroke; blue chosen from its swatch, the dropper from the tool icons takes the red back
// from the pad; a stroke on a new picture is painted in it; the program quits without a sanitizer report.
// Mixer pick-up: red and blue strokes side by side on the pad, the pick-up sampler clicked across both, and
// a stroke on a new picture carries the two colours along its length, red on its left, blue on its right.
#include <gtest/gtest.h>

#include <string>

#include "acceptance_session.h"
#include "scenario_steps.h"
#include "screen_finds.h"
#include "support/effect_dialog_run.h"

namespace {

using namespace acceptance;
using effect_dialog_run::effect_run;

constexpr int kMixerPalette = 42;

// The Mixer palette's parts as its definition places them (Resources/mixer_palette.r): left, top, right,
// bottom from the content's corner.
constexpr RECT kPad{8, 8, 208, 208}, kRedSwatch{8, 214, 24, 230}, kBlueSwatch{116, 214, 132, 230},
    kDropperIcon{60, 236, 84, 260}, kPickupIcon{86, 236, 110, 260};

RECT on_palette(const RECT& palette, const RECT& r) {
    return RECT{palette.left + r.left, palette.top + r.top, palette.left + r.right, palette.top + r.bottom};
}

// Red as the swatch holds it, 0xE01D2D, give or take what the bristles' blending leaves.
bool reddish(uint32_t p) {
    const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
    return r > 170 && g < 110 && b < 110;
}

int red_pixels(const x_screen::screen& sc, const RECT& r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; y += 2)
        for (int x = r.left; x < r.right; x += 2)
            n += reddish(sc.at(x, y));
    return n;
}

TEST(Acceptance, MixerPadStrokePickedUpAndPaintedOnTheCanvas) {
    session s("wet-mixer");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    ASSERT_TRUE(start_to_palettes(s));
    RECT canvas{};
    ASSERT_TRUE(new_picture(s, &canvas));

    RECT palette{};
    ASSERT_TRUE(s.palette_when_shown(kMixerPalette, &palette)) << "the program has no Mixer palette";
    const x_screen::screen before = s.settle();
    ASSERT_TRUE(s.choose_path("Window > Color Palettes > Mixer")) << s.last_error();
    ASSERT_TRUE(wait_changed(s, before, palette, "no-palette"))
        << "Window > Color Palettes > Mixer shows nothing";
    s.settle();
    s.write("palette");

    // The red swatch, then a drag of the oil paint tool across the pad.
    const RECT swatch = on_palette(palette, kRedSwatch), pad = on_palette(palette, kPad);
    s.hand().click((swatch.left + swatch.right) / 2, (swatch.top + swatch.bottom) / 2);
    x_input::pause_ms(200);
    const int v = pad.top + 100;
    s.hand().drag(pad.left + 20, v, pad.left + 180, v, 30);
    ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) { return red_pixels(sc, pad) > 200; }))
        << "the pad shows no red stroke";
    s.settle();
    s.write("pad-stroke");

    // The blue swatch makes blue current; the dropper from the tool icons, clicked on the stroke, takes
    // the red back.
    const RECT blue = on_palette(palette, kBlueSwatch), dropper = on_palette(palette, kDropperIcon);
    s.hand().click((blue.left + blue.right) / 2, (blue.top + blue.bottom) / 2);
    x_input::pause_ms(200);
    s.hand().click((dropper.left + dropper.right) / 2, (dropper.top + dropper.bottom) / 2);
    x_input::pause_ms(200);
    s.hand().click(pad.left + 100, v);
    x_input::pause_ms(300);
    s.settle();
    s.write("picked");

    // A stroke on the picture in the colour taken from the pad.
    ASSERT_TRUE(paint_stroke(s, canvas, 0.5, 0.5)) << "the stroke on the canvas does not show";
    const x_screen::screen painted = s.settle();
    s.write("canvas-stroke");
    EXPECT_GT(red_pixels(painted, canvas), 20) << "the canvas stroke is not in the pad's red";
    quit_without_saving(s);
}

// Blue as the swatch holds it, give or take the bristles' blending.
bool bluish(uint32_t p) {
    const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
    return b > 120 && r < 110 && b > g + 30;
}

// Pixels of r (every second row and column) that the test holds.
template <typename Test> int pixels_where(const x_screen::screen& sc, const RECT& r, Test test) {
    int n = 0;
    for (int y = r.top; y < r.bottom; y += 2)
        for (int x = r.left; x < r.right; x += 2)
            n += test(sc.at(x, y));
    return n;
}

TEST(Acceptance, MixerPickupStripPaintsTheCanvasStrokeInItsColours) {
    session s("wet-mixer-pickup");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    ASSERT_TRUE(start_to_palettes(s));
    RECT canvas{};
    ASSERT_TRUE(new_picture(s, &canvas));
    RECT palette{};
    ASSERT_TRUE(s.palette_when_shown(kMixerPalette, &palette)) << "the program has no Mixer palette";
    const x_screen::screen before = s.settle();
    ASSERT_TRUE(s.choose_path("Window > Color Palettes > Mixer")) << s.last_error();
    ASSERT_TRUE(wait_changed(s, before, palette, "no-palette"));

    // A red stroke down the pad, and a blue one beside it overlapping its right edge.
    const RECT pad = on_palette(palette, kPad);
    const auto click_centre = [&](const RECT& r) {
        s.hand().click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        x_input::pause_ms(200);
    };
    const int mid = (pad.left + pad.right) / 2;
    click_centre(on_palette(palette, kRedSwatch));
    s.hand().drag(mid - 10, pad.top + 30, mid - 10, pad.bottom - 30, 30);
    x_input::pause_ms(200);
    click_centre(on_palette(palette, kBlueSwatch));
    s.hand().drag(mid + 10, pad.top + 30, mid + 10, pad.bottom - 30, 30);
    const RECT band{mid - 24, pad.top + 60, mid + 24, pad.bottom - 60};
    ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) {
        return pixels_where(sc, band, reddish) > 20 && pixels_where(sc, band, bluish) > 20;
    })) << "the pad shows no red and blue strokes";
    s.settle();
    s.write("pad-strokes");

    // The pick-up sampler across both strokes loads the brush.
    click_centre(on_palette(palette, kPickupIcon));
    s.hand().click(mid, (pad.top + pad.bottom) / 2);
    x_input::pause_ms(300);
    s.settle();
    s.write("picked-up");

    // A stroke along the picture, whatever the brush's width: its top edge (its left) is the pad's red, its
    // bottom edge (its right) the pad's blue.
    ASSERT_TRUE(paint_stroke(s, canvas, 0.5, 0.5)) << "the stroke on the canvas does not show";
    const x_screen::screen painted = s.settle();
    s.write("canvas-stroke");
    const int v = (canvas.top + canvas.bottom) / 2, w = canvas.right - canvas.left;
    int columns = 0, red_top = 0, blue_bottom = 0;
    for (int x = canvas.left + w / 4; x < canvas.right - w / 4; x += 4) {
        int top = -1, bottom = -1;
        for (int y = v - 30; y <= v + 30; ++y)
            if ((painted.at(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                if (top < 0) top = y;
                bottom = y;
            }
        if (top < 0 || bottom == top) continue;
        ++columns;
        red_top += reddish(painted.at(x, top));
        blue_bottom += bluish(painted.at(x, bottom));
    }
    ASSERT_GT(columns, 10) << "the stroke is not two pixels wide";
    EXPECT_GT(red_top, columns * 3 / 4) << "the stroke's left is not the pad's red";
    EXPECT_GT(blue_bottom, columns * 3 / 4) << "the stroke's right is not the pad's blue";
    quit_without_saving(s);
}

} // namespace
