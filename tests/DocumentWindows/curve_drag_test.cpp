// Dragging a path between its anchors: the segment under a point and its parameter, the handles that
// make the curve pass through the pointer (a straight segment moving whole, a retracted handle staying,
// nearly parallel arms sliding), one undo step per drag and a curve_move token that replays it; and the
// command's text, which compiles, prints and compiles back to the same token.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Base/current_document.h"
#include "Base/ring_list.h"
#include "DocumentWindows/curve_drag.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Scripts/undo_apply.h"
#include "Shapes/shape_layer.h"
#include "support/engine_test_setup.h"
#include "support/layer_script_support.h"
#include "support/polygon_shape.h"
#include "support/saved_globals.h"
#include "support/stored_scripts.h"

namespace {

constexpr Fixed kPixel = 0x10000;

// Takes fractions because the middle of a curve seldom falls on a whole pixel; 62.5 becomes
// 0x3E8000, and other values go to the nearest 1/65536.
FixedPoint px(double h, double v) {
    return FixedPoint{Fixed(std::lround(h * kPixel)), Fixed(std::lround(v * kPixel))};
}

// The point of the cubic at t, in pixels.
std::pair<double, double> curve_at(const path_point& a, const path_point& b, double t) {
    // A segment keeps both of its handles in its first point, so b gives only its anchor here.
    auto one = [&](double p0, double p1, double p2, double p3) {
        const double u = 1 - t;
        return (u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3) / kPixel;
    };
    return {one(a.anchor.h, a.control1.h, a.control2.h, b.anchor.h),
            one(a.anchor.v, a.control1.v, a.control2.v, b.anchor.v)};
}

class CurveDrag : public ::testing::Test {
  protected:
    void SetUp() override {
        kept_.keep(current_canvas, current_tool_kind);
        ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("curve_drag"));
        doc_ = new_canvas(200, 120, nullptr, 0x00ffffff, false);
        ASSERT_NE(doc_, nullptr);
        current_canvas = doc_;
        scripts_.start("curve_drag");
    }
    // The canvas is disposed before the shapes that the tests unlinked from it, and the saved
    // globals come back last because current_canvas is cleared on the way.
    void TearDown() override {
        scripts_.stop();
        current_canvas = nullptr;
        dispose_picture(doc_);
        for (shape_layer* s : removed_)
            free_shape_layer(s);
        kept_.put_back();
    }
    // A closed four-sided path through the corners (pixels); segment 0 gets the two handles given.
    shape_layer* shape(std::vector<FixedPoint> corners, FixedPoint c1, FixedPoint c2) {
        // The handles are written after the polygon is set, since that call lays out the points,
        // and the bounds are computed after the handles so that they take in the bent segment.
        shape_layer* s = new_plain_shape();
        EXPECT_TRUE(set_polygon_path(s, corners));
        shape_points(s)[0].control1 = c1;
        shape_points(s)[0].control2 = c2;
        shape_points(s)[0].flags &= ~path_point_corner;
        compute_shape_bounds(s);
        // In a ring list the head's prev is the last node, so the shape goes to the end, also when
        // the list is empty.
        list_insert_after(doc_->children.prev, reinterpret_cast<list_node*>(static_cast<layer_header*>(s)));
        return s;
    }
    // Copies one entry more than point_count, so the comparisons cover that last entry as well.
    std::vector<path_point> points(const shape_layer* s) {
        return std::vector<path_point>(shape_points(s), shape_points(s) + s->point_count + 1);
    }
    // Compares anchors and handles to the last bit and leaves the flags out.
    static bool same(const std::vector<path_point>& a, const std::vector<path_point>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!(a[i].anchor == b[i].anchor && a[i].control1 == b[i].control1 && a[i].control2 == b[i].control2))
                return false;
        return true;
    }
    int undo_steps() { return int(list_count(&doc_->undo_list)); }

    canvas* doc_ = nullptr;
    std::vector<shape_layer*> removed_; // taken out of the document, freed after it
    pictest::layer_scripts scripts_;
    saved_globals kept_;
};

TEST_F(CurveDrag, TheCommandsTextCompilesPrintsAndCompilesBack) {
    const std::vector<uint8_t> token{0, 193, 0, 0, 0, 0, 0, 24, 0, 0x0A, 0, 0, 0, 0x14, 0, 0,
                                     0, 0x1E, 0, 0, 0, 0x28, 0, 0};
    stored_scripts::expect_text_round_trip("curve_move fromx 10 fromy 20 tox 30 toy 40\n", token,
                                           "curve_move fromx 10.00000 fromy 20.00000 tox 30.00000 toy 40.00000\n");
    // One line lacks a value, one gives nan, which C's number parsing accepts as a floating-point
    // value, and one has a word too many; each must give a negative result.
    for (const char* bad : {"curve_move fromx 10 fromy 20 tox 30\n", "curve_move fromx nan fromy 0 tox 0 toy 0\n",
                            "curve_move fromx 1 fromy 2 tox 3 toy 4 more\n"}) {
        SCOPED_TRACE(bad);
        EXPECT_LT(scripts_.compile(bad), 0);
    }
}

TEST_F(CurveDrag, ASegmentIsFoundWithinAPixelOfALongFlatPiece) {
    shape({px(10, 50), px(110, 50), px(110, 90), px(10, 90)}, px(10, 50), px(110, 50));
    struct Case {
        double h, v;
        bool hit;
    } const cases[] = {{60, 50.9, true}, {60, 49.1, true}, {60, 51.1, false}, {60, 48.9, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        segment_hit hit{};
        EXPECT_EQ(find_segment_at_point(doc_, px(c.h, c.v), 2 * kPixel, &hit), c.hit);
        if (c.hit) {
            EXPECT_EQ(hit.segment, 0);
            EXPECT_NEAR(hit.t / double(kPixel), 0.5, 0.01) << "interpolated between the piece's ends";
        }
    }
}

TEST_F(CurveDrag, TheDraggedSegmentPassesThroughThePointer) {
    struct Case {
        const char* name;
        FixedPoint c1, c2;
        FixedPoint press, offset;
    } const cases[] = {
        {"curved", px(40, 40), px(100, 40), {}, px(0, -10)},
        {"first handle retracted", px(20, 80), px(100, 40), {}, px(5, -8)},
        {"nearly parallel arms", px(20, 40), px(120, 40), {}, px(0, -10)},
        {"straight", px(20, 80), px(120, 80), {}, px(0, 10)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        shape_layer* s = shape({px(20, 80), px(120, 80), px(120, 110), px(20, 110)}, k.c1, k.c2);
        const std::vector<path_point> before = points(s);
        const bool straight = k.c1 == px(20, 80) && k.c2 == px(120, 80);
        // For the curved case the middle is (20 + 3*40 + 3*100 + 120) / 8 = 70 across and (80 +
        // 3*40 + 3*40 + 80) / 8 = 50 down, so the pointer goes from (70, 50) to (70, 40).
        const auto mid = curve_at(before[0], before[1], 0.5);
        FixedPoint from = px(mid.first, mid.second), to{from.h + k.offset.h, from.v + k.offset.v};
        segment_hit hit{};
        ASSERT_TRUE(find_segment_at_point(doc_, from, 2 * kPixel, &hit));
        // The parameter found by the search is used below instead of 0.5, because it is only near
        // the middle.
        const double t = hit.t / double(kPixel);
        const int steps = undo_steps();
        // The drag runs inside the recorder, which gives back the script to play further down; 1
        // means that a segment was moved.
        const int16_t recorded = scripts_.recorded([&] { EXPECT_EQ(drag_curve(nullptr, &from, &to), 1); });
        EXPECT_EQ(undo_steps(), steps + 1);
        const std::vector<path_point> after = points(s);
        if (straight) {
            EXPECT_EQ(after[1].anchor, px(120, 90)) << "both anchors of a straight side move";
            EXPECT_EQ(after[0].anchor, px(20, 90));
            // The handle that ends the side before is kept in point 3. It has to move with anchor
            // 0, or that straight side would bend.
            EXPECT_EQ(after[3].control2, after[0].anchor) << "the side before still ends at the moved anchor";
            EXPECT_EQ(after[1].control1, after[1].anchor);
        } else {
            EXPECT_EQ(after[0].anchor, before[0].anchor) << "the anchors stay";
            EXPECT_EQ(after[1].anchor, before[1].anchor);
            if (k.c1 == px(20, 80)) {
                EXPECT_EQ(after[0].control1, before[0].control1) << "a retracted handle stays";
                // The other handle stays on its line through the far anchor.
                const double ax = before[0].control2.h - double(before[1].anchor.h), ay = before[0].control2.v - double(before[1].anchor.v);
                const double bx = after[0].control2.h - double(before[1].anchor.h), by = after[0].control2.v - double(before[1].anchor.v);
                // The cross product over both lengths is the sine of the angle between the old and
                // the new handle, seen from the far anchor; 0.01 allows a little over half a
                // degree.
                EXPECT_NEAR((ax * by - ay * bx) / (std::hypot(ax, ay) * std::hypot(bx, by)), 0.0, 0.01);
            } else if (k.c1 == px(20, 40)) {
                // Both handles go from 40 to 30, the pointer's own ten pixels. The middle of the
                // curve then stands at 42.5 and not at 40, so this case checks the handles instead
                // of the point under the pointer.
                EXPECT_NEAR(after[0].control1.v / double(kPixel), 30.0, 0.01) << "each handle lengthened";
                EXPECT_NEAR(after[0].control2.v / double(kPixel), 30.0, 0.01);
            } else {
                const auto moved = curve_at(after[0], after[1], t);
                EXPECT_NEAR(moved.first, (from.h + k.offset.h) / double(kPixel), 0.5);
                EXPECT_NEAR(moved.second, (from.v + k.offset.v) / double(kPixel), 0.5);
            }
        }
        ASSERT_TRUE(perform_undo(false));
        EXPECT_TRUE(same(points(s), before)) << "one undo puts the points back";
        // The undo has to come first: the recording is played on the points as they were before
        // the drag and must end at exactly the same values.
        ASSERT_TRUE(scripts_.play(recorded));
        EXPECT_TRUE(same(points(s), after)) << "the recording replays to the same points";
        // The next case puts its path in the same place, so this one leaves the document or the
        // search could meet it instead.
        list_remove(reinterpret_cast<list_node*>(static_cast<layer_header*>(s)));
        removed_.push_back(s);
    }
}

// The third and fourth cases lay the hole's top edge on the outer one. There the nested search
// must find nothing under either fill rule, although the plain search still meets a path.
TEST_F(CurveDrag, TheNestedSearchLetsACompoundPathsHolesDecide) {
    struct Case {
        const char* name;
        std::vector<FixedPoint> hole;
        bool even_odd;
        FixedPoint probe;
        bool hit;        // the nested search meets the compound path
        bool on_hole;    // and gives the hole as the path hit
    } const cases[] = {
        {"the edge of a hole inside", {px(30, 30), px(60, 30), px(60, 60), px(30, 60)}, false, px(45, 30), true, true},
        {"the outer edge past the hole", {px(30, 30), px(60, 30), px(60, 60), px(30, 60)}, true, px(90, 10), true,
         false},
        {"a hole's edge on the outer edge, even-odd", {px(30, 10), px(60, 10), px(60, 40), px(30, 40)}, true,
         px(45, 10), false, false},
        {"a hole's edge on the outer edge, winding", {px(30, 10), px(60, 10), px(60, 40), px(30, 40)}, false,
         px(45, 10), false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        shape_layer* outer = shape({px(10, 10), px(110, 10), px(110, 90), px(10, 90)}, px(10, 10), px(110, 10));
        if (k.even_odd) outer->flags |= shape_flag_even_odd;
        shape_layer* hole = new_plain_shape();
        ASSERT_TRUE(set_polygon_path(hole, k.hole));
        compute_shape_bounds(hole);
        // A new shape may have a child list that was never set up, with a null next; it must
        // become an empty ring before a node can be linked in.
        if (outer->children.next == nullptr) list_init(&outer->children);
        list_insert_after(&outer->children, reinterpret_cast<list_node*>(static_cast<layer_header*>(hole)));
        // Computed again now that the hole is a child of the outer path.
        compute_shape_bounds(outer);
        segment_hit hit{};
        EXPECT_EQ(find_segment_at_point_nested(doc_, k.probe, 2 * kPixel, &hit), k.hit);
        if (k.hit) {
            // The layer is the compound shape even when the hole is hit; only the shape field
            // tells the two paths apart.
            EXPECT_EQ(hit.layer, outer);
            EXPECT_EQ(hit.shape, k.on_hole ? hole : outer);
        }
        // The plain search stops at the first path it meets.
        segment_hit first{};
        EXPECT_TRUE(find_segment_at_point(doc_, k.probe, 2 * kPixel, &first));
        list_remove(reinterpret_cast<list_node*>(static_cast<layer_header*>(outer)));
        removed_.push_back(outer);
    }
}

// The press falls exactly on the first anchor. The drag must return 0 and leave no trace: the same
// points, no undo step and an empty recording.
TEST_F(CurveDrag, APressOnAnAnchorIsNoCurveDrag) {
    shape_layer* s = shape({px(20, 80), px(120, 80), px(120, 110), px(20, 110)}, px(40, 40), px(100, 40));
    const std::vector<path_point> before = points(s);
    FixedPoint from = px(20, 80), to = px(30, 60);
    const int steps = undo_steps();
    const int16_t recorded = scripts_.recorded([&] { EXPECT_EQ(drag_curve(nullptr, &from, &to), 0); });
    EXPECT_EQ(undo_steps(), steps);
    EXPECT_TRUE(same(points(s), before));
    EXPECT_TRUE(scripts_.bytes_of(recorded).empty()) << "nothing recorded";
}

} // namespace
