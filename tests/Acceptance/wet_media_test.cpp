// The wet media used as a person uses them.
// Mixer: Window > Color Palettes > Mixer shows the palette; a click on the red swatch and a drag across the
// pad lay a red oil stroke; blue chosen from its swatch, the dropper from the tool icons takes the red back
// from the pad; a stroke on a new picture is painted in it; the program quits without a sanitizer report.
// Watercolour: the Flat Wash variant chosen in the Brushes card, a drag lays a wash that spreads on its own
// and then rests; Layers > Wet Layers > Dry Watercolor Layer leaves it as it shows; saved, closed and
// opened again, the picture shows the same wash.
// Commit: Effects > Orientation > Flip Horizontal on a watercolour layer asks whether to commit it
// (dialog 155); Commit flips the wash, and one undo shows it as it was.
// Mixer pick-up: red and blue strokes side by side on the pad, the pick-up sampler clicked across both, and
// a stroke on a new picture carries the two colours along its length, red on its left, blue on its right.
#include <gtest/gtest.h>

#include <algorithm>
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

// Pixels of r (every second row and column) that the test holds.
template <typename Test> int pixels_where(const x_screen::screen& sc, const RECT& r, Test test) {
    int n = 0;
    for (int y = r.top; y < r.bottom; y += 2)
        for (int x = r.left; x < r.right; x += 2)
            n += test(sc.at(x, y));
    return n;
}

// A new picture, then Window > Color Palettes > Mixer: the picture's canvas and the palette once it shows.
bool mixer_shown(session& s, RECT* canvas, RECT* palette) {
    if (!start_to_palettes(s) || !new_picture(s, canvas)) return false;
    if (!s.palette_when_shown(kMixerPalette, palette)) {
        ADD_FAILURE() << "the program has no Mixer palette";
        return false;
    }
    const x_screen::screen before = s.settle();
    if (!s.choose_path("Window > Color Palettes > Mixer")) {
        ADD_FAILURE() << s.last_error();
        return false;
    }
    if (!wait_changed(s, before, *palette, "no-palette")) {
        ADD_FAILURE() << "Window > Color Palettes > Mixer shows nothing";
        return false;
    }
    if (!move_palette_aside(s, palette, *canvas)) {
        ADD_FAILURE() << "the Mixer palette did not move by its title bar";
        return false;
    }
    return true;
}

TEST(Acceptance, MixerPadStrokePickedUpAndPaintedOnTheCanvas) {
    session s("wet-mixer");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    RECT canvas{}, palette{};
    ASSERT_TRUE(mixer_shown(s, &canvas, &palette));
    s.settle();
    s.write("palette");

    // The red swatch, then a drag of the oil paint tool across the pad.
    const RECT swatch = on_palette(palette, kRedSwatch), pad = on_palette(palette, kPad);
    s.hand().click((swatch.left + swatch.right) / 2, (swatch.top + swatch.bottom) / 2);
    x_input::pause_ms(200);
    const int v = pad.top + 100;
    s.hand().drag(pad.left + 20, v, pad.left + 180, v, 30);
    ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) { return pixels_where(sc, pad, reddish) > 200; }))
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
    EXPECT_GT(pixels_where(painted, canvas, reddish), 20) << "the canvas stroke is not in the pad's red";
    quit_without_saving(s);
}

// The Watercolor category and its Flat Wash variant, as the Brushes card's pickers list them, by name (the
// variant list shows its first five rows).
constexpr int kWatercolorCategory = category_row::watercolor, kFlatWash = 1;
constexpr int16_t kCommitDialog = 155;

// A new picture with the Flat Wash variant in hand and a wash dragged across the left part of its canvas,
// waited for until it shows: its canvas.
bool washed_picture(session& s, RECT* canvas) {
    if (!start_to_palettes(s) || !new_picture(s, canvas)) return false;
    choose_tool(s, kBrush);
    card_bar card{};
    if (!brushes_card(s, &card)) {
        ADD_FAILURE() << "no Brushes card";
        return false;
    }
    if (!pick_variant(s, card, kWatercolorCategory, kFlatWash, "wash-not-chosen")) {
        ADD_FAILURE() << "the Flat Wash variant could not be chosen";
        return false;
    }
    s.write("wash-chosen");
    if (!paint_stroke(s, *canvas, 0.4, 0.55, 0.15, 0.45)) {
        ADD_FAILURE() << "the wash does not show along the drag";
        return false;
    }
    s.hand().move(canvas->right + 60, canvas->bottom + 60);
    return true;
}

// Waits until the canvas shows the same for a second of reads in a row (the wash rests); the screen then.
bool rests(session& s, const RECT& canvas, x_screen::screen* rested) {
    x_screen::screen last = s.settle();
    int same = 0;
    return s.wait_for(
        [&](const x_screen::screen& sc) {
            same = share_same(sc, last, canvas) == 1.0 ? same + 1 : 0;
            last = sc;
            *rested = sc;
            return same >= 16;
        },
        kAnswerTries * 4);
}

TEST(Acceptance, WatercolourWashSpreadsRestsDriesAndReopens) {
    session s("wet-watercolor");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    RECT canvas{};
    ASSERT_TRUE(washed_picture(s, &canvas));
    const x_screen::screen laid = s.settle();
    s.write("drag");
    const int at_first = painted(laid, canvas);
    ASSERT_TRUE(wait_changed(s, laid, canvas, "no-spread")) << "the wash does not move after the drag";
    s.settle();
    s.write("spreading");
    x_screen::screen rested;
    ASSERT_TRUE(rests(s, canvas, &rested)) << "the wash never rests";
    s.write("rested");
    EXPECT_GT(painted(rested, canvas), at_first) << "the wash did not spread beyond where it was laid";

    ASSERT_TRUE(s.choose_path("Layers > Wet Layers > Dry Watercolor Layer")) << s.last_error();
    x_screen::screen dried;
    ASSERT_TRUE(rests(s, canvas, &dried));
    s.write("dried");
    EXPECT_GT(share_same(dried, rested, canvas), 0.99) << "drying a resting wash changed how it shows";
    EXPECT_TRUE(save_close_open(s, dried, canvas, "wet-watercolor.rif"));
    s.write("reopened");
    quit_without_saving(s);
}

TEST(Acceptance, AnEffectOnAWatercolourLayerAsksToCommitAndUndoes) {
    session s("wet-commit");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    RECT canvas{};
    ASSERT_TRUE(washed_picture(s, &canvas));
    ASSERT_TRUE(s.choose_path("Layers > Wet Layers > Dry Watercolor Layer")) << s.last_error();
    x_screen::screen wash;
    ASSERT_TRUE(rests(s, canvas, &wash));
    s.write("wash");

    effect_run run(s.hand());
    ASSERT_TRUE(s.choose_path("Effects > Orientation > Flip Horizontal")) << s.last_error();
    effect_dialog_run::dialog_place d;
    ASSERT_TRUE(wait_dialog(s, run, wash, kCommitDialog, "asked", &d)) << "the flip asked nothing";
    run.settle();
    s.settle();
    s.write("asked");
    ASSERT_TRUE(run.press(d, effect_dialog_run::kOk)) << run.why();
    ASSERT_TRUE(wait_changed(s, wash, canvas, "not-flipped")) << "Commit did not go on to flip the layer";
    s.settle();
    s.write("committed");
    // The wash lay on the left: flipped, it lies on the right.
    const int w = canvas.right - canvas.left;
    const RECT left_part{canvas.left, canvas.top, canvas.left + w / 2, canvas.bottom};
    const RECT right_part{canvas.left + w / 2, canvas.top, canvas.right, canvas.bottom};
    const x_screen::screen& flipped = s.settle();
    EXPECT_GT(painted(flipped, right_part), painted(flipped, left_part)) << "the wash is not on the right";

    s.hand().key("z", x_input::control);
    EXPECT_TRUE(wait_same(s, wash, canvas, "not-undone")) << "one undo did not show the wash as it was";
    s.write("undone");
    quit_without_saving(s);
}

// Blue as the swatch holds it, give or take the bristles' blending.
bool bluish(uint32_t p) {
    const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
    return b > 120 && r < 110 && b > g + 30;
}

TEST(Acceptance, MixerPickupStripPaintsTheCanvasStrokeInItsColours) {
    session s("wet-mixer-pickup");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    RECT canvas{}, palette{};
    ASSERT_TRUE(mixer_shown(s, &canvas, &palette));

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
