// The stroke thinner against a recording sink: which points reach the driver for straight runs, turns,
// pen data changes, boost and the flush and drop calls.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Brushes/brush_variant.h"
#include "Strokes/stroke_thinner.h"
#include "support/saved_globals.h"

namespace {

struct Call {
    bool start;
    BrushSavePnt p;
};
std::vector<Call> g_calls;

void record_start(BrushSavePnt* p) {
    g_calls.push_back({true, *p});
}
void record_add(BrushSavePnt* p) {
    g_calls.push_back({false, *p});
    // The driver moves points into the target's coordinates in place; the thinner must not see that.
    p->x -= 1000 << 16;
    p->pressure = 0;
}

BrushSavePnt at(double x, double y, int32_t pressure = 0x10000) {
    BrushSavePnt p{};
    p.x = static_cast<int32_t>(std::lround(x * 65536.0));
    p.y = static_cast<int32_t>(std::lround(y * 65536.0));
    p.time = -1;
    p.pressure = pressure;
    p.tilt = 0x4000;
    p.bearing = 0x8000;
    p.wheel = 0;
    p.rotation = 0;
    return p;
}

class StrokeThinnerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        current_variant.radius = 10.0f; // below 25: the run length uses 25
        current_variant.boost = 1.0f;
        get_stroke_thinner() = stroke_thinner{};
        const stroke_point_sink sink{record_start, record_add};
        set_stroke_thinner_sink(&sink);
        g_calls.clear();
    }
    void TearDown() override {
        set_stroke_thinner_sink(nullptr);
        get_stroke_thinner() = stroke_thinner{};
    }

    // The x positions of the points handed on after the start.
    std::vector<int32_t> added_x() const {
        std::vector<int32_t> xs;
        for (const Call& c : g_calls)
            if (!c.start) xs.push_back(c.p.x >> 16);
        return xs;
    }
    saved_globals kept_{current_variant};
};

TEST_F(StrokeThinnerTest, StraightRunsHandOnOnlyTheirLastPoints) {
    thinner_begin(at(0, 0));
    for (int x = 1; x <= 60; ++x)
        thinner_add(at(x, 0));
    thinner_flush();
    ASSERT_FALSE(g_calls.empty());
    EXPECT_TRUE(g_calls[0].start);
    EXPECT_EQ(g_calls[0].p.x, 0);
    // A run ends once a point lies farther than 25 (radius clamped, boost 1) from its first point.
    EXPECT_EQ(added_x(), (std::vector<int32_t>{26, 52, 60}));
}

TEST_F(StrokeThinnerTest, RunLengthFollowsTheClampedRadiusAndBoost) {
    const struct {
        float radius, boost;
        std::vector<int32_t> expected;
    } cases[] = {
        {200.0f, 1.0f, {60}},         // radius clamped to 100: one run
        {40.0f, 0.25f, {21, 42, 60}}, // 40 x sqrt(0.25) = 20
        {10.0f, 4.0f, {51, 60}},      // 25 x 2 = 50
        {30.0f, 0.0f, {}},            // boost 0: filled below
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "radius " << c.radius << " boost " << c.boost);
        current_variant.radius = c.radius;
        current_variant.boost = c.boost;
        g_calls.clear();
        thinner_begin(at(0, 0));
        for (int x = 1; x <= 60; ++x)
            thinner_add(at(x, 0));
        thinner_flush();
        std::vector<int32_t> expected = c.expected;
        if (c.boost == 0.0f)
            for (int x = 1; x <= 60; ++x)
                expected.push_back(x); // every run is handed on at the next point
        EXPECT_EQ(added_x(), expected);
    }
}

TEST_F(StrokeThinnerTest, PressureChangeOfMoreThanTwoPercentEndsARun) {
    thinner_begin(at(0, 0));
    thinner_add(at(1, 0));
    thinner_add(at(2, 0, 0x10000 + 0x10000 / 100)); // 1 per cent: the run grows
    thinner_add(at(3, 0, 0x10000 + 0x10000 * 3 / 100));
    thinner_add(at(4, 0, 0x10000 + 0x10000 * 3 / 100));
    thinner_flush();
    // Point 2 ended its run when point 3 differed by 3 per cent; point 3 began the next run untested.
    EXPECT_EQ(added_x(), (std::vector<int32_t>{2, 4}));
}

TEST_F(StrokeThinnerTest, PenDataAgainstAZeroReferenceMatchesOnlyZero) {
    thinner_begin(at(0, 0, 0));
    thinner_add(at(1, 0, 1)); // no run starts: handed on at once
    thinner_add(at(2, 0, 1)); // matches the new anchor
    thinner_flush();
    EXPECT_EQ(added_x(), (std::vector<int32_t>{1, 2}));
}

TEST_F(StrokeThinnerTest, ATurnOfTwoDegreesEndsARunAndOneAndAHalfDoesNot) {
    const double pi = 3.141592653589793;
    for (double degrees : {1.5, 2.0}) {
        SCOPED_TRACE(degrees);
        g_calls.clear();
        const double a = degrees * pi / 180.0;
        thinner_begin(at(0, 0));
        thinner_add(at(5, 0));
        thinner_add(at(10, 0));
        thinner_add(at(10 + 5 * std::cos(a), 5 * std::sin(a)));
        thinner_flush();
        if (degrees < 1.8)
            EXPECT_EQ(added_x(), (std::vector<int32_t>{14}));
        else
            EXPECT_EQ(added_x(), (std::vector<int32_t>{10, 14}));
    }
}

TEST_F(StrokeThinnerTest, PointsGoStraightOnBeforeTheFirstBegin) {
    thinner_add(at(1, 0));
    thinner_add(at(2, 0));
    EXPECT_EQ(added_x(), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(get_stroke_thinner().pending, 0);
}

TEST_F(StrokeThinnerTest, DroppedRunIsNotFlushed) {
    thinner_begin(at(0, 0));
    thinner_add(at(1, 0));
    thinner_add(at(2, 0));
    thinner_drop_pending();
    thinner_flush();
    EXPECT_TRUE(added_x().empty());
}

TEST_F(StrokeThinnerTest, BeginFlushesTheRunOfThePreviousStroke) {
    thinner_begin(at(0, 0));
    thinner_add(at(1, 0));
    thinner_add(at(2, 0));
    thinner_begin(at(50, 50));
    ASSERT_EQ(g_calls.size(), 3u);
    EXPECT_TRUE(g_calls[0].start);
    EXPECT_FALSE(g_calls[1].start);
    EXPECT_EQ(g_calls[1].p.x >> 16, 2);
    EXPECT_TRUE(g_calls[2].start);
    EXPECT_EQ(g_calls[2].p.x >> 16, 50);
    EXPECT_EQ(get_stroke_thinner().anchor.x >> 16, 50);
}

TEST_F(StrokeThinnerTest, TheDriverChangingAPointLeavesTheAnchorAlone) {
    thinner_begin(at(0, 0));
    for (int x = 1; x <= 27; ++x)
        thinner_add(at(x, 0)); // hands on 26, which the sink then moves
    EXPECT_EQ(get_stroke_thinner().anchor.x >> 16, 26);
    EXPECT_EQ(get_stroke_thinner().anchor.pressure, 0x10000);
    thinner_add(at(28, 0));
    thinner_flush();
    EXPECT_EQ(added_x(), (std::vector<int32_t>{26, 28}));
}

} // namespace
