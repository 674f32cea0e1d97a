// Points of an aligned stroke pulled onto a shape's path: the first point choosing the shape near it,
// points snapped to the nearest edge, neighbours searched once a segment is known (wrapping on a closed
// path, stopping at the ends of an open one), a stroke leaving the path and rejoining it, an old
// remembered shape given up, and an edge of no length giving its end point.
#include <cmath>
#include <initializer_list>
#include <utility>

#include <gtest/gtest.h>

#include "driver_test_support.h"

#include "Base/current_document.h"
#include "Pictures/layer_tree.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Selections/frisket.h"
#include "Shapes/shape_layer.h"
#include "support/polygon_shape.h"
#include "Strokes/path_alignment.h"

namespace {

shape_layer* polygon(std::initializer_list<std::pair<double, double>> points, bool open) {
    shape_layer* s = new_plain_shape();
    std::vector<FixedPoint> fixed;
    for (auto [x, y] : points)
        fixed.push_back(FixedPoint{static_cast<Fixed>(x * 65536), static_cast<Fixed>(y * 65536)});
    set_polygon_path(s, fixed);
    if (open) s->flags |= 1;
    compute_shape_bounds(s);
    return s;
}

BrushSavePnt at(double x, double y) {
    BrushSavePnt p{};
    p.x = static_cast<int32_t>(x * 65536);
    p.y = static_cast<int32_t>(y * 65536);
    return p;
}

double px(const BrushSavePnt& p) {
    return p.x / 65536.0;
}
double py(const BrushSavePnt& p) {
    return p.y / 65536.0;
}

class PathAlignment : public ::testing::Test {
  protected:
    void SetUp() override {
        c = stroketest::make_document(300, 300);
        ASSERT_NE(c, nullptr);
        current_canvas = c;
        // A closed square from (100, 100) to (200, 200) and an open line far to the right.
        square = polygon({{100, 100}, {200, 100}, {200, 200}, {100, 200}}, false);
        line = polygon({{250, 20}, {250, 120}, {290, 120}}, true);
        for (shape_layer* s : {square, line})
            list_insert_after(c->children.prev, as_node(static_cast<layer_header*>(s)));
        path_align = path_align_state{nullptr, 0, nullptr, -1};
        dar_input::set_ticks_for_testing(10000);
    }
    void TearDown() override {
        dar_input::reset_ticks_for_testing();
        path_align = path_align_state{nullptr, 0, nullptr, -1};
        current_canvas = nullptr;
        dispose_layer(c);
    }
    canvas* c = nullptr;
    shape_layer* square = nullptr;
    shape_layer* line = nullptr;
};

TEST_F(PathAlignment, PointsAreSnappedToTheNearestEdgeOfTheShapeNearThem) {
    struct row {
        double x, y;
        bool snapped;
        double sx, sy;
        int32_t segment;
    } rows[] = {
        {150, 95, true, 150, 100, 0},  // above the top edge
        {207, 150, true, 200, 150, 1}, // right of the right edge
        {150, 210, true, 150, 200, 2}, // below the bottom edge
        {95, 130, true, 100, 130, 3},  // left of the left edge
        {150, 150, false, 0, 0, -1},   // the middle: 50 pixels from every edge
        {150, 60, false, 0, 0, -1},    // 40 pixels above
        {205, 95, true, 200, 100, 0},  // past a corner: the corner
        {255, 70, true, 250, 70, 0},   // the open line's first edge
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::to_string(r.x) + "," + std::to_string(r.y));
        clear_path_state();
        path_align.remembered_shape = nullptr;
        BrushSavePnt p = at(r.x, r.y);
        EXPECT_EQ(snap_first_point_to_path(&p), r.snapped);
        EXPECT_EQ(path_align.segment_index, r.segment);
        if (r.snapped) {
            EXPECT_NEAR(px(p), r.sx, 1.0 / 65536);
            EXPECT_NEAR(py(p), r.sy, 1.0 / 65536);
        }
    }
}

TEST_F(PathAlignment, AStrokeFollowsTheClosedPathRoundItsCornersAndWraps) {
    BrushSavePnt p = at(110, 96);
    ASSERT_TRUE(snap_first_point_to_path(&p));
    EXPECT_EQ(path_align.shape_in_use, as_picture(square));
    uint8_t restart = 0;
    // From the top edge (0) the search wraps round to the left edge (3), then follows on to the bottom (2).
    const std::pair<double, double> walk[] = {{96, 102}, {96, 150}, {97, 198}, {150, 204}, {197, 204}};
    const int32_t segments[] = {3, 3, 3, 2, 2};
    for (size_t i = 0; i < std::size(walk); ++i) {
        SCOPED_TRACE(i);
        BrushSavePnt q = at(walk[i].first, walk[i].second);
        EXPECT_TRUE(snap_point_to_path(&q, &restart));
        EXPECT_EQ(path_align.segment_index, segments[i]);
        EXPECT_EQ(restart, 0);
    }
}

TEST_F(PathAlignment, LeavingThePathStopsAndRejoiningStartsAgain) {
    BrushSavePnt p = at(150, 98);
    ASSERT_TRUE(snap_first_point_to_path(&p));
    uint8_t restart = 0;
    BrushSavePnt away = at(150, 60);
    EXPECT_FALSE(snap_point_to_path(&away, &restart));
    EXPECT_EQ(restart, 1);
    EXPECT_EQ(path_align.segment_index, -1);
    restart = 0;
    BrushSavePnt back = at(160, 103);
    EXPECT_TRUE(snap_point_to_path(&back, &restart));
    EXPECT_NEAR(py(back), 100, 1e-4);
    BrushSavePnt end = at(170, 101);
    EXPECT_TRUE(snap_end_point_to_path(&end, &restart));
    EXPECT_EQ(path_align.shape_in_use, nullptr);
    EXPECT_EQ(path_align.segment_index, -1);
}

TEST_F(PathAlignment, AnOpenPathHasNoEdgeBackToItsStart) {
    // (275, 60) lies 8 pixels from the edge that would close the line from (290, 120) back to (250, 20).
    for (bool open : {true, false}) {
        SCOPED_TRACE(open ? "open" : "closed");
        if (open)
            line->flags |= 1;
        else
            line->flags &= ~1u;
        clear_path_state();
        path_align.remembered_shape = nullptr;
        BrushSavePnt p = at(252, 100);
        ASSERT_TRUE(snap_first_point_to_path(&p));
        EXPECT_EQ(path_align.shape_in_use, as_picture(line));
        uint8_t restart = 0;
        BrushSavePnt q = at(275, 60);
        EXPECT_EQ(snap_point_to_path(&q, &restart), !open);
        EXPECT_EQ(restart, open ? 1 : 0);
    }
}

TEST_F(PathAlignment, AShapeRememberedLongAgoIsGivenUp) {
    path_align.remembered_shape = as_picture(line);
    path_align.remembered_ticks = 10000 - 360; // six seconds ago
    BrushSavePnt p = at(150, 97);
    ASSERT_TRUE(snap_first_point_to_path(&p));
    EXPECT_EQ(path_align.shape_in_use, as_picture(square));
    EXPECT_EQ(path_align.remembered_shape, as_picture(square));
    // Remembered a moment ago, the line is used for a point near it.
    path_align.remembered_shape = as_picture(line);
    path_align.remembered_ticks = 10000 - 60;
    BrushSavePnt q = at(235, 110);
    ASSERT_TRUE(snap_first_point_to_path(&q));
    EXPECT_EQ(path_align.shape_in_use, as_picture(line));
}

TEST_F(PathAlignment, AnEdgeOfNoLengthGivesItsEndPoint) {
    shape_layer* dot = polygon({{40, 40}, {40, 40}, {40, 40}}, true);
    list_insert_after(c->children.prev, as_node(static_cast<layer_header*>(dot)));
    BrushSavePnt p = at(45, 43);
    ASSERT_TRUE(snap_first_point_to_path(&p));
    EXPECT_EQ(px(p), 40);
    EXPECT_EQ(py(p), 40);
    EXPECT_FALSE(std::isnan(px(p)));
}

TEST_F(PathAlignment, WithoutShapesNothingIsSnapped) {
    for (shape_layer* s : {square, line}) {
        list_remove(as_node(static_cast<layer_header*>(s)));
        dispose_layer(as_picture(s));
    }
    BrushSavePnt p = at(150, 98);
    EXPECT_FALSE(snap_first_point_to_path(&p));
    uint8_t restart = 0;
    EXPECT_FALSE(snap_point_to_path(&p, &restart));
    EXPECT_EQ(restart, 0);
}

} // namespace
