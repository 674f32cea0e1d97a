// Straight-line strokes: Shift's constraint to horizontal, vertical and diagonal lines; a polyline of
// clicks A, B, C closed by Return painting A-B, B-C and C-A with full pressure and times of 1000 and
// 1000 + length + 1; Return right after the first click, and a release on the anchor, painting nothing.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "driver_test_support.h"

#include "AppShell/brush_engine_options.h"
#include "Base/current_document.h"
#include "DocumentWindows/view_transform.h"
#include "Pictures/layer_tree.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Strokes/straight_line.h"
#include "Strokes/stroke_input.h"
#include "Strokes/stroke_thinner.h"

namespace {

// The rows expect the shorter component to be dropped near an axis, and both components to take
// the mean of the two lengths near a diagonal: (100, -58) gives (100 + 58) / 2 = 79, so (79, -79),
// while (100, -36) gives (100, 0).
TEST(StraightLineConstraint, ShiftLinesFollowTheNearestOfEightDirections) {
    struct row {
        const char* what;
        // dh and dv are the movement from the anchor, h and v the movement expected after the
        // constraint. Negative v is up.
        int16_t dh, dv, h, v;
    } rows[] = {
        {"(10, -6) up and right", 10, -6, 8, -8},
        {"30 degrees above the horizontal: the diagonal", 100, -58, 79, -79},
        {"20 degrees: horizontal", 100, -36, 100, 0},
        {"80 degrees: vertical", 18, -100, 0, -100},
        {"down and left at 30 degrees", -100, 58, -79, 79},
        {"down and right at 35 degrees", 100, 70, 85, 85},
        {"up and left at 60 degrees", -58, -100, -79, -79},
        {"left, 10 degrees down", -100, 18, -100, 0},
        {"exactly diagonal stays", 40, -40, 40, -40},
        {"no movement stays", 0, 0, 0, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        const Point anchor{200, 300};
        // Point lists v before h. The casts are needed because the sums are ints, which braces do
        // not narrow to 16 bits.
        Point end{static_cast<int16_t>(anchor.v + r.dv), static_cast<int16_t>(anchor.h + r.dh)};
        constrain_to_45_degrees(anchor, &end);
        EXPECT_EQ(end.h - anchor.h, r.h);
        EXPECT_EQ(end.v - anchor.v, r.v);
    }
}

// One point as the sink received it; start tells the callback that begins a stroke from the one
// that continues it.
struct painted_point {
    bool start;
    BrushSavePnt p;
};
// Global because the sink's lambdas capture nothing.
std::vector<painted_point> g_painted;

class StraightLines : public ::testing::Test {
  protected:
    void SetUp() override {
        c = stroketest::make_document(300, 300);
        ASSERT_NE(c, nullptr);
        current_canvas = c;
        saved_style = brush_draw_style;
        brush_draw_style = 0;
        // The line state is a global too, so an anchor left by another test would turn the first
        // click here into a second one.
        straight_line = straight_line_state{};
        g_painted.clear();
        const stroke_point_sink sink{[](BrushSavePnt* p) {
                                         g_painted.push_back({true, *p});
                                     },
                                     [](BrushSavePnt* p) {
                                         g_painted.push_back({false, *p});
                                     }};
        // From here the thinner's points are collected instead of painted. The sink that was set
        // before is kept, and TearDown puts it back.
        previous_sink = set_stroke_thinner_sink(&sink);
    }
    void TearDown() override {
        set_stroke_thinner_sink(&previous_sink);
        straight_line = straight_line_state{};
        brush_draw_style = saved_style;
        // Cleared before the canvas is disposed, so that the global does not point to a dead
        // document.
        current_canvas = nullptr;
        dispose_layer(c);
    }
    // Returns false for a click that merely sets the anchor and true for one that starts a band.
    // The arguments come as h, v and are swapped for Point.
    bool click(int16_t h, int16_t v) {
        event_record e{};
        e.where = Point{v, h};
        return straight_line_click(&e, nullptr);
    }
    // A click that starts a band and its release where it was pressed.
    void segment_to(int16_t h, int16_t v) {
        // A failed assertion leaves this helper, not the test that called it.
        ASSERT_TRUE(click(h, v));
        finish_straight_line(nullptr);
    }
    // Expected positions go through the view's own mapping, so the tests do not assume that window
    // and picture coordinates agree.
    FixedPoint picture_point(int16_t h, int16_t v) { return map_window_to_picture(c, Point{v, h}); }
    canvas* c = nullptr;
    uint8_t saved_style = 1;
    stroke_point_sink previous_sink{};
};

TEST_F(StraightLines, ClicksChainIntoAPolylineThatReturnCloses) {
    EXPECT_FALSE(click(10, 10)); // the anchor only
    EXPECT_TRUE(straight_line.marker_shown);
    EXPECT_TRUE(g_painted.empty());
    segment_to(110, 10);
    EXPECT_FALSE(straight_line.marker_shown); // the second click removes it
    segment_to(110, 60);
    // Return adds the closing segment from the last click back to the first.
    end_stroke_from_key(nullptr);
    // The third corner is cc because c is the canvas.
    const FixedPoint a = picture_point(10, 10), b = picture_point(110, 10), cc = picture_point(110, 60);
    struct expected {
        FixedPoint from, to;
    } segments[] = {{a, b}, {b, cc}, {cc, a}};
    // Three segments of two points each, a start and an end.
    ASSERT_EQ(g_painted.size(), 6u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Segment i occupies entries 2i and 2i + 1, so the closing one is at 4 and 5.
        const painted_point& s = g_painted[size_t(2 * i)];
        const painted_point& e = g_painted[size_t(2 * i + 1)];
        EXPECT_TRUE(s.start);
        EXPECT_FALSE(e.start);
        EXPECT_EQ(s.p.x, segments[i].from.h);
        EXPECT_EQ(s.p.y, segments[i].from.v);
        EXPECT_EQ(e.p.x, segments[i].to.h);
        EXPECT_EQ(e.p.y, segments[i].to.v);
        EXPECT_EQ(s.p.pressure, 0x10000);
        EXPECT_EQ(e.p.pressure, 0x10000);
        EXPECT_EQ(s.p.time, 1000);
        // Coordinates are 16.16, and dividing by 65536 gives the length in pixels.
        const double length = std::hypot((segments[i].to.h - segments[i].from.h) / 65536.0,
                                         (segments[i].to.v - segments[i].from.v) / 65536.0);
        // The tolerance grows with the length: a segment of 100 pixels should end at 1101, give or
        // take 7.
        EXPECT_NEAR(e.p.time, 1000 + length + 1, 0.06 * length + 1);
    }
    EXPECT_FALSE(straight_line.anchor_set);
}

TEST_F(StraightLines, ReturnAfterTheFirstClickOrAReleaseOnTheAnchorPaintsNothing) {
    EXPECT_FALSE(click(40, 40));
    segment_to(40, 40); // pressed and released on the anchor
    EXPECT_TRUE(g_painted.empty());
    // The empty segment leaves the polyline open, so Return still has something to end.
    EXPECT_TRUE(straight_line.anchor_set);
    end_stroke_from_key(nullptr); // back to where it began: nothing
    EXPECT_TRUE(g_painted.empty());
    // False again shows that Return dropped the old anchor and this click set a new one.
    EXPECT_FALSE(click(80, 80)); // a new polyline
    end_stroke_from_key(nullptr);
    EXPECT_TRUE(g_painted.empty());
}

} // namespace
