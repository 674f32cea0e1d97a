// Shape records and their paths: rectangles and ellipses built as cubic points, trees freed and copied
// whole, the shared flattener, the walks of the path visitor, the
// outline bounds with stroke, caps and miter tips, and moving a tree.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Pictures/layer_tree.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Shapes/curve_flattening.h"
#include "Shapes/path_visitor.h"
#include "Shapes/shape_hit_test.h"
#include "Shapes/shape_bounds.h"
#include "Shapes/shape_creation.h"
#include "Shapes/shape_layer.h"
#include "Shapes/shape_orientation.h"
#include "support/polygon_shape.h"

namespace {

// Shapes are built from point lists or rectangles, run through the path routines, and their
// records, bounds or hit answers compared with values worked out by hand. An owned_shape frees the
// tree it holds at the end of its scope, while add_child hands a child over to its parent. Tests
// that flatten or walk curves set up the shared buffers first with init_shape_buffers. The walks
// embed a path_visitor as first member of a larger struct, so that their callbacks can get from
// the current visitor back to their own state.
constexpr Fixed kOne = 0x10000;

// Rounds to the nearest 1/65536 pixel: px(1.25) is 81920.
Fixed px(double v) {
    return static_cast<Fixed>(std::lround(v * 65536));
}
// Takes horizontal then vertical, whereas a Rect lists top and left first; mixing the two orders
// up swaps the axes.
FixedPoint at(double h, double v) {
    return FixedPoint{px(h), px(v)};
}

// Sole owner of a shape and everything below it. A null s means there is nothing to free, either
// because the shape was handed on or because none was made. Copying is deleted since two owners
// would dispose of the same tree twice.
struct owned_shape {
    shape_layer* s;
    explicit owned_shape(shape_layer* shape) : s(shape) {}
    ~owned_shape() {
        if (s) dispose_layer(as_picture(s));
    }
    owned_shape(const owned_shape&) = delete;
    owned_shape& operator=(const owned_shape&) = delete;
};

// The result has no owner yet: the caller must wrap it in an owned_shape or add it to a parent. It
// is a closed path; tests that want an open one set the flag and fix the last record themselves.
shape_layer* polygon(const std::vector<FixedPoint>& points) {
    shape_layer* s = new_plain_shape();
    set_polygon_path(s, points);
    return s;
}

// Inserting after the head's prev appends, so children keep the order in which they were added.
// From here the parent's tree frees the child, which must not keep an owned_shape of its own.
void add_child(shape_layer* parent, shape_layer* child) {
    list_insert_after(parent->children.prev, reinterpret_cast<list_node*>(child));
}

// The first byte is the length and the text follows without needing a terminator, so a stored 4
// followed by "memo" reads as four characters.
std::string note_text(const unsigned char* p) {
    return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

// ---- rectangles and ellipses ----

TEST(ShapePaths, ARectangleRunsDownTheLeftSideInStraightCornerSegments) {
    owned_shape s(new_plain_shape());
    const Rect r{10, 20, 30, 40}; // top, left, bottom, right
    ASSERT_EQ(build_basic_shape_path(s.s, &r, 4, kShapeTypeRectangle), 0);
    ASSERT_EQ(s.s->point_count, 4);
    const path_point* p = shape_points(s.s);
    // From top 10, left 20, bottom 30, right 40 the corners run top left, bottom left, bottom
    // right, top right.
    const FixedPoint anchors[] = {at(20, 10), at(20, 30), at(40, 30), at(40, 10)};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(p[i].anchor, anchors[i]);
        EXPECT_EQ(p[i].flags, 0x110000u);
        // A straight side is stored as a cubic with its first control on its own anchor and its
        // second on the next one. The modulo takes the last side back to the first corner.
        EXPECT_EQ(p[i].control1, anchors[i]);
        EXPECT_EQ(p[i].control2, anchors[(i + 1) % 4]);
        EXPECT_EQ(p[i].kept[0] | p[i].kept[1] | p[i].kept[2], 0);
    }
    EXPECT_EQ(std::memcmp(&p[4], &p[0], sizeof(path_point)), 0);
}

TEST(ShapePaths, AnEllipseIsFourSmoothCubicsCloseToItsCircle) {
    owned_shape s(new_plain_shape());
    const Rect r{0, 0, 200, 200};
    ASSERT_EQ(build_basic_shape_path(s.s, &r, 4, kShapeTypeEllipse), 0);
    const path_point* p = shape_points(s.s);
    // Bottom, right, top, left: the middles of the rectangle's sides, starting from the bottom.
    const FixedPoint anchors[] = {at(100, 200), at(200, 100), at(100, 0), at(0, 100)};
    // The fourth quarter takes its end from p[4], so the closing copy has to be in place for the
    // middle point to come out right.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(p[i].anchor, anchors[i]);
        EXPECT_EQ(p[i].flags, 0x10000u) << "smooth";
        // The middle of each quarter lies on the circle of radius 100 within a few hundredths.
        const double mh = (0.125 * p[i].anchor.h + 0.375 * p[i].control1.h + 0.375 * p[i].control2.h +
                           0.125 * p[i + 1].anchor.h) /
                          65536.0;
        const double mv = (0.125 * p[i].anchor.v + 0.375 * p[i].control1.v + 0.375 * p[i].control2.v +
                           0.125 * p[i + 1].anchor.v) /
                          65536.0;
        EXPECT_NEAR(std::hypot(mh - 100, mv - 100), 100.0, 0.06);
    }
    EXPECT_EQ(std::memcmp(&p[4], &p[0], sizeof(path_point)), 0);
}

TEST(ShapePaths, AnEllipseCentreOfAnOddSumRoundsTowardZero) {
    path_point p[5];
    // These are raw fixed units, not pixels, in the order left, top, right, bottom. The centre is
    // (-1, 2): -3 / 2 drops its fraction toward zero, where a right shift would give -2, and 5 / 2
    // gives 2.
    make_ellipse_path(p, LongRect{-3, 0, 0, 5});
    EXPECT_EQ(p[0].anchor, (FixedPoint{-1, 5})) << "(-3 + 0) / 2 is -1, not -2";
    EXPECT_EQ(p[1].anchor, (FixedPoint{0, 2}));
}

TEST(ShapePaths, NoRectangleGivesZeroedPointsForAFreePath) {
    owned_shape s(new_plain_shape());
    ASSERT_EQ(build_basic_shape_path(s.s, nullptr, 6, kShapeTypePath), 0);
    // Six points need seven records, the extra one being for the closing copy.
    ASSERT_EQ(shape_points_held(s.s), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(shape_points(s.s)[i].flags, 0u);
}

// ---- trees and their point orders ----

TEST(ShapePaths, WindingTurnsAClosedPathAndLeavesAnOpenOneAndItsChildrenAsTheyAre) {
    // Counter-clockwise on the screen (y down), so a closed path asked to turn clockwise is turned round.
    const std::vector<FixedPoint> ring{at(0, 0), at(0, 10), at(10, 10), at(10, 0)};
    // The ring runs down first, which is orientation 0, so a request for 1 has to reverse it when
    // closed. The open row makes the same request and expects no change.
    struct Case {
        bool open;
        bool turned;
    } cases[] = {{false, true}, {true, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.open ? "open" : "closed");
        owned_shape s(polygon(ring));
        owned_shape* child = new owned_shape(polygon(ring));
        add_child(s.s, child->s);
        // Without this the child would be freed twice, once by its own owner and again with the
        // tree it has just joined.
        child->s = nullptr; // the tree frees it
        delete child;
        if (k.open) {
            s.s->flags |= shape_flag_open;
            shape_points(s.s)[4].anchor = at(20, 20); // an open path's last record is its own
        }
        // Five records: the four anchors and the one after them, which is the closing copy or, for
        // the open row, the end set just above.
        const std::vector<path_point> before(shape_points(s.s), shape_points(s.s) + 5);
        shape_layer* kid = as_shape(reinterpret_cast<layer_header*>(s.s->children.next));
        const std::vector<path_point> kid_before(shape_points(kid), shape_points(kid) + 5);
        set_shape_winding(s.s, 1);
        const path_point* after = shape_points(s.s);
        bool same = true;
        for (size_t i = 0; i < before.size(); ++i)
            same = same && std::memcmp(&before[i], &after[i], sizeof(path_point)) == 0;
        EXPECT_EQ(!same, k.turned);
        if (k.turned) {
            EXPECT_EQ(std::memcmp(&after[4], &after[0], sizeof(path_point)), 0) << "the closing copy follows";
        } else {
            bool kid_same = true;
            for (size_t i = 0; i < kid_before.size(); ++i)
                kid_same = kid_same && std::memcmp(&kid_before[i], &shape_points(kid)[i], sizeof(path_point)) == 0;
            EXPECT_TRUE(kid_same) << "the children of an open path are left alone too";
        }
    }
}

// Like polygon, returns a shape without an owner. Four points are what both the rectangle and the
// ellipse use.
shape_layer* basic_shape(int16_t type, const Rect& r) {
    shape_layer* s = new_plain_shape();
    build_basic_shape_path(s, &r, 4, type);
    return s;
}

// Gives the first child, so the shape must have one; on an empty list next does not lead to a
// shape.
shape_layer* child_of(shape_layer* s) {
    return as_shape(reinterpret_cast<layer_header*>(s->children.next));
}

// Copies the records out, the one after the last anchor included, because reversing and winding
// rewrite them in place.
std::vector<path_point> point_records(const shape_layer* s) {
    const path_point* p = shape_points(s);
    return std::vector<path_point>(p, p + s->point_count + 1);
}

// Compares bytes, so flags, controls and kept words count as well as anchors. The size test comes
// first so that memcmp stays within both arrays.
bool same_records(const std::vector<path_point>& a, const std::vector<path_point>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(path_point)) == 0;
}

TEST(ShapeOrientation, ClockwiseOnTheScreenIsOneAndNoAreaIsOne) {
    ASSERT_TRUE(init_shape_buffers());
    struct Case {
        const char* what;
        shape_layer* shape;
        // With v growing downwards, right then down is clockwise and gives 1, down then right
        // gives 0. A path enclosing nothing has no direction and counts as 1, so a request for 1
        // leaves it alone.
        int16_t orientation;
    } const cases[] = {
        {"right, down, left, up", polygon({at(0, 0), at(10, 0), at(10, 10), at(0, 10)}), 1},
        {"down, right, up, left", polygon({at(0, 0), at(0, 10), at(10, 10), at(10, 0)}), 0},
        {"a rectangle runs down its left side first", basic_shape(kShapeTypeRectangle, Rect{10, 20, 30, 40}), 0},
        {"an ellipse runs from its bottom to its right", basic_shape(kShapeTypeEllipse, Rect{10, 20, 30, 40}), 0},
        {"a path of no area", polygon({at(0, 0), at(10, 0), at(20, 0)}), 1},
        {"a triangle clockwise", polygon({at(5, 0), at(10, 8), at(0, 8)}), 1},
    };
    for (const Case& c : cases) {
        // The table makes its shapes without owners; each one is taken over here and freed at the
        // end of its turn.
        owned_shape s(c.shape);
        EXPECT_EQ(shape_path_orientation(s.s), c.orientation) << c.what;
    }
}

TEST(ShapeOrientation, ACurvedSegmentCountsByItsBulgeNotItsAnchors) {
    ASSERT_TRUE(init_shape_buffers());
    // Two anchors only: the bulge of the first segment below the chord decides the turn.
    owned_shape s(polygon({at(0, 0), at(10, 0)}));
    path_point* p = shape_points(s.s);
    p[0].control1 = at(0, 10);
    p[0].control2 = at(10, 10);
    // The controls have left the anchors, so the point is no longer marked as a corner.
    p[0].flags &= ~path_point_corner;
    // The bulge runs down, right and up, the chord back left along the top: the reverse of clockwise on
    // the screen, though the anchors alone enclose nothing.
    EXPECT_EQ(shape_path_orientation(s.s), 0);
    reverse_shape_path(s.s);
    EXPECT_EQ(shape_path_orientation(s.s), 1);
}

TEST(ShapeOrientation, ReversingRunsTheSameSegmentsBackwards) {
    owned_shape s(polygon({at(0, 0), at(10, 0), at(10, 10), at(0, 10)}));
    path_point* p = shape_points(s.s);
    for (int i = 0; i < 4; ++i) {
        // The two controls get different offsets, (1, 2) from their own anchor and (-3, 0) from
        // the next one, so a reversal that forgot to swap them would be noticed.
        p[i].control1 = FixedPoint{p[i].anchor.h + (1 << 16), p[i].anchor.v + (2 << 16)};
        p[i].control2 = FixedPoint{p[i + 1 < 4 ? i + 1 : 0].anchor.h - (3 << 16), p[i + 1 < 4 ? i + 1 : 0].anchor.v};
        p[i].kept[0] = 100 + i;
        // One point alone is selected, and each has its own kept word, so flags or words left at
        // the old index show up.
        p[i].flags = path_point_cubic | (i == 2 ? path_point_selected : 0u);
    }
    // Point 0 was edited after the path was made, so its copy must be renewed before the records
    // are saved and reversed.
    p[4] = p[0];
    const std::vector<path_point> old = point_records(s.s);
    reverse_shape_path(s.s);
    const std::vector<path_point> now = point_records(s.s);
    // Point i is old point 3 - i with its flags and kept words; segment i runs old segment 2 - i (old
    // segment 3, the closing one, for the last point) backwards.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const path_point& was = old[static_cast<size_t>(3 - i)];
        // For i = 0 this is old segment 2, from (10, 10) to (0, 10). Its second control (-3, 10)
        // becomes the first control of the new point 0, whose anchor is (0, 10), so each control
        // stays beside the anchor it belonged to.
        const path_point& segment = old[static_cast<size_t>(i < 3 ? 2 - i : 3)];
        EXPECT_EQ(now[i].anchor, was.anchor);
        EXPECT_EQ(now[i].flags, was.flags);
        EXPECT_EQ(now[i].kept[0], was.kept[0]);
        EXPECT_EQ(now[i].control1, segment.control2);
        EXPECT_EQ(now[i].control2, segment.control1);
    }
    EXPECT_EQ(std::memcmp(&now[4], &now[0], sizeof(path_point)), 0) << "the closing copy follows point 0";
    reverse_shape_path(s.s);
    EXPECT_TRUE(same_records(point_records(s.s), old)) << "twice restores every word of every point";
}

TEST(ShapeOrientation, WindingAlternatesDownTheTreeAndLeavesOpenPathsAlone) {
    ASSERT_TRUE(init_shape_buffers());
    {
        owned_shape s(basic_shape(kShapeTypeRectangle, Rect{0, 0, 100, 100}));
        add_child(s.s, basic_shape(kShapeTypeRectangle, Rect{20, 20, 80, 80}));
        add_child(child_of(s.s), polygon({at(40, 40), at(60, 40), at(60, 60), at(40, 60)}));
        // The requested direction flips at each level: 1, 0, 1. Both rectangles start out as 0 and
        // the inner polygon as 1, so the root is the one that has to turn.
        set_shape_winding(s.s, 1);
        EXPECT_EQ(shape_path_orientation(s.s), 1) << "the rectangle is turned round";
        EXPECT_EQ(shape_path_orientation(child_of(s.s)), 0) << "its hole turns the other way";
        EXPECT_EQ(shape_path_orientation(child_of(child_of(s.s))), 1) << "the island inside the hole";
    }
    {
        owned_shape s(polygon({at(0, 0), at(0, 10), at(10, 10), at(10, 0)}));
        s.s->flags |= shape_flag_open;
        shape_points(s.s)[4].anchor = at(20, 20); // an open path's last record is its own end
        add_child(s.s, polygon({at(2, 2), at(2, 8), at(8, 8), at(8, 2)}));
        // Both paths run down first, orientation 0, and so would turn or stay depending on the
        // request; the child is saved as well, to show that the walk stops at the open parent.
        const std::vector<path_point> before = point_records(s.s), child_before = point_records(child_of(s.s));
        set_shape_winding(s.s, 1);
        EXPECT_TRUE(same_records(point_records(s.s), before)) << "an open path stays";
        EXPECT_TRUE(same_records(point_records(child_of(s.s)), child_before)) << "and so do its children";
    }
}

TEST(ShapeTrees, FreeingAShapeFreesItsWholeTree) {
    // Three levels with notes and points; a sanitizer run sees anything left over or freed twice.
    owned_shape root(polygon({at(0, 0), at(10, 0), at(0, 10)}));
    shape_layer* child = polygon({at(1, 1), at(5, 1), at(1, 5)});
    // The grandchild is attached before its parent joins the root; either order would do, as each
    // call links just one child to one parent.
    add_child(child, polygon({at(2, 2), at(3, 2), at(2, 3)}));
    add_child(root.s, child);
    add_child(root.s, polygon({at(6, 1), at(8, 1), at(6, 3)}));
    // Counts direct children, so the grandchild is not among the two.
    EXPECT_EQ(list_count(&root.s->children), 2);
}

TEST(ShapeTrees, ACopyHasItsOwnPointsNoteAndChildrenInOrder) {
    owned_shape s(polygon({at(0, 0), at(10, 0), at(10, 10), at(0, 10)}));
    // The note is allocated from the same memory calls the shape code uses because it is freed
    // along with the shape.
    s.s->note = reinterpret_cast<unsigned char*>(alloc_ptr_clear(256));
    s.s->note[0] = 4;
    std::memcpy(s.s->note + 1, "memo", 4);
    s.s->fill_color = 0x00ABCDEF;
    // Set on the source on purpose, so that the check below proves the copy drops it.
    s.s->flags |= shape_flag_renderings_current;
    add_child(s.s, polygon({at(1, 1), at(2, 1), at(1, 2)}));
    add_child(s.s, polygon({at(3, 3), at(4, 3), at(4, 4), at(3, 4)}));
    // Must come before the copy, since the last check compares the bounds the copy took over.
    compute_shape_bounds(s.s);
    owned_shape copy(copy_shape_tree(s.s));
    ASSERT_NE(copy.s, nullptr);
    EXPECT_NE(copy.s->points, s.s->points);
    // The points field leads to the records through a second pointer, hence the extra dereference.
    // Five records are four anchors and the closing copy.
    EXPECT_EQ(std::memcmp(*copy.s->points, *s.s->points, 5 * sizeof(path_point)), 0);
    ASSERT_NE(copy.s->note, nullptr);
    EXPECT_NE(copy.s->note, s.s->note) << "the copy's note is its own to free";
    EXPECT_EQ(note_text(copy.s->note), "memo");
    EXPECT_EQ(copy.s->fill_color, 0x00ABCDEFu);
    EXPECT_EQ(copy.s->flags & shape_flag_renderings_current, 0u) << "its renderings are to be made";
    EXPECT_EQ(copy.s->fill_rendering, nullptr);
    ASSERT_EQ(list_count(&copy.s->children), 2);
    // The head's next is the first child and its prev the last; three against four anchors tells
    // the two apart and so proves the order.
    const auto* first = as_shape(reinterpret_cast<layer_header*>(copy.s->children.next));
    const auto* second = as_shape(reinterpret_cast<layer_header*>(copy.s->children.prev));
    EXPECT_EQ(first->point_count, 3);
    EXPECT_EQ(second->point_count, 4);
    EXPECT_NE(first->points, as_shape(reinterpret_cast<layer_header*>(s.s->children.next))->points);
    EXPECT_EQ(std::memcmp(&copy.s->outline_bounds, &s.s->outline_bounds, sizeof(LongRect)), 0);
}

// ---- flattening ----

TEST(CurveFlattening, PiecesGiveTheirEndsInOrderWithinTheDepthLimit) {
    ASSERT_TRUE(init_shape_buffers());
    struct Case {
        const char* what;
        FixedPoint p0, p1, p2, p3;
        // Numbers of points, both ends included. Two points are one straight piece, five are four
        // pieces, and 513 are the 512 pieces of nine halvings. Controls on the anchors give the
        // minimum of two, while a straight piece with inner controls is still divided.
        int least, most;
    };
    const Case cases[] = {
        {"controls on the anchors", at(0, 0), at(0, 0), at(30, 5), at(30, 5), 2, 2},
        {"a gentle bow", at(0, 0), at(10, 2), at(20, 2), at(30, 0), 5, 9},
        {"a straight piece whose controls lie between its ends", at(0, 0), at(10, 0), at(20, 0), at(30, 0), 5, 5},
        {"a loop around", at(0, 0), at(3000, 3000), at(-3000, 3000), at(0, 0), 5, 513},
        {"a very curved piece", at(0, 0), at(20000, -20000), at(-20000, -20000), at(100, 0), 5, 513},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The tolerance is a quarter of a pixel. The returned count covers both ends, so the last
        // valid index is n - 1.
        const int16_t n = flatten_cubic_with_params(c.p0, c.p1, c.p2, c.p3, kOne / 4);
        EXPECT_GE(n, c.least);
        EXPECT_LE(n, c.most);
        ASSERT_NE(flattened_points_with_params(), nullptr);
        // The buffer is shared: the next flattening writes over it.
        const std::vector<flat_point_record> f(flattened_points_with_params(), flattened_points_with_params() + n);
        EXPECT_EQ((FixedPoint{f[0].h, f[0].v}), c.p0);
        EXPECT_EQ(f[0].t, 0);
        EXPECT_EQ((FixedPoint{f[n - 1].h, f[n - 1].v}), c.p3);
        EXPECT_EQ(f[n - 1].t, kOne);
        // The parameters must rise strictly, which shows that the halves come out in curve order
        // and that no point is given twice, even where the curve crosses itself.
        for (int i = 1; i < n; ++i)
            ASSERT_GT(f[i].t, f[i - 1].t) << i;
        // The 8-byte form gives the same points.
        EXPECT_EQ(flatten_cubic(c.p0, c.p1, c.p2, c.p3, kOne / 4), n);
        const FixedPoint* g = flattened_points();
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g[n / 2], (FixedPoint{f[n / 2].h, f[n / 2].v}));
    }
    // The deepest split: 2^9 pieces.
    EXPECT_EQ(flatten_cubic(at(0, 0), at(20000, -20000), at(-20000, -20000), at(100, 0), 1), 513);
}

// ---- walks ----

struct counting_walk {
    // Must stay the first member: counting casts the address of the running visitor back to the
    // whole struct.
    path_visitor visitor;
    shape_layer* shape;
    int seen_in_segment_3 = 0;
    int shapes_after = 0;
    std::vector<flat_point_record> points;
};

// Valid only inside a walk started with the visitor of a counting_walk; with another visitor the
// cast would read foreign memory.
counting_walk* counting() {
    return reinterpret_cast<counting_walk*>(current_path_visitor());
}

int16_t stop_at_fifth_of_segment_3(flat_point_record* p, path_point* at) {
    counting_walk* w = counting();
    // The second argument is the record the segment starts from, so comparing its address picks
    // out segment 3. Points of other segments are passed over with 0, which lets the walk go on.
    if (at != &shape_points(w->shape)[3]) return 0;
    w->points.push_back(*p);
    // The count goes up before the comparison, so the fifth point answers 1 and the walk stops
    // with five points collected.
    return ++w->seen_in_segment_3 == 5 ? 1 : 0;
}

TEST(PathVisitor, AStoppingWalkLeavesTheHitShapeSegmentAndParameter) {
    ASSERT_TRUE(init_shape_buffers());
    owned_shape s(new_plain_shape());
    ASSERT_EQ(build_basic_shape_path(s.s, nullptr, 5, kShapeTypePath), 0);
    path_point* p = shape_points(s.s);
    for (int i = 0; i < 5; ++i) {
        // Each segment covers a fifth of a turn, from angle a to angle b. The controls lie on a
        // wider radius, 0.4 radians in from either end, so the segments bulge and flatten into
        // well over one piece.
        const double a = i * 2 * M_PI / 5, b = (i + 1) * 2 * M_PI / 5;
        p[i].flags = path_point_cubic;
        p[i].anchor = at(50 + 40 * std::cos(a), 50 + 40 * std::sin(a));
        p[i].control1 = at(50 + 60 * std::cos(a + 0.4), 50 + 60 * std::sin(a + 0.4));
        p[i].control2 = at(50 + 60 * std::cos(b - 0.4), 50 + 60 * std::sin(b - 0.4));
    }
    // The fifth segment ends at this record, so it has to be filled in once point 0 is final.
    p[5] = p[0];
    counting_walk w{};
    init_path_visitor(&w.visitor, path_visit_flattened | path_visit_raw | path_visit_stop_at_hit);
    w.visitor.tolerance = kOne / 16;
    w.visitor.flat_point = stop_at_fifth_of_segment_3;
    w.shape = s.s;
    // The result is the value the callback answered. The place of the hit is left in the global
    // path_hit, which must be read before another walk starts.
    EXPECT_EQ(visit_shape_tree(s.s, &w.visitor), 1);
    EXPECT_EQ(path_hit.shape, s.s);
    EXPECT_EQ(path_hit.segment, 3);
    ASSERT_EQ(w.points.size(), 5u);
    // The hit parameter is that of the flattened point at which the callback stopped, here the
    // fifth one collected.
    EXPECT_EQ(path_hit.param, w.points[4].t);
    EXPECT_GT(path_hit.param, 0);
    EXPECT_EQ(s.s->flags & shape_flag_points_in_use, 0u) << "the walk gives the points back";
    // The next walk starts from no hit.
    counting_walk quiet{};
    // No callbacks are set, so this walk cannot hit anything. It shows that path_hit goes back to
    // a null shape and segment -1 instead of keeping the last answer.
    init_path_visitor(&quiet.visitor, path_visit_flattened | path_visit_raw);
    visit_shape_path(s.s, &quiet.visitor);
    EXPECT_EQ(path_hit.shape, nullptr);
    EXPECT_EQ(path_hit.segment, -1);
}

void count_after(shape_layer*) {
    ++counting()->shapes_after;
}
// Answers 0 each time, so the walk runs to its end and every flattened point is collected.
int16_t note_point(flat_point_record* p, path_point*) {
    counting()->points.push_back(*p);
    return 0;
}

TEST(PathVisitor, ThisShapeOnlyWalksNoChildrenAndCallsNothingAfter) {
    ASSERT_TRUE(init_shape_buffers());
    owned_shape s(polygon({at(0, 0), at(10, 0), at(0, 10)}));
    add_child(s.s, polygon({at(1, 1), at(2, 1), at(1, 2)}));
    for (bool only : {false, true}) {
        SCOPED_TRACE(only);
        counting_walk w{};
        init_path_visitor(&w.visitor,
                          static_cast<uint16_t>(path_visit_flattened | path_visit_raw |
                                                (only ? path_visit_this_shape_only : 0)));
        w.visitor.flat_point = note_point;
        w.visitor.after_shape = count_after;
        visit_shape_tree(s.s, &w.visitor);
        // A straight side delivers one point, its end; its start is not passed to flat_point. Each
        // triangle therefore gives three, and the parent with its child six.
        EXPECT_EQ(w.points.size(), only ? 3u : 6u);
        // The callback runs once for each of the two shapes, and not at all when the walk is
        // limited to this shape.
        EXPECT_EQ(w.shapes_after, only ? 0 : 2);
    }
}

TEST(PathVisitor, AnOpenPathIsClosedOnlyWhenAskedAndAClosedOneNever) {
    ASSERT_TRUE(init_shape_buffers());
    struct Case {
        bool open;
        uint16_t flags;
        // Three anchors in an open path have two sides and so give two points; closing adds a
        // third that lands on the start. The closed path has that third side already, and asking
        // for closing must not add a fourth.
        size_t points;
        bool back_to_start;
    };
    const Case cases[] = {
        {true, path_visit_close_open, 3, true},
        {true, 0, 2, false},
        {false, path_visit_close_open, 3, true}, // the closing segment itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.open);
        owned_shape s(polygon({at(0, 0), at(10, 0), at(10, 10)}));
        if (c.open) {
            s.s->flags |= shape_flag_open;
            shape_points(s.s)[2].flags = 0; // no segment leaves the last anchor
        }
        counting_walk w{};
        init_path_visitor(&w.visitor, static_cast<uint16_t>(path_visit_flattened | path_visit_raw | c.flags));
        w.visitor.flat_point = note_point;
        visit_shape_path(s.s, &w.visitor);
        ASSERT_EQ(w.points.size(), c.points);
        const flat_point_record& last = w.points.back();
        EXPECT_EQ((FixedPoint{last.h, last.v}) == at(0, 0), c.back_to_start);
        if (c.back_to_start) {
            // The closing side runs its full length, so its end carries parameter 1.0 like the end
            // of a real segment.
            EXPECT_EQ(last.t, kOne);
        }
    }
}

// A walk whose path_end answers whether the point lies inside the path (even-odd crossings).
struct inside_walk {
    path_visitor visitor;
    FixedPoint point;
    // The end of the previous piece, which is the start of the next one; flat_point delivers ends
    // alone.
    FixedPoint last;
    int crossings;
};
inside_walk* inside() {
    return reinterpret_cast<inside_walk*>(current_path_visitor());
}
// Runs at the start of each path, so the crossings of one path do not carry over into the next.
int16_t inside_first(flat_point_record* p, path_point*) {
    inside()->last = FixedPoint{p->h, p->v};
    inside()->crossings = 0;
    return 0;
}
int16_t inside_next(flat_point_record* p, path_point*) {
    inside_walk* w = inside();
    const FixedPoint a = w->last, b{p->h, p->v};
    // Counts a piece when exactly one of its ends is at or above the point's height. A corner at
    // that very height is thus counted for one side of the comparison and not twice, and a
    // horizontal piece is skipped, which also keeps b.v - a.v below from being zero.
    if ((a.v <= w->point.v) != (b.v <= w->point.v)) {
        // Worked in doubles because the product of two 16.16 differences does not fit in 32 bits.
        const double x = a.h + (double(w->point.v) - a.v) * (double(b.h) - a.h) / (double(b.v) - a.v);
        // Crossings to the right of the point count. For (60, 60) in the outer square the right
        // side crosses at 100 and counts, the left side at 0 does not: one crossing, inside.
        if (x > w->point.h) ++w->crossings;
    }
    w->last = b;
    return 0;
}
// An odd number of crossings means inside this one path. How the answers of several paths are
// combined is left to the nested walk.
int16_t inside_end(shape_layer*) {
    return static_cast<int16_t>(inside()->crossings & 1);
}

TEST(PathVisitor, TheNestedWalkCountsHolesAndIslandsByTheFillRule) {
    ASSERT_TRUE(init_shape_buffers());
    const auto square = [](double l, double t, double r, double b) {
        return polygon({at(l, t), at(r, t), at(r, b), at(l, b)});
    };
    owned_shape outer(square(0, 0, 100, 100));
    add_child(outer.s, square(10, 10, 40, 40));   // a child inside the outer path
    add_child(outer.s, square(20, 20, 30, 30));   // a second child within the first one's area
    add_child(outer.s, square(150, 0, 200, 50)); // a child outside the outer path
    struct Case {
        const char* what;
        FixedPoint point;
        // The five points lie within one, two, three, one and no paths. An odd number gives 1
        // under both rules, so the two columns agree for this tree.
        int16_t non_zero, even_odd;
    };
    const Case cases[] = {
        {"inside the outer path alone", at(60, 60), 1, 1},
        {"inside the outer path and one child", at(15, 15), 0, 0},
        {"inside the outer path and two children", at(25, 25), 1, 1},
        {"outside the outer path but inside a child", at(160, 10), 1, 1},
        {"outside everything", at(120, 120), 0, 0},
    };
    for (const Case& c : cases) {
        for (bool even_odd : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (even_odd ? ", even-odd" : ", non-zero"));
            // Assigns the whole flag word, so nothing is left over from the previous turn.
            outer.s->flags = even_odd ? shape_flag_even_odd : 0;
            inside_walk w{};
            init_path_visitor(&w.visitor, path_visit_flattened | path_visit_raw | path_visit_stop_at_hit);
            w.visitor.first_point = inside_first;
            w.visitor.flat_point = inside_next;
            w.visitor.path_end = inside_end;
            w.point = c.point;
            EXPECT_EQ(visit_nested_shape_tree(outer.s, &w.visitor), even_odd ? c.even_odd : c.non_zero);
        }
    }
}

TEST(PathVisitor, MovingATreeMovesEveryPointTheClosingCopiesAndTheBounds) {
    ASSERT_TRUE(init_shape_buffers());
    owned_shape s(polygon({at(0, 0), at(10, 0), at(10, 10), at(0, 10)}));
    // The closing copy is not touched here and so no longer matches point 0; the comparison after
    // the move proves that offset_shape renews it.
    shape_points(s.s)[0].control1 = at(3, -2); // a curved first segment
    add_child(s.s, polygon({at(2, 2), at(4, 2), at(2, 4)}));
    compute_shape_bounds(s.s);
    const LongRect before = s.s->outline_bounds;
    offset_shape(s.s, at(5, -3));
    const path_point* p = shape_points(s.s);
    EXPECT_EQ(p[0].anchor, at(5, -3));
    // (3, -2) moved by (5, -3).
    EXPECT_EQ(p[0].control1, at(8, -5));
    EXPECT_EQ(p[3].control2, at(5, -3)) << "the control arriving at point 0";
    EXPECT_EQ(std::memcmp(&p[4], &p[0], sizeof(path_point)), 0) << "the closing copy follows point 0";
    const path_point* c = shape_points(as_shape(reinterpret_cast<layer_header*>(s.s->children.next)));
    EXPECT_EQ(c[0].anchor, at(7, -1));
    EXPECT_EQ(std::memcmp(&c[3], &c[0], sizeof(path_point)), 0);
    // The stored bounds are shifted along with the points, so they are right after the move
    // without being computed again.
    EXPECT_EQ(s.s->outline_bounds.left, before.left + px(5));
    EXPECT_EQ(s.s->outline_bounds.bottom, before.bottom - px(3));
    EXPECT_EQ(s.s->bounds.left, 5);
    EXPECT_EQ(s.s->origin_v, s.s->bounds.top);
}

// A square with an inner square as its child: the crossings are counted by the shape's rule. Under the
// non-zero rule an inner path turning the same way adds to the count (its inside is filled twice); turned
// against its parent, as the paths made for filling are, it is a hole; under even-odd it is a hole either way.
TEST(PathVisitor, APointIsInsideAShapeByItsFillRule) {
    struct row {
        const char* what;
        bool even_odd, alternate;
        // The answer expected for (15, 15), which lies inside both squares.
        bool in_hole;
    } const rows[] = {
        {"non-zero, the inner path turning the same way", false, false, true},
        {"non-zero, the orders alternating", false, true, false},
        {"even-odd, turning the same way", true, false, false},
        {"even-odd, the orders alternating", true, true, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        owned_shape s(polygon({at(0, 0), at(30, 0), at(30, 30), at(0, 30)}));
        add_child(s.s, polygon({at(10, 10), at(20, 10), at(20, 20), at(10, 20)}));
        if (r.even_odd) s.s->flags |= shape_flag_even_odd;
        // The outer square is clockwise already and stays, so the inner one is turned. At (15, 15)
        // the non-zero count then goes from 2 to 1 - 1 = 0, making a hole. The even-odd rule sees
        // two crossings in either case.
        if (r.alternate) set_shape_winding(s.s, 1);
        EXPECT_TRUE(point_in_shape(at(5, 5), s.s));
        EXPECT_EQ(point_in_shape(at(15, 15), s.s), r.in_hole);
        EXPECT_FALSE(point_in_shape(at(35, 5), s.s));
    }
}

// ---- hit tests ----

TEST(ShapeHitTest, DistancesToPiecesSegmentsAndPaths) {
    ASSERT_TRUE(init_shape_buffers());
    // The nearest point is the end (10, 0), and the offset (3, 4) makes a distance of 5.
    EXPECT_EQ(piece_point_distance(at(0, 0), at(10, 0), at(13, 4)), px(5)) << "past the end: to the end";
    EXPECT_EQ(piece_point_distance(at(0, 0), at(10, 0), at(4, 3)), px(3)) << "a horizontal piece";
    EXPECT_EQ(piece_point_distance(at(0, 0), at(0, 10), at(-2, 5)), px(2)) << "a vertical piece";
    // The perpendicular from (0, 10) meets the diagonal at (5, 5), which is sqrt(25 + 25) away.
    EXPECT_EQ(piece_point_distance(at(0, 0), at(10, 10), at(0, 10)), px(std::sqrt(50.0))) << "a slanted piece";
    EXPECT_EQ(piece_point_distance(at(3, 3), at(3, 3), at(6, 7)), px(5)) << "a piece of no length";

    struct Case {
        const char* what;
        bool open;
        FixedPoint point;
        double distance;
    } const cases[] = {
        {"beside the first side", false, at(5, -2), 2},
        {"beside the closing side of a closed path", false, at(-3, 5), 3},
        {"the gap of an open path does not count: its end is nearest", true, at(-3, 5), std::sqrt(34.0)},
        {"inside, nearest the third side", false, at(5, 9), 1},
    };
    // Each shape is measured twice. With a threshold of 1 the sides of length 10 are measured
    // along their whole length. With 20 they count as short and just their first points are used,
    // so (5, -2) is sqrt(25 + 4) from (0, 0), not 2 from the side above which it lies.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        owned_shape s(polygon({at(0, 0), at(10, 0), at(10, 10), at(0, 10)}));
        if (c.open) {
            s.s->flags |= shape_flag_open;
            // With the closing side gone, (-3, 5) is equally far from both ends of the path, (0,
            // 0) and (0, 10): sqrt(9 + 25).
            shape_points(s.s)[4].anchor = at(0, 10); // an open path's last record is its own end
        }
        EXPECT_EQ(shape_path_distance(s.s, c.point, px(1)), px(c.distance));
        // Pieces no longer than the threshold are measured at their first point only.
        EXPECT_EQ(shape_path_distance(s.s, at(5, -2), px(20)), px(std::sqrt(29.0)));
    }
    // A segment bowing out to v = 7.5 at its middle (controls at v = 10): measured to the curve.
    owned_shape bow(polygon({at(0, 0), at(10, 0)}));
    shape_points(bow.s)[0].control1 = at(0, 10);
    shape_points(bow.s)[0].control2 = at(10, 10);
    // At the middle the two controls weigh 0.375 each, so v is 0.75 * 10 = 7.5 and the point at 9
    // is 1.5 away. The margin allows for the curve being measured as straight pieces.
    const Fixed d = segment_point_distance(shape_points(bow.s)[0], shape_points(bow.s)[1], at(5, 9), px(1));
    EXPECT_NEAR(d / 65536.0, 1.5, 0.1) << "the curve's middle lies 7.5 down";
    owned_shape lone(polygon({at(3, 3)}));
    lone.s->flags |= shape_flag_open;
    EXPECT_EQ(shape_path_distance(lone.s, at(3, 3), px(20)), kNoPathDistance) << "one open point: no segment";
    EXPECT_FALSE(shape_hit_test(lone.s, at(3, 3), px(20), true)) << "and never hit";
}

TEST(ShapeHitTest, TheThresholdIsInWindowPixelsAtTheDocumentsZoomAndHiddenShapesNeedAsking) {
    ASSERT_TRUE(init_shape_buffers());
    // The hit test takes its zoom from this global, so the test puts in a canvas of its own and
    // restores the old one at the end. The checks after the swap must not return early, or the
    // global would be left pointing at the test's canvas.
    canvas* const kept = current_canvas;
    auto* doc = new canvas{};
    current_canvas = doc;
    owned_shape s(polygon({at(0, 0), at(10, 0), at(10, 10), at(0, 10)}));
    struct Case {
        const char* what;
        Fixed zoom;
        Fixed threshold;
        bool hidden, include_hidden;
        bool hit;
    } const cases[] = {
        {"3 pixels at zoom 2 are 6 window pixels: within 7", 2 << 16, px(7), false, false, true},
        {"but not within 5", 2 << 16, px(5), false, false, false},
        {"at zoom 1 within 5", 1 << 16, px(5), false, false, true},
        {"exactly at the threshold is no hit", 1 << 16, px(3), false, false, false},
        {"a hidden shape is missed", 1 << 16, px(7), true, false, false},
        {"unless hidden shapes are asked for", 1 << 16, px(7), true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The point (13, 5) is 3 picture pixels from the right side. Zoom 2 makes that 6 window
        // pixels, within 7 but not 5; at zoom 1 it is 3, and a threshold of exactly 3 misses
        // because the distance must be smaller.
        doc->zoom = c.zoom;
        // Changes just the hidden bit, since the same shape serves every row.
        s.s->flags = c.hidden ? (s.s->flags | layer_flag_hidden) : (s.s->flags & ~layer_flag_hidden);
        EXPECT_EQ(shape_hit_test(s.s, at(13, 5), c.threshold, c.include_hidden), c.hit);
    }
    EXPECT_FALSE(shape_hit_test(nullptr, at(0, 0), px(7), true));
    current_canvas = kept;
    delete doc;
}

// ---- bounds ----

TEST(ShapeBounds, OutlineBoundsTakeTheStrokeCapsAndMiterTips) {
    ASSERT_TRUE(init_shape_buffers());
    struct Case {
        const char* what;
        std::vector<FixedPoint> points;
        bool open;
        uint32_t flags;
        uint8_t cap_join;
        Fixed width, miter;
        // Listed as left, top, right, bottom in fixed units, while the header Rect after it is
        // top, left, bottom, right in whole pixels.
        LongRect want;
        Rect header;
    };
    const std::vector<FixedPoint> two = {at(1.25, 2.5), at(7.5, 3.75)};
    const std::vector<FixedPoint> diamond = {at(10, 0), at(20, 10), at(10, 20), at(0, 10)};
    // Half of a stroke of 3 is 1.5, and cap 2 makes it 1.5 times that, 2.25. On the diamond a
    // stroke of 2 has miter tips sqrt(2) from the corner, 92681.9 units. That ratio, 1.414, passes
    // limit 1.5 and fails 1.4. The fraction rounds down, so the left and top edges lie one unit
    // further out than the right and bottom ones.
    const Case cases[] = {
        {"unstroked: the flattened points", two, false, 0, 0x11, 0, 0,
         {px(1.25), px(2.5), px(7.5), px(3.75)}, {2, 1, 4, 8}},
        {"stroked 3.0: each side out by 1.5", two, false, shape_flag_stroked, 0x11, px(3), 0,
         {px(-0.25), px(1), px(9), px(5.25)}, {1, -1, 6, 9}},
        {"open with cap 2: out by 2.25", two, true, shape_flag_stroked, 0x12, px(3), 0,
         {px(-1), px(0.25), px(9.75), px(6)}, {0, -1, 6, 10}},
        {"a right-angled corner within miter limit 1.5 adds its tip", diamond, false, shape_flag_stroked,
         0x00, px(2), px(1.5), {-92682, -92682, px(20) + 92681, px(20) + 92681}, {-2, -2, 22, 22}},
        {"beyond miter limit 1.4 it does not", diamond, false, shape_flag_stroked, 0x00, px(2), px(1.4),
         {px(-1), px(-1), px(21), px(21)}, {-1, -1, 21, 21}},
        {"round joins add no tip", diamond, false, shape_flag_stroked, 0x11, px(2), px(7),
         {px(-1), px(-1), px(21), px(21)}, {-1, -1, 21, 21}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        owned_shape s(polygon(c.points));
        s.s->flags = c.flags | (c.open ? shape_flag_open : 0);
        s.s->cap_join = c.cap_join;
        s.s->stroke_width = c.width;
        s.s->miter_limit = c.miter;
        compute_shape_bounds(s.s);
        EXPECT_EQ(s.s->outline_bounds.left, c.want.left);
        EXPECT_EQ(s.s->outline_bounds.top, c.want.top);
        EXPECT_EQ(s.s->outline_bounds.right, c.want.right);
        EXPECT_EQ(s.s->outline_bounds.bottom, c.want.bottom);
        // The header rounds away from the shape: 1.25 to 7.5 across and 2.5 to 3.75 down give left
        // 1, right 8, top 2, bottom 4.
        EXPECT_EQ(s.s->bounds.top, c.header.top);
        EXPECT_EQ(s.s->bounds.left, c.header.left);
        EXPECT_EQ(s.s->bounds.bottom, c.header.bottom);
        EXPECT_EQ(s.s->bounds.right, c.header.right);
        EXPECT_EQ(s.s->origin_h, s.s->bounds.left);
        EXPECT_EQ(s.s->origin_v, s.s->bounds.top);
    }
}

TEST(ShapeBounds, ASmoothPointWithHandlesOffItsAnchorAddsNoTip) {
    ASSERT_TRUE(init_shape_buffers());
    owned_shape s(new_plain_shape());
    const Rect r{0, 0, 40, 40};
    ASSERT_EQ(build_basic_shape_path(s.s, &r, 4, kShapeTypeEllipse), 0);
    s.s->flags = shape_flag_stroked;
    s.s->cap_join = 0x00;
    s.s->stroke_width = px(4);
    // High enough to let any miter through, so a tip wrongly added at a smooth point would show.
    // What remains is half the stroke width, 2 on every side.
    s.s->miter_limit = px(100);
    compute_shape_bounds(s.s);
    EXPECT_EQ(s.s->outline_bounds.left, px(-2));
    EXPECT_EQ(s.s->outline_bounds.top, px(-2));
    EXPECT_EQ(s.s->outline_bounds.right, px(42));
    EXPECT_EQ(s.s->outline_bounds.bottom, px(42));
}

TEST(ShapeBounds, ChildrenWidenTheirParentAndTheHeaderRoundsOutwards) {
    ASSERT_TRUE(init_shape_buffers());
    // The root's own path ends at 5 on the right, so the 9.25 expected below can come from the
    // child alone.
    owned_shape s(polygon({at(-0.5, 1), at(5, 1), at(5, 6)}));
    add_child(s.s, polygon({at(2, 2), at(9.25, 2), at(2, 3)}));
    compute_shape_bounds(s.s);
    EXPECT_EQ(s.s->outline_bounds.right, px(9.25));
    // Cutting the fraction off toward zero would give 0 here and lose the half pixel left of it.
    EXPECT_EQ(s.s->bounds.left, -1) << "the floor of -0.5";
    EXPECT_EQ(s.s->bounds.right, 10) << "the ceiling of 9.25";
    const auto* child = as_shape(reinterpret_cast<layer_header*>(s.s->children.next));
    EXPECT_EQ(child->outline_bounds.left, px(2)) << "each child keeps its own bounds";
    LongRect controls{};
    compute_shape_control_bounds(s.s, &controls);
    // The sides are straight with their controls on the anchors, so the control bounds equal those
    // of the points, and the child's 9.25 is included here as well.
    EXPECT_EQ(controls.left, px(-0.5));
    EXPECT_EQ(controls.right, px(9.25));
}

} // namespace
