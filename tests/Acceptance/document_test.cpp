// A picture made and changed in the program as a person does it: File > New through its dialog; a new
// layer painted and its opacity lowered on the Layers card (the stroke lighter, the rest of the layer
// still clear); Ctrl+Q with unsaved work asking first.
#include <gtest/gtest.h>

#include "acceptance_session.h"
#include "scenario_steps.h"
#include "screen_finds.h"

namespace {

using namespace acceptance;

TEST(Acceptance, NewPictureThroughItsDialog) {
    session s("new-picture");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    ASSERT_TRUE(start_to_palettes(s));
    RECT canvas{};
    ASSERT_TRUE(new_picture(s, &canvas));
    s.write("canvas");
    EXPECT_EQ(painted(s.shown(), canvas), 0) << "the new picture's paper is not white";
    s.hand().key("q", x_input::control);
    EXPECT_TRUE(s.ended_cleanly()) << s.last_error();
}

TEST(Acceptance, ALayersOpacityLightensItsPaintAndKeepsItsClearAreas) {
    session s("layer-opacity");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    ASSERT_TRUE(start_to_palettes(s));
    RECT canvas{};
    ASSERT_TRUE(new_picture(s, &canvas));
    card_bar layers{};
    ASSERT_TRUE(open_layers_card(s, &layers));
    ASSERT_TRUE(new_layer(s, layers));
    ASSERT_TRUE(paint_stroke(s, canvas, 0.4, 0.6)) << "the stroke on the new layer does not show";
    const x_screen::screen full = s.settle();
    s.write("full-opacity");
    // The opacity slider's knob (at its right end, 100%) dragged to a quarter of its track.
    const POINT knob = on_card(layers, 166, 537), quarter = on_card(layers, 94, 537);
    s.hand().drag(knob.x, knob.y, quarter.x, quarter.y, 10);
    const bool lighter =
        s.wait_for([&](const x_screen::screen& sc) { return ink(sc, canvas) < ink(full, canvas) * 3 / 4; });
    s.settle();
    s.write("lowered");
    EXPECT_TRUE(lighter) << "the layer's paint did not get lighter with its opacity";
    EXPECT_GT(ink(s.shown(), canvas), 0) << "the layer's paint went away";
    EXPECT_LE(painted(s.shown(), canvas), painted(full, canvas))
        << "the layer's clear areas no longer show the paper";
    quit_without_saving(s);
}

TEST(Acceptance, QuitWithUnsavedWorkAsksFirst) {
    session s("quit-unsaved");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    ASSERT_TRUE(start_to_palettes(s));
    RECT canvas{};
    ASSERT_TRUE(new_picture(s, &canvas));
    ASSERT_TRUE(paint_stroke(s, canvas, 0.5, 0.5)) << "the stroke does not show";
    const x_screen::screen before = s.settle();
    s.hand().key("q", x_input::control);
    EXPECT_TRUE(dont_save_and_end(s, before)) << "Ctrl+Q with unsaved work asked nothing";
}

} // namespace
