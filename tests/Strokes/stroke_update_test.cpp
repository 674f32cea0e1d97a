// The screen update of a running stroke: redraws at most every 2 ticks unless forced, what is pending
// drawn once 2 ticks pass without another report, none while the sub-strokes of a multi stroke are
// painted, the union drawn at the end, a layer's bounds grown within its picture, and the redraw in
// document coordinates.
#include "Pictures/canvas_invalidation.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Strokes/stroke_driver.h"
#include "Strokes/stroke_update.h"
#include "driver_test_support.h"

namespace {

using namespace stroketest;

class StrokeUpdateTest : public ::testing::Test {
  protected:
    void SetUp() override { set_round_brush(2.0f); }

    // Starts the update of a stroke on the current target as a stroke start does.
    void begin() {
        ASSERT_TRUE(prepare_stroke_target());
        reset_stroke_update();
        stroke_update.update_as_you_go = 1;
        take_pending_canvas_redraw(stroke_driver.document);
    }
    static bool drawn() { return !stroke_update.drawn_area_empty; }
};

// The clock as it may read: just after start, just before and after it wraps, and far from either.
class StrokeUpdateClockTest : public StrokeUpdateTest, public ::testing::WithParamInterface<uint32_t> {
  protected:
    void SetUp() override {
        StrokeUpdateTest::SetUp();
        dar_input::set_ticks_for_testing(GetParam());
    }
    void TearDown() override { dar_input::reset_ticks_for_testing(); }
};

TEST_P(StrokeUpdateClockTest, RedrawsWaitTwoTicksUnlessForced) {
    document doc(make_document(100, 100));
    begin();
    Rect a{10, 10, 20, 20};
    // The last redraw is (as far as the clock can tell) now: nothing is drawn at once.
    stroke_update.last_update_tick = get_ticks() + 1000;
    add_stroke_changed_rect(&a, nullptr, 0);
    EXPECT_FALSE(drawn());
    EXPECT_EQ(stroke_update.pending_empty, 0);
    Rect b{30, 40, 35, 45};
    add_stroke_changed_rect(&b, nullptr, 1);
    ASSERT_TRUE(drawn()) << "forced";
    EXPECT_EQ(stroke_update.drawn_area.top, 10);
    EXPECT_EQ(stroke_update.drawn_area.right, 45);
    EXPECT_EQ(stroke_update.pending_empty, 1);

    // Two ticks after the last redraw the next report draws.
    reset_stroke_update();
    stroke_update.last_update_tick = get_ticks() - 2;
    add_stroke_changed_rect(&a, nullptr, 0);
    EXPECT_TRUE(drawn());
    EXPECT_EQ(stroke_update.stroke_bounds.bottom, 20);
}

// The pen held still: the engine reports nothing more, and what it reported last within 2 ticks of a
// redraw is drawn once 2 ticks have passed; nothing is drawn while the sub-strokes of a multi stroke run.
TEST_P(StrokeUpdateClockTest, ThePendingAreaIsDrawnOnceTwoTicksPassWithoutAnotherReport) {
    document doc(make_document(100, 100));
    begin();
    stroke_update.last_update_tick = get_ticks();
    redraw_stroke_update_when_due();
    EXPECT_FALSE(drawn()) << "nothing pending";
    Rect a{10, 10, 20, 20};
    add_stroke_changed_rect(&a, nullptr, 0);
    ASSERT_FALSE(drawn());
    stroke_update.last_update_tick = get_ticks() - 1;
    redraw_stroke_update_when_due();
    EXPECT_FALSE(drawn()) << "one tick after the last redraw";
    stroke_update.update_as_you_go = 0;
    stroke_update.last_update_tick = get_ticks() - 2;
    redraw_stroke_update_when_due();
    EXPECT_FALSE(drawn()) << "a multi stroke's sub-strokes";
    stroke_update.update_as_you_go = 1;
    redraw_stroke_update_when_due();
    ASSERT_TRUE(drawn());
    EXPECT_EQ(stroke_update.drawn_area.top, 10);
    EXPECT_EQ(stroke_update.drawn_area.right, 20);
    EXPECT_EQ(stroke_update.pending_empty, 1);
}

INSTANTIATE_TEST_SUITE_P(ClockReadings, StrokeUpdateClockTest,
                         ::testing::Values(0u, 1u, 0xFFFFFFFEu, 0xFFFFFFFFu, 0x7FFFFFFFu, 123456u));

TEST_F(StrokeUpdateTest, SubStrokesAreDrawnTogetherAtTheEnd) {
    document doc(make_document(100, 100));
    begin();
    stroke_update.update_as_you_go = 0;
    Rect a{10, 10, 20, 20}, b{50, 60, 70, 80};
    add_stroke_changed_rect(&a, nullptr, 1);
    add_stroke_changed_rect(&b, nullptr, 1);
    EXPECT_FALSE(drawn());
    Rect none = take_pending_canvas_redraw(doc.c);
    EXPECT_GE(none.top, none.bottom) << "nothing is marked while the sub-strokes paint";
    finish_stroke_update();
    ASSERT_TRUE(drawn());
    const Rect& d = stroke_update.drawn_area;
    EXPECT_EQ(d.top, 10);
    EXPECT_EQ(d.left, 10);
    EXPECT_EQ(d.bottom, 70);
    EXPECT_EQ(d.right, 80);
    Rect marked = take_pending_canvas_redraw(doc.c);
    EXPECT_LE(marked.top, 10);
    EXPECT_GE(marked.bottom, 70);
}

TEST_F(StrokeUpdateTest, LayerBoundsGrowWithinThePictureInDocumentCoordinates) {
    document doc(make_document(200, 200));
    picture* layer = add_layer(doc.c, 50, 60, 30, 40);
    doc.c->current_layer = layer;
    layer->bounds_dirty = 0;
    begin();
    Rect a{-5, -5, 10, 10}, b{40, 50, 70, 80};
    add_stroke_changed_rect(&a, nullptr, 1);
    add_stroke_changed_rect(&b, nullptr, 1);
    EXPECT_EQ(layer->bounds.top, 40);
    EXPECT_EQ(layer->bounds.left, 30);
    EXPECT_EQ(layer->bounds.bottom, 40 + 50);
    EXPECT_EQ(layer->bounds.right, 30 + 60);
    EXPECT_EQ(layer->bounds_dirty, 1);
    // The redraw covers the changed area where the layer lies on the document.
    Rect marked = take_pending_canvas_redraw(doc.c);
    EXPECT_LE(marked.top, 40 + 40);
    EXPECT_LE(marked.left, 30 + 50);
    EXPECT_GE(marked.bottom, 40 + 70);
    EXPECT_GE(marked.right, 30 + 80);
    EXPECT_GT(marked.top, 20) << "not at the layer's own coordinates";
}

} // namespace
