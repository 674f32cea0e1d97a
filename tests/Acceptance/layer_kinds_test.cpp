// The roads a person takes to the vector, edit and text work of a picture, each from the toolbox and the
// menu bar to a document saved, closed and opened again: a rectangle selection made a shape and given its
// attributes; a crop and a quarter turn of the canvas; a word typed with the text tool.
#include <gtest/gtest.h>

#include <cstdlib>

#include "acceptance_session.h"
#include "scenario_steps.h"
#include "screen_finds.h"

namespace {

using namespace acceptance;

// Waits until the canvas has at least `more` pixels off white beyond what it had on `before` (a marquee,
// a caret, paint).
bool wait_more_painted(session& s, const x_screen::screen& before, const RECT& canvas, int more,
                       const char* step) {
    const int then = painted(before, canvas);
    if (s.wait_for([&](const x_screen::screen& sc) { return painted(sc, canvas) >= then + more; })) return true;
    s.write(step);
    return false;
}

// Chooses a menu item, then waits until the canvas shows something else than on `before`.
bool choose_and_see(session& s, const x_screen::screen& before, const RECT& canvas, const char* title,
                    const char* item, const char* step) {
    if (!s.choose(title, item)) {
        ADD_FAILURE() << s.last_error();
        return false;
    }
    if (wait_changed(s, before, canvas, step)) return true;
    ADD_FAILURE() << title << " > " << item << " changed nothing on the canvas";
    return false;
}

TEST(Acceptance, ASelectionMadeAShapeKeepsItsAttributesThroughSaveAndOpen) {
    session s("shape");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    ASSERT_TRUE(start_to_palettes(s));
    RECT canvas{};
    ASSERT_TRUE(new_picture(s, &canvas));
    choose_tool(s, kRectangleSelection);
    const x_screen::screen blank = s.settle();
    drag_on(s, canvas, 0.3, 0.3, 0.7, 0.6);
    ASSERT_TRUE(wait_more_painted(s, blank, canvas, 100, "no-marquee")) << "the selection drag shows no marquee";
    const x_screen::screen selected = s.settle();
    s.write("selected");
    ASSERT_TRUE(choose_and_see(s, selected, canvas, "Select", "Convert Selection to Shape", "no-shape"));
    const x_screen::screen shaped = s.settle();
    s.write("shape");

    ASSERT_TRUE(s.choose("Shapes", "Set Shape Attributes")) << s.last_error();
    RECT dialog{};
    ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) { return new_caption(shaped, sc, &dialog); }))
        << "Set Shape Attributes showed no dialog";
    s.settle();
    s.write("attributes");
    s.hand().key("Return");
    ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) { return share_same(sc, shaped, dialog) > 0.5; }))
        << "the attributes dialog did not close on Return";
    // The selection went with the conversion, so the screen shows what is saved.
    const x_screen::screen styled = s.settle();
    s.write("styled");
    EXPECT_GT(painted(styled, canvas), 1000) << "the shape shows no fill or stroke";
    EXPECT_TRUE(save_close_open(s, styled, canvas, "shape.rif"));
    quit_without_saving(s);
}

TEST(Acceptance, ACropAndAQuarterTurnOfTheCanvasAreSavedAndOpenedAgain) {
    session s("crop-turn");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    ASSERT_TRUE(start_to_palettes(s));
    RECT canvas{};
    ASSERT_TRUE(new_picture(s, &canvas));

    choose_tool(s, kCrop);
    const x_screen::screen blank = s.settle();
    drag_on(s, canvas, 0.1, 0.15, 0.9, 0.85);
    ASSERT_TRUE(wait_more_painted(s, blank, canvas, 100, "no-crop-box")) << "the crop drag shows no box";
    s.settle();
    s.write("crop-box");
    // A press inside the box crops to it.
    const int w = canvas.right - canvas.left, h = canvas.bottom - canvas.top;
    s.hand().click(canvas.left + w / 2, canvas.top + h / 2);
    RECT cropped{};
    ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) {
        return find_canvas(sc, &cropped) && cropped.right - cropped.left < w - 20 &&
               cropped.bottom - cropped.top < h - 20;
    })) << "the press inside the crop box did not crop the canvas";
    const x_screen::screen after_crop = s.settle();
    s.write("cropped");

    // A stroke in the top-left quarter, clear of the middle column by which the canvas is found again.
    choose_tool(s, kBrush);
    drag_on(s, cropped, 0.1, 0.2, 0.35, 0.4);
    ASSERT_TRUE(wait_more_painted(s, after_crop, cropped, 100, "no-stroke")) << "the stroke does not show";
    const long stroke_ink = ink(s.settle(), cropped);
    s.write("painted");

    // The second row of Canvas > Rotate Canvas.
    ASSERT_TRUE(s.choose_in_submenu("Canvas", "Rotate Canvas", 1)) << s.last_error();
    RECT turned{};
    const int ch = cropped.bottom - cropped.top;
    // The window keeps its size, so the turned canvas may show cut at its foot.
    ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) {
        return find_canvas(sc, &turned) && std::abs((turned.right - turned.left) - ch) <= 2 &&
               turned.bottom - turned.top > ch + 20;
    })) << "90 Degrees Clockwise did not turn the canvas" << s.write("not-turned");
    const x_screen::screen turned_screen = s.settle();
    s.write("turned");
    // Turned clockwise, the stroke lies in the top-right quarter.
    const int tw = turned.right - turned.left, th = turned.bottom - turned.top;
    const RECT top_right{turned.left + tw / 2, turned.top, turned.right, turned.top + th / 2};
    EXPECT_GT(ink(turned_screen, top_right), stroke_ink * 9 / 10) << "the stroke did not turn with the canvas";
    EXPECT_TRUE(save_close_open(s, turned_screen, turned, "turned.rif"));
    quit_without_saving(s);
}

TEST(Acceptance, AWordTypedWithTheTextToolIsSavedAndOpenedAgain) {
    session s("text");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    ASSERT_TRUE(start_to_palettes(s));
    RECT canvas{};
    ASSERT_TRUE(new_picture(s, &canvas));
    choose_tool(s, kText);
    const x_screen::screen blank = s.settle();
    const int w = canvas.right - canvas.left, h = canvas.bottom - canvas.top;
    s.hand().click(canvas.left + w * 2 / 5, canvas.top + h / 2);
    ASSERT_TRUE(wait_more_painted(s, blank, canvas, 10, "no-caret")) << "the text tool's click shows no caret";
    const x_screen::screen clicked = s.settle();
    s.hand().type("Moon");
    ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) {
        return painted(sc, canvas) > painted(clicked, canvas) + 200;
    })) << "the typed word does not show";
    s.settle();
    s.write("typed");
    // Another tool ends the typing, so that the frame and caret go.
    choose_tool(s, kBrush);
    const x_screen::screen typed = s.settle();
    s.write("done");
    EXPECT_TRUE(save_close_open(s, typed, canvas, "moon.rif"));
    quit_without_saving(s);
}

} // namespace
