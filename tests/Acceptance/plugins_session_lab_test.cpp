// The plug-ins, the networked session and the brush lab used as a person uses them.
// Brush lab: Brushes > Brush Lab... opens the lab's window with its panel; a click on its checkered box
// button shows the checkered box on its canvas, and a drag across the canvas paints a stroke over it; the
// program quits without a question and without a sanitizer report.
#include <gtest/gtest.h>

#include <string>

#include "acceptance_session.h"
#include "scenario_steps.h"
#include "screen_finds.h"

namespace lab_acceptance {

using namespace acceptance;

// The lab's panel colour and its checkered box's two colours (BrushLab/brush_lab_handler.h,
// brush_lab_background.h), and where its parts lie from the window's content corner: the checkered box
// button, the canvas's left inset and top inset.
constexpr uint32_t kPanel = 0xD4D4D4, kLight = 0xE6E6E6, kDark = 0xCCCCCC;
constexpr POINT kCheckerButton{30, 178};
constexpr int kCanvasLeft = 380, kCanvasTop = 34;

// The content corner of the lab's window under its caption: the first pixel of the panel's colour below the
// caption's left end.
bool lab_corner(const x_screen::screen& sc, const RECT& caption, POINT* out) {
    for (int y = caption.bottom; y < caption.bottom + 12; ++y)
        for (int x = caption.left - 4; x < caption.left + 12; ++x)
            if ((sc.at(x, y) & 0xFFFFFF) == kPanel && (sc.at(x + 300, y + 20) & 0xFFFFFF) == kPanel) {
                *out = POINT{x, y};
                return true;
            }
    return false;
}

// How much of the canvas's visible left part shows the checkered box's colours.
double checkered_share(const x_screen::screen& sc, const RECT& r) {
    return sc.share(r, [](uint32_t p) {
        p &= 0xFFFFFF;
        return p == kLight || p == kDark;
    });
}

TEST(Acceptance, BrushLabFromItsMenuPaintsOverTheCheckeredBox) {
    session s("brush-lab");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    ASSERT_TRUE(start_to_palettes(s));
    const x_screen::screen before = s.settle();
    ASSERT_TRUE(s.choose_path("Brushes > Brush Lab...")) << s.last_error();
    RECT caption{};
    ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) { return new_caption(before, sc, &caption); }))
        << "Brushes > Brush Lab... opened no window";
    POINT corner{};
    ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) { return lab_corner(sc, caption, &corner); }))
        << "the lab's window shows no panel";
    s.settle();
    s.write("opened");

    // The canvas's left part, which the palettes at the screen's right leave in view.
    const RECT canvas{corner.x + kCanvasLeft + 10, corner.y + kCanvasTop + 10, corner.x + kCanvasLeft + 250,
                      corner.y + kCanvasTop + 300};
    s.hand().click(corner.x + kCheckerButton.x, corner.y + kCheckerButton.y);
    ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) { return checkered_share(sc, canvas) > 0.95; }))
        << "the checkered box button left the canvas as it was";
    s.settle();
    s.write("checkered");

    const int v = canvas.top + 150;
    s.hand().drag(canvas.left + 20, v, canvas.right - 20, v, 30);
    // The variant in hand may be a one-pixel pen: of a band of seven rows round the drag (160 pixels wide),
    // a hundred pixels or more painted.
    const RECT row{canvas.left + 40, v - 3, canvas.right - 40, v + 4};
    const bool stroke_shown = s.wait_for(
        [&](const x_screen::screen& sc) { return checkered_share(sc, row) < 1.0 - 100.0 / (160.0 * 7.0); });
    if (!stroke_shown) s.write("no-stroke");
    ASSERT_TRUE(stroke_shown) << "the drag painted no stroke over the checkered box";
    const x_screen::screen painted = s.settle();
    s.write("stroke");
    EXPECT_GT(checkered_share(painted, RECT{canvas.left, canvas.top, canvas.right, v - 30}), 0.95)
        << "the checkered box stays beside the stroke";
    quit_without_saving(s);
}

} // namespace lab_acceptance
