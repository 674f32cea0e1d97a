// The shipped blender and pencils as a person meets them: on a picture half filled with the current colour
// (a rectangle selection filled with the paint bucket), the Soft Blender chosen in the Brushes card moves the
// colour that lies there across the edge and lays none of its own on the white, and each pencil leaves a
// mark that shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "acceptance_session.h"
#include "scenario_steps.h"
#include "screen_finds.h"

namespace {

using namespace acceptance;

// How far the rectangle's pixels lie from white on average (0 white, 765 black).
double band_darkness(const x_screen::screen& sc, const RECT& r) {
    const long n = long(r.right - r.left) * (r.bottom - r.top);
    return n > 0 ? double(ink(sc, r)) / double(n) : 0.0;
}

// A slow drag, as a hand paints: press, moves of 6 pixels, release.
// The pointer then leaves the canvas, so that the brush outline does not count as paint.
void paint_drag(session& s, const RECT& canvas, int x0, int y0, int x1, int y1) {
    const int steps = std::max(1, std::max(std::abs(x1 - x0), std::abs(y1 - y0)) / 6);
    s.hand().drag(x0, y0, x1, y1, steps);
    s.hand().move(canvas.right + 60, canvas.bottom + 60);
    s.settle();
}

TEST(Acceptance, TheBlenderSmearsWhatIsThereAndThePencilsLayMarksThatShow) {
    session s("blender-pencils");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    ASSERT_TRUE(start_to_palettes(s));
    RECT canvas{};
    ASSERT_TRUE(new_picture(s, &canvas));
    const int w = canvas.right - canvas.left, h = canvas.bottom - canvas.top;
    const int edge = canvas.left + w / 2;

    // The left half filled with the current colour.
    choose_tool(s, kRectangleSelection);
    s.hand().drag(canvas.left + 1, canvas.top + 1, edge, canvas.bottom - 1, 10);
    s.settle();
    choose_tool(s, kPaintBucket);
    s.hand().click(canvas.left + w / 4, canvas.top + h / 2);
    const RECT left_half{canvas.left + 4, canvas.top + 4, edge - 4, canvas.bottom - 4};
    ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) {
        return painted(sc, left_half) > 0.9 * w * h / 2;
    })) << "the paint bucket did not fill the selection";
    s.hand().key("d", x_input::control);
    const x_screen::screen filled = s.settle();
    s.write("filled");
    const uint32_t colour = filled.at(canvas.left + w / 4, canvas.top + h / 2);

    choose_tool(s, kBrush);
    card_bar card{};
    ASSERT_TRUE(brushes_card(s, &card)) << "no Brushes card";
    ASSERT_TRUE(pick_variant(s, card, blenders, 0, "no-blender")) << "the Soft Blender could not be chosen";
    s.write("blender-chosen");

    // On the white the blender has nothing to move: the paper stays white.
    const int white_y = canvas.top + h / 5;
    paint_drag(s, canvas, edge + w / 8, white_y, canvas.right - w / 10, white_y);
    const RECT white_band{edge + w / 8, white_y - 10, canvas.right - w / 10, white_y + 10};
    const x_screen::screen on_white = s.settle();
    s.write("blender-on-white");
    EXPECT_LT(band_darkness(on_white, white_band), 2.0) << "the blender laid paint of its own on the white";

    // From the colour out over the edge: the colour is carried onto the white beside the edge, and white is
    // carried back into the colour.
    const int y = canvas.top + h / 2;
    paint_drag(s, canvas, edge - w / 6, y, edge + w / 6, y);
    const x_screen::screen smeared = s.settle();
    s.write("blender-smeared");
    const RECT beyond{edge + 3, y - 4, edge + 15, y + 4};
    EXPECT_GT(band_darkness(smeared, beyond), 60.0) << "no colour was carried over the edge onto the white";
    const RECT untouched{edge + 3, y + h / 5 - 4, edge + 15, y + h / 5 + 4};
    EXPECT_LT(band_darkness(smeared, untouched), 2.0) << "the white away from the stroke changed";
    int lighter = 0;
    for (int x = edge - 12; x < edge - 2; ++x)
        lighter += !near(smeared.at(x, y), colour, 6);
    EXPECT_GT(lighter, 4) << "the colour beside the edge did not take up any white";

    // Each pencil, on the white below.
    const struct {
        int variant;
        const char* name;
        double at;
    } pencils[] = {{0, "grainy-pencil", 0.72}, {1, "sketch-pencil", 0.86}};
    for (const auto& p : pencils) {
        SCOPED_TRACE(p.name);
        ASSERT_TRUE(pick_variant(s, card, category_row::pencils, p.variant, p.name));
        const int py = canvas.top + int(h * p.at);
        const x_screen::screen before = s.settle();
        paint_drag(s, canvas, edge + 10, py, canvas.right - 10, py);
        const x_screen::screen after = s.settle();
        s.write(p.name);
        const RECT band{edge + 20, py - 3, canvas.right - 20, py + 4};
        const double added = band_darkness(after, band) - band_darkness(before, band);
        EXPECT_GT(added, 25.0) << "the pencil's mark hardly shows (" << added << " of 765 on average)";
    }
    quit_without_saving(s);
}

} // namespace
