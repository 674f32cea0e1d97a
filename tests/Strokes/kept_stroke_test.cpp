// The kept stroke: keeping, normalising, its bounds, which points a replay hands to the engine, where a
// replay is placed, and multi strokes.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Base/current_document.h"
#include "Brushes/brush_variant.h"
#include "Color/current_colors.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Strokes/kept_stroke.h"
#include "Strokes/stroke_driver.h"
#include "driver_test_support.h"

namespace {

using namespace stroketest;

class KeptStrokeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        set_round_brush(2.0f, 0.01f);
        set_primary_and_secondary_colors(0x000000FF, 0x00FFFFFF);
        // The kept stroke is shared by all tests, so it is emptied both before and after each one.
        reset_kept_points();
        stroke_driver.playback_running = 0;
    }
    void TearDown() override { reset_kept_points(); }

    // Replaces the kept list with points given in pixels. They are stored as 16.16 fixed point, so
    // 10 is kept as 10 << 16, and they stay in document coordinates until normalised.
    static void keep(const std::vector<std::pair<double, double>>& pts) {
        reset_kept_points();
        for (auto [x, y] : pts) {
            BrushSavePnt p = point_at(x, y);
            keep_stroke_point(&p);
        }
    }
};

TEST_F(KeptStrokeTest, NormaliseCentresOnTheBounds) {
    keep({{10, 20}, {30, 25}, {20, 50}});
    normalise_kept_stroke();
    // The x range 10 to 30 and y range 20 to 50 give the centre (20, 35). Points and bounds are
    // then relative to it, and the start offset is the centre minus the first point: 20 - 10 and
    // 35 - 20.
    EXPECT_EQ(kept_stroke.centre_x, 20 << 16);
    EXPECT_EQ(kept_stroke.centre_y, 35 << 16);
    EXPECT_EQ(kept_stroke.min_x, -10 << 16);
    EXPECT_EQ(kept_stroke.max_x, 10 << 16);
    EXPECT_EQ(kept_stroke.min_y, -15 << 16);
    EXPECT_EQ(kept_stroke.max_y, 15 << 16);
    EXPECT_EQ(kept_stroke.points[0].x, -10 << 16);
    EXPECT_EQ(kept_stroke.start_offset_x, 10 << 16);
    EXPECT_EQ(kept_stroke.start_offset_y, 15 << 16);

    // The centre is truncated toward zero: -3 + 0 halves to -1, not -2.
    reset_kept_points();
    for (int32_t x : {-3, 0}) {
        BrushSavePnt p{};
        // These are raw fixed-point units rather than pixels, since the rounding of the centre
        // only shows at the last bit.
        p.x = x;
        keep_stroke_point(&p);
    }
    normalise_kept_stroke();
    EXPECT_EQ(kept_stroke.centre_x, -1);

    // With the centre at -1, the first point is stored as -3 + 1 = -2. Passing true shifts the
    // list so that this point is at 0, and false undoes the shift.
    translate_kept_by_start(true);
    EXPECT_EQ(kept_stroke.points[0].x, 0);
    translate_kept_by_start(false);
    EXPECT_EQ(kept_stroke.points[0].x, -2);
}

TEST_F(KeptStrokeTest, BoundsOfOnePointAreTwoPixelsSquare) {
    // A single point normalises to (0, 0), and its bounds reach one pixel to each side, so the
    // rectangle is not empty.
    keep({{5, 7}});
    normalise_kept_stroke();
    Rect r{};
    kept_stroke_bounds(&r);
    EXPECT_EQ(r.top, -1);
    EXPECT_EQ(r.left, -1);
    EXPECT_EQ(r.bottom, 1);
    EXPECT_EQ(r.right, 1);
}

TEST_F(KeptStrokeTest, TheListHoldsTwelveHundredPoints) {
    // The 50 points past the capacity are dropped rather than replacing older ones, so the last
    // slot holds point 1199.
    for (int i = 0; i < 1250; ++i) {
        BrushSavePnt p = point_at(i, 0);
        keep_stroke_point(&p);
    }
    EXPECT_EQ(kept_stroke.count, kKeptStrokeCapacity);
    EXPECT_EQ(kept_stroke.points[kKeptStrokeCapacity - 1].x, (kKeptStrokeCapacity - 1) << 16);
}

// Allocation happens once at engine start; a second call keeps the block (and its points), and a reset
// only forgets the count, so the next stroke fills the same block from its start.
TEST_F(KeptStrokeTest, AllocKeepsOneBlockAndResetEmptiesIt) {
    ASSERT_TRUE(alloc_kept_points());
    // The address is remembered because neither a second allocation nor a reset may move the
    // block.
    BrushSavePnt* const block = kept_stroke.points;
    struct Case {
        const char* name;
        int kept;        // points kept before the step
        bool realloc;    // alloc_kept_points again
        bool reset;      // reset_kept_points
        int16_t count;   // count after the step
        // It is 0 where the list was not reset, because the first point kept is still in place,
        // and 99 where the new point took slot 0.
        int32_t first_x; // x of point 0 after keeping one more point at 99
    };
    const Case cases[] = {
        {"reset of an empty list", 0, false, true, 0, 99 << 16},
        {"reset after three points", 3, false, true, 0, 99 << 16},
        {"reset of a full list", 1250, false, true, 0, 99 << 16},
        {"alloc again keeps the points", 3, true, false, 3, 0},
        {"alloc again then reset", 5, true, true, 0, 99 << 16},
    };
    for (const Case& c : cases) {
        reset_kept_points();
        for (int i = 0; i < c.kept; ++i) {
            BrushSavePnt p = point_at(i, 0);
            keep_stroke_point(&p);
        }
        if (c.realloc) EXPECT_TRUE(alloc_kept_points()) << c.name;
        if (c.reset) reset_kept_points();
        EXPECT_EQ(kept_stroke.points, block) << c.name;
        EXPECT_EQ(kept_stroke.count, c.count) << c.name;
        BrushSavePnt p = point_at(99, 0);
        keep_stroke_point(&p);
        EXPECT_EQ(kept_stroke.count, std::min<int>(c.count + 1, kKeptStrokeCapacity)) << c.name;
        EXPECT_EQ(kept_stroke.points[0].x, c.first_x) << c.name;
    }
}

// Points of a zigzag lie far from the straight line between the points around them, so a point that the
// replay skips has no dab on it.
TEST_F(KeptStrokeTest, ReplaysFeedTheFirstTheStepsAndTheLast) {
    // The zigzag reaches x = 10 + 15 * 9 = 145, so the document must be wide enough for ten
    // points.
    document doc(make_document(80, 200));
    ASSERT_TRUE(prepare_stroke_target());
    struct Case {
        int count;
        int16_t step;
        std::vector<int> fed;
    };
    // With 10 points and step 3 the replay feeds point 0, then 1, 4 and 7, and ends with 9, as the
    // next step would be past the list. Step 0 feeds every point.
    const Case cases[] = {
        {1, 1, {0}},
        {2, 1, {0, 1}},
        {10, 3, {0, 1, 4, 7, 9}},
        {10, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<double, double>> pts;
        for (int i = 0; i < c.count; ++i)
            pts.emplace_back(10 + 15 * i, (i % 2) ? 60 : 10);
        // The points are not normalised here, so the dabs are looked for at the very coordinates
        // that were kept.
        keep(pts);
        dab_spy spy;
        EXPECT_TRUE(paint_kept_stroke(0, 0, 0, 0, 0x0000FF, false, c.step, 0)) << c.count;
        for (int i = 0; i < c.count; ++i) {
            // The check works both ways: a fed point must have a dab near it and a skipped one
            // must not.
            bool fed = std::find(c.fed.begin(), c.fed.end(), i) != c.fed.end();
            EXPECT_EQ(dab_spy::dab_near(pts[i].first, pts[i].second, 0.15), fed)
                << c.count << " points, step " << c.step << ", point " << i;
        }
    }
}

TEST_F(KeptStrokeTest, AnEmptyListPaintsNothing) {
    document doc(make_document(40, 40));
    ASSERT_TRUE(prepare_stroke_target());
    dab_spy spy;
    EXPECT_FALSE(paint_kept_stroke(0, 0, 0, 0, 0x0000FF, false, 1, 0));
    EXPECT_TRUE(dab_spy::dabs().empty());
    FixedPoint at{20 << 16, 20 << 16};
    EXPECT_FALSE(play_kept_stroke_at(&at, true, false, 1, 0));
    EXPECT_TRUE(dab_spy::dabs().empty());
}

TEST_F(KeptStrokeTest, ReplaysArePlacedByCentreOrByFirstPoint) {
    document doc(make_document(200, 200));
    keep({{10, 10}, {30, 10}, {30, 50}});
    normalise_kept_stroke(); // centre (20, 30); first point (-10, -20)
    struct Case {
        bool centred;
        double first_x, first_y;
    };
    // Played at (100, 100), the centred replay starts at 100 - 10, 100 - 20 = (90, 80). The other
    // one puts the first point itself at (100, 100).
    const Case cases[] = {{true, 90, 80}, {false, 100, 100}};
    for (const Case& c : cases) {
        dab_spy spy;
        FixedPoint at{100 << 16, 100 << 16};
        EXPECT_TRUE(play_kept_stroke_at(&at, c.centred, false, 1, 0));
        EXPECT_TRUE(dab_spy::dab_near(c.first_x, c.first_y, 0.05)) << c.centred;
        // The last point lies 20 right of and 40 below the first, whichever way the stroke is
        // placed.
        EXPECT_TRUE(dab_spy::dab_near(c.first_x + 20, c.first_y + 40, 0.15)) << c.centred;
        // Placing by the first point shifts the kept list for a while. If it were not shifted
        // back, the next replay would start from the wrong coordinates.
        EXPECT_EQ(kept_stroke.points[0].x, -10 << 16) << "the kept points are moved back";
    }
}

TEST_F(KeptStrokeTest, ReplayWithoutATargetReportsIt) {
    // One point is kept so that the refusal comes from the missing canvas and not from an empty
    // list.
    keep({{10, 10}});
    current_canvas = nullptr;
    FixedPoint at{0, 0};
    EXPECT_FALSE(play_kept_stroke_at(&at, true, false, 1, 0));
}

TEST_F(KeptStrokeTest, MultiStrokePaintsEachSubStrokeAndOpensOneStep) {
    document doc(make_document(60, 60));
    current_variant.stroke_type = stroke_multi;
    // Without jitter all sub-strokes follow the same path, so counting the dabs at the start point
    // (10, 30) counts the sub-strokes.
    current_variant.jitter = 0.0f;
    keep({{10, 30}, {50, 30}});
    ASSERT_TRUE(prepare_stroke_target());
    for (int16_t n : {int16_t(0), int16_t(3)}) {
        current_variant.njitter = n;
        dab_spy spy;
        // The flag is set before each run because it must read 1 again once the stroke is done.
        stroke_update.update_as_you_go = 1;
        paint_multi_stroke(0, 0, false);
        // An undo step is opened even for a count of 0, where no sub-stroke is painted.
        EXPECT_EQ(stroke_driver.undo_open, 1) << n;
        EXPECT_NE(newest_undo_record(), nullptr) << n;
        EXPECT_EQ(stroke_update.update_as_you_go, 1) << n;
        size_t firsts = 0;
        for (const dab_spy::dab& d : dab_spy::dabs())
            if (std::abs(d.x - 10.0f) < 0.01f && std::abs(d.y - 30.0f) < 0.01f) ++firsts;
        EXPECT_EQ(firsts, size_t(n)) << "one sub-stroke per jitter count";
        // Closing the step here means the next count has to open one of its own.
        commit_undo_record();
    }
}

} // namespace
