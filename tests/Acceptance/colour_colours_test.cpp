// The current colours chosen on the Colors card as a person chooses them: a drag round the hue ring from
// its right to its top turns the current colour's swatch yellow, a drag across the triangle to its apex
// makes it the full yellow, a stroke on a new picture paints in it, and Swap Colors puts the white
// background colour in front.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "acceptance_session.h"
#include "scenario_steps.h"
#include "screen_finds.h"

namespace {

using namespace acceptance;

// Places of the Colors card's page (its widgets below the cards palette's own height).
constexpr int kRingLeft = 10, kRingTop = 476, kRingRight = 130, kRingBottom = 596;
constexpr int kTriangleLeft = 47, kTriangleTop = 497, kTriangleRight = 113, kTriangleBottom = 574;
constexpr int kSwatchH = 157, kSwatchV = 499, kSwapH = 178, kSwapV = 528;

bool saturated(uint32_t p) {
    const int r = channel(p, 16), g = channel(p, 8), b = channel(p, 0);
    return std::max({r, g, b}) - std::min({r, g, b}) > 150;
}
bool yellow(uint32_t p) {
    return channel(p, 16) > 200 && channel(p, 8) > 200 && channel(p, 0) < 80;
}

// The open card whose page shows the hue ring: saturated pixels on the ring's left, right and top.
bool find_colors_card(const x_screen::screen& sc, card_bar* out) {
    const int cy = (kRingTop + kRingBottom) / 2 - 1, cx = (kRingLeft + kRingRight) / 2 - 1;
    for (const card_bar& b : card_bars(sc)) {
        if (!b.open) continue;
        const POINT left = on_card(b, kRingLeft + 6, cy), right = on_card(b, kRingRight - 6, cy),
                    top = on_card(b, cx, kRingTop + 6);
        if (saturated(sc.at(left.x, left.y)) && saturated(sc.at(right.x, right.y)) &&
            saturated(sc.at(top.x, top.y))) {
            *out = b;
            return true;
        }
    }
    return false;
}

TEST(Acceptance, ColoursChosenOnTheRingAndTrianglePaintAndSwap) {
    session s("colour-colours");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    ASSERT_TRUE(start_to_palettes(s));
    RECT canvas{};
    ASSERT_TRUE(new_picture(s, &canvas));
    card_bar colors{};
    ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) { return find_colors_card(sc, &colors); }))
        << "no Colors card with its hue ring on the screen";
    const POINT swatch = on_card(colors, kSwatchH, kSwatchV);
    s.write("card");

    // Round the ring from its right to its top: yellow.
    const int cy = (kRingTop + kRingBottom) / 2 - 1, cx = (kRingLeft + kRingRight) / 2 - 1;
    const POINT from = on_card(colors, kRingRight - 6, cy), to = on_card(colors, cx, kRingTop + 6);
    s.hand().drag(from.x, from.y, to.x, to.y, 12);
    EXPECT_TRUE(s.wait_for([&](const x_screen::screen& sc) {
        const uint32_t p = sc.at(swatch.x, swatch.y);
        return channel(p, 16) > channel(p, 0) + 20 && channel(p, 8) > channel(p, 0) + 20;
    })) << "the swatch did not turn towards yellow";
    s.settle();
    s.write("ring");

    // Across the triangle from its grey edge to past its apex: the full hue.
    const int my = (kTriangleTop + kTriangleBottom) / 2;
    const POINT grey = on_card(colors, kTriangleLeft + 2, my), apex = on_card(colors, kTriangleRight + 6, my);
    s.hand().drag(grey.x, grey.y, apex.x, apex.y, 10);
    EXPECT_TRUE(s.wait_for([&](const x_screen::screen& sc) { return yellow(sc.at(swatch.x, swatch.y)); }))
        << "the swatch is not the full yellow";
    s.settle();
    s.write("triangle");

    ASSERT_TRUE(paint_stroke(s, canvas, 0.5, 0.5)) << "the stroke on the canvas does not show";
    const x_screen::screen painted = s.settle();
    int yellow_pixels = 0;
    for (int x = canvas.left; x < canvas.right; ++x)
        for (int y = canvas.top; y < canvas.bottom; ++y)
            yellow_pixels += yellow(painted.at(x, y));
    EXPECT_GT(yellow_pixels, 40) << "the stroke is not yellow";
    s.write("stroke");

    // Swap Colors: the white background colour comes to the front swatch.
    const POINT swap = on_card(colors, kSwapH, kSwapV);
    s.hand().click(swap.x, swap.y);
    EXPECT_TRUE(s.wait_for([&](const x_screen::screen& sc) {
        return sc.at(swatch.x, swatch.y) == 0xFFFFFFu;
    })) << "Swap Colors left the front swatch";
    s.settle();
    s.write("swapped");
    quit_without_saving(s);
}

} // namespace
