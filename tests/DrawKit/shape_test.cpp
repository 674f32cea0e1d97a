/*
 * Exercises CShape, a vector outline held as a block of path elements with child shapes below it,
 * through building, cloning, walking, hit testing, area and direction, and bounds. Coordinates are
 * 16.16 fixed point, so expected values are mostly compared exactly as raw integers. A closed path
 * with count elements keeps one more slot holding a copy of the first, and many checks read that
 * slot to follow the last segment to its end. Stored bounds go stale when stroke settings or
 * children change, which is why ComputeBounds runs before they are read. Failure paths are driven
 * by a global allocation countdown that a scope object arms and disarms.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "DrawKit/bezier_flattener.h"
#include "DrawKit/shape.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "fixed_reference.h"

namespace {

// 1.0 in 16.16 fixed point; a raw value divided by 65536 gives the coordinate.
constexpr int32_t kOne = 0x10000;

// Rounds to the nearest raw unit instead of truncating, so a fraction with no exact 16.16 form,
// such as 1000.1, lands within half a unit on either side of zero. For example, 2.5 becomes
// 163840.
FixedPoint px(double x, double y) {
    return {Fixed(std::lround(x * kOne)), Fixed(std::lround(y * kOne))};
}

LongRect px_rect(double l, double t, double r, double b) {
    const FixedPoint a = px(l, t), c = px(r, b);
    return {a.h, a.v, c.h, c.v};
}

// Refuses the n-th allocation of the window layer from now on, for the life of one scope.
struct RefuseAllocation {
    // The countdown is global state, so these scopes must not be nested: the inner destructor
    // would disarm the outer one. Keep the scope tight around the call under test, because other
    // allocations inside it use up the count too.
    explicit RefuseAllocation(int32_t n) { set_memory_fail_countdown(n); }
    // Disarms even when the n-th allocation was never reached; otherwise a leftover count would
    // refuse an allocation in some later test.
    ~RefuseAllocation() { set_memory_fail_countdown(0); }
};

// A closed polygon through the points, as a path is built: one MoveTo, LineTo the rest, Finish.
std::unique_ptr<CShape> polygon(const std::vector<FixedPoint>& points) {
    // The points must not be empty, since the first is read unchecked. Finish closes the path and
    // leaves its bounds computed, so callers can use the result at once; it keeps the drawing
    // direction, which the orientation tests depend on.
    auto shape = std::make_unique<CShape>();
    shape->BeginPath();
    shape->MoveTo(points[0]);
    for (size_t i = 1; i < points.size(); ++i)
        shape->LineTo(points[i]);
    shape->Finish();
    return shape;
}

// Corners run top left, top right, bottom right, bottom left. That is clockwise on the screen and
// gives Orientation() 0; tests that need the other direction reverse it afterwards.
std::unique_ptr<CShape> square(double l, double t, double r, double b) {
    return polygon({px(l, t), px(r, t), px(r, b), px(l, b)});
}

// Each corner of an outline as its anchor, segment kind and control points.
struct ElementWant {
    // A straight segment is stored like a curve whose control points sit on its two ends: from a
    // to b the element holds a, a, b with kind 1. The last element of an open path has no segment
    // to describe, so all three points equal its anchor and the kind is 0.
    FixedPoint anchor, c1, c2;
    uint32_t kind;
};

void expect_elements(const CShape& shape, const std::vector<ElementWant>& want) {
    // A fatal check, because the loop below indexes the element block by the size of want and
    // would read past the path if the counts differed. It leaves only this helper; the calling
    // test carries on.
    ASSERT_EQ(shape.count, int16_t(want.size()));
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("element " + std::to_string(i));
        const PathElement& e = shape.elements[i];
        EXPECT_EQ(e.anchor, want[i].anchor);
        EXPECT_EQ(e.c1, want[i].c1);
        EXPECT_EQ(e.c2, want[i].c2);
        EXPECT_EQ(segment_kind(e), want[i].kind);
    }
}

// Checks the extra slot behind the last element of a closed path. The capacity is tested first
// because that slot exists only when the block is larger than count. The comparison is bytewise,
// so flags must match as well as points.
void expect_closing_element(const CShape& shape) {
    ASSERT_GT(shape.capacity, shape.count);
    EXPECT_EQ(std::memcmp(&shape.elements[shape.count], &shape.elements[0], sizeof(PathElement)), 0);
}

void expect_rect(const LongRect& got, const LongRect& want) {
    EXPECT_EQ(got.left, want.left);
    EXPECT_EQ(got.top, want.top);
    EXPECT_EQ(got.right, want.right);
    EXPECT_EQ(got.bottom, want.bottom);
}

// ---- Building ----------------------------------------------------------------------------------------

TEST(ShapeBuilding, NewShapeHasTheDefaults) {
    CShape s;
    // An unattached shape is a ring of one: both links point back to the shape itself, not to
    // null.
    EXPECT_EQ(s.next, &s);
    EXPECT_EQ(s.previous, &s);
    EXPECT_TRUE(s.children.IsEmpty());
    EXPECT_EQ(s.elements, nullptr);
    EXPECT_EQ(s.capacity, 0);
    EXPECT_EQ(s.count, 0);
    EXPECT_EQ(s.flags, 3u);
    EXPECT_EQ(s.attribute_a, 1);
    EXPECT_EQ(s.attribute_b, 0);
    EXPECT_EQ(s.line_styles, 0);
    EXPECT_EQ(s.attribute_c, 0);
    EXPECT_EQ(s.fill_color, 0u);
    EXPECT_EQ(s.stroke_color, 0u);
    EXPECT_EQ(s.stroke_width, kOne);
    EXPECT_EQ(s.miter_limit, kOne);
    EXPECT_EQ(s.attribute_d, 1);
    // The empty rectangle is inside out, with left above right and top above bottom. Taking the
    // minimum and maximum with a first point then yields exactly that point, with no special case
    // for an empty shape.
    expect_rect(s.bounds, {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN});
    EXPECT_EQ(s.fill_opacity, kOne);
    EXPECT_EQ(s.stroke_opacity, kOne);
}

// Draws each case through the building calls and compares the stored elements. Closing has two
// outcomes: if the last anchor differs from the first, a straight segment is added between them;
// if they coincide, the duplicate anchor is dropped. So a, b, c, a leaves three elements, the
// third with its control points at c and a.
TEST(ShapeBuilding, PathsBuildAsDrawn) {
    const FixedPoint a = px(0, 0), b = px(10, 0), c = px(5, 8), d = px(2.5, 3.25), e = px(7, 1);
    struct Case {
        const char* name;
        std::vector<FixedPoint> line_points; // MoveTo the first, LineTo the rest
        bool curve;                          // then CurveTo(d, e, a)
        bool close;
        uint32_t flags;
        std::vector<ElementWant> elements;
    };
    const Case cases[] = {
        {"an open polyline ends at an anchor without a segment",
         {a, b, c},
         false,
         false,
         kShapeOpen,
         {{a, a, b, 1}, {b, b, c, 1}, {c, c, c, 0}}},
        {"closing joins the last anchor to the first by a straight segment",
         {a, b, c},
         false,
         true,
         0,
         {{a, a, b, 1}, {b, b, c, 1}, {c, c, a, 1}}},
        {"a triangle drawn with four points closes with three anchors",
         {a, b, c, a},
         false,
         true,
         0,
         {{a, a, b, 1}, {b, b, c, 1}, {c, c, a, 1}}},
        {"a curve gives its control points to the element it leaves",
         {a, b},
         true,
         false,
         kShapeOpen,
         {{a, a, b, 1}, {b, d, e, 1}, {a, a, a, 0}}},
        {"a curve back to the first anchor closes onto it",
         {a, b},
         true,
         true,
         0,
         {{a, a, b, 1}, {b, d, e, 1}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CShape s;
        s.BeginPath();
        // BeginPath replaces the default flags, 3, with 0; drawing then sets the open flag, which
        // closing clears again.
        EXPECT_EQ(s.flags, 0u);
        EXPECT_EQ(s.capacity, 30);
        s.MoveTo(k.line_points[0]);
        for (size_t i = 1; i < k.line_points.size(); ++i)
            s.LineTo(k.line_points[i]);
        if (k.curve) s.CurveTo(d, e, a);
        if (k.close) s.ClosePath();
        EXPECT_EQ(s.flags, k.flags);
        expect_elements(s, k.elements);
        if (k.close) {
            // Closing also fits the block: three anchors leave room for four elements, the fourth
            // being the copy of the first.
            EXPECT_EQ(s.capacity, s.count + 1);
            expect_closing_element(s);
        }
    }
}

// The 70 points need three steps of thirty, 30, 60 and 90, and closing cuts the block to 70 + 1.
// The last point is (69, 2), as 483 mod 13 is 2, so it differs from the first and closing drops no
// anchor.
TEST(ShapeBuilding, BlockGrowsByThirtyAndIsFittedWhenClosed) {
    CShape s;
    s.BeginPath();
    s.MoveTo(px(0, 0));
    for (int i = 1; i < 70; ++i)
        s.LineTo(px(i, (i * 7) % 13));
    EXPECT_EQ(s.count, 70);
    EXPECT_EQ(s.capacity, 90);
    EXPECT_EQ(s.flags & kShapeOutOfMemory, 0u);
    s.ClosePath();
    EXPECT_EQ(s.capacity, 71);
    for (int i = 0; i < 70; ++i) {
        EXPECT_EQ(s.elements[i].anchor, px(i, (i * 7) % 13)) << i;
        EXPECT_EQ(segment_kind(s.elements[i]), 1u) << i;
    }
    // The closing segment belongs to the last element, whose second control point is now the first
    // anchor.
    EXPECT_EQ(s.elements[69].c2, px(0, 0));
    expect_closing_element(s);
}

// Closing a path without anchors must not fit the block or write a closing copy, as there is no
// first element to copy: the capacity stays at 30. On a path that Finish has already closed, a
// second close must not add another segment or drop an anchor.
TEST(ShapeBuilding, ClosingWithoutAnchorsOrTwiceChangesNothing) {
    CShape empty;
    empty.BeginPath();
    empty.ClosePath();
    EXPECT_EQ(empty.count, 0);
    EXPECT_EQ(empty.capacity, 30);

    auto tri = polygon({px(0, 0), px(4, 0), px(0, 4)});
    const int16_t count = tri->count;
    tri->ClosePath();
    EXPECT_EQ(tri->count, count);
    EXPECT_EQ(tri->elements[2].c2, px(0, 0));
}

// Covers refusal of the first block and refusal of a later growth. In both, the out-of-memory flag
// turns the drawing calls into no-ops, so callers need not check after each call and can test the
// flag once at the end.
TEST(ShapeBuilding, RunningOutOfMemoryStopsBuildingAndKeepsThePath) {
    {
        CShape s;
        {
            RefuseAllocation refuse(1);
            s.BeginPath();
        }
        EXPECT_NE(s.flags & kShapeOutOfMemory, 0u);
        s.MoveTo(px(1, 1));
        s.LineTo(px(2, 2));
        EXPECT_EQ(s.count, 0);
        // The flag is sticky: a new path does not clear it.
        s.BeginPath();
        EXPECT_EQ(s.flags, uint32_t(kShapeOutOfMemory));
        s.MoveTo(px(1, 1));
        EXPECT_EQ(s.count, 0);
    }
    {
        CShape s;
        s.BeginPath();
        s.MoveTo(px(0, 0));
        // MoveTo plus 29 lines fill the first block of 30 exactly, so the next LineTo has to grow
        // it and meets the refusal.
        for (int i = 1; i < 30; ++i)
            s.LineTo(px(i, 1));
        {
            RefuseAllocation refuse(1);
            s.LineTo(px(30, 1));
        }
        EXPECT_NE(s.flags & kShapeOutOfMemory, 0u);
        EXPECT_EQ(s.count, 30);
        EXPECT_EQ(s.capacity, 30);
        // Memory is available again here, yet the point is still dropped. Accepting it would join
        // (29, 1) straight to (31, 1) and silently skip the point that was lost.
        s.LineTo(px(31, 1));
        EXPECT_EQ(s.count, 30);
        for (int i = 1; i < 30; ++i)
            EXPECT_EQ(s.elements[i].anchor, px(i, 1));
        // Closing still works on what was kept.
        s.Finish();
        EXPECT_EQ(s.flags & kShapeOpen, 0u);
        expect_rect(s.bounds, px_rect(0, 0, 29, 1));
    }
}

// The fixed figures fill a block of exactly five elements, four corners and the closing copy,
// without going through the drawing calls. MakeRect therefore leaves the default flags at 3,
// although its elements already form a closed outline.
TEST(ShapeBuilding, RectangleOvalAndQuadCurves) {
    {
        CShape s;
        s.MakeRect(px_rect(0, 0, 10, 10));
        EXPECT_EQ(s.capacity, 5);
        EXPECT_EQ(s.flags, 3u);
        const FixedPoint tl = px(0, 0), tr = px(10, 0), br = px(10, 10), bl = px(0, 10);
        expect_elements(s, {{tl, tl, tr, 1}, {tr, tr, br, 1}, {br, br, bl, 1}, {bl, bl, tl, 1}});
        EXPECT_EQ(std::memcmp(&s.elements[4], &s.elements[0], sizeof(PathElement)), 0);
        expect_rect(s.bounds, px_rect(0, 0, 10, 10));
    }
    {
        // MakeQuadCurves yields four segments with every point at zero, to be filled in by the
        // caller; the reversal test uses it to get a block of five to copy into.
        CShape s;
        s.MakeQuadCurves();
        EXPECT_EQ(s.flags, uint32_t(kShapeMarked));
        EXPECT_EQ(s.count, 4);
        EXPECT_EQ(s.capacity, 5);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(segment_kind(s.elements[i]), 1u);
            EXPECT_EQ(s.elements[i].anchor, FixedPoint({0, 0}));
            EXPECT_EQ(s.elements[i].c1, FixedPoint({0, 0}));
            EXPECT_EQ(s.elements[i].c2, FixedPoint({0, 0}));
        }
        expect_rect(s.bounds, {0, 0, 0, 0});
    }
    {
        CShape s;
        {
            RefuseAllocation refuse(1);
            s.MakeRect(px_rect(0, 0, 10, 10));
        }
        // After a refusal the shape looks newly made: no block, no count and empty bounds, so no
        // half-written figure is left behind.
        EXPECT_EQ(s.elements, nullptr);
        EXPECT_EQ(s.count, 0);
        expect_rect(s.bounds, {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN});
    }
}

// Runs the figures and a new path over one another on a single shape. Each must replace what is
// held, not append to it: the two anchors drawn first are gone from the count and from the bounds,
// and BeginPath goes back to a block of 30 after the five-element figure.
TEST(ShapeBuilding, FixedFiguresReplaceAHeldPath) {
    // The block of the path built before is given back (the sanitizer build's leak check would name it).
    CShape s;
    s.BeginPath();
    s.MoveTo(px(1, 1));
    s.LineTo(px(5, 1));
    s.MakeRect(px_rect(0, 0, 3, 2));
    EXPECT_EQ(s.count, 4);
    EXPECT_EQ(s.capacity, 5);
    expect_rect(s.bounds, px_rect(0, 0, 3, 2));
    s.MakeOval(px_rect(0, 0, 3, 2));
    s.MakeQuadCurves();
    EXPECT_EQ(s.count, 4);
    s.BeginPath();
    EXPECT_EQ(s.count, 0);
    EXPECT_EQ(s.capacity, 30);
}

// The oval's control points: each product rounded on its own, from the centre halved toward zero.
TEST(ShapeBuilding, OvalControlPointsAsTheTableGives) {
    const LongRect rects[] = {
        px_rect(0, 0, 100, 50),
        {85197, 176947, 2169242, 1173094}, // fractional edges
        {-7, -5, 0, 0},                    // negative sums halve toward zero
        px_rect(-300.5, -20.25, 12.75, 400.125),
    };
    for (const LongRect& r : rects) {
        SCOPED_TRACE(std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
                     "," + std::to_string(r.bottom));
        // The sum is taken in 64 bits, as two large edges could overflow 32. Integer division
        // drops the fraction toward zero: -7 and 0 give -3, where an arithmetic shift would give
        // -4.
        const int32_t cx = int32_t((int64_t(r.left) + r.right) / 2);
        const int32_t cy = int32_t((int64_t(r.top) + r.bottom) / 2);
        // Blends the centre with an edge. The weights add up to 65536, so the result lies between
        // the two: centre 50 and right edge 100 give about 22.41 + 55.18 = 77.59. Merging the two
        // products before rounding could differ by a raw unit and fail the exact comparison.
        const auto k = [](int32_t c, int32_t s) {
            return reference_product(c, 29374) + reference_product(s, 36162);
        };
        CShape s;
        s.MakeOval(r);
        // The outline starts at the bottom middle and goes by way of the right and top to the
        // left, one curve for each quarter.
        expect_elements(s, {{{cx, r.bottom}, {k(cx, r.right), r.bottom}, {r.right, k(cy, r.bottom)}, 1},
                            {{r.right, cy}, {r.right, k(cy, r.top)}, {k(cx, r.right), r.top}, 1},
                            {{cx, r.top}, {k(cx, r.left), r.top}, {r.left, k(cy, r.top)}, 1},
                            {{r.left, cy}, {r.left, k(cy, r.bottom)}, {k(cx, r.left), r.bottom}, 1}});
        EXPECT_EQ(std::memcmp(&s.elements[4], &s.elements[0], sizeof(PathElement)), 0);
        // Still marked open, so the orientation was left as built: counter-clockwise.
        EXPECT_EQ(s.flags, 3u);
        EXPECT_EQ(s.Orientation(), 1);
    }
}

// The four anchors touch the middles of the rectangle's sides and the control points stay within
// it, so the bounds come out exact, with no loss from flattening.
TEST(ShapeBuilding, OvalBoundsAreItsRectangle) {
    CShape s;
    const LongRect r = px_rect(3, 4, 103, 54);
    s.MakeOval(r);
    expect_rect(s.bounds, r);
}

// ---- Clone and destruction ---------------------------------------------------------------------------

std::unique_ptr<CShape> three_levels() {
    auto root = square(0, 0, 30, 30);
    root->fill_color = 0x00112233;
    root->line_styles = 0x21;
    root->stroke_width = 3 * kOne;
    root->attribute_d = 7;
    CShape* hole = square(5, 5, 25, 25).release();
    // Reverses the hole, so its element order differs from that of a plain square and a copy has
    // to preserve it.
    hole->SetOrientation(1);
    root->AddChild(hole);
    root->AddChild(square(26, 26, 29, 29).release());
    CShape* island = square(10, 10, 20, 20).release();
    island->stroke_color = 0x00abcdef;
    hole->AddChild(island);
    root->ComputeBounds();
    return root;
}

// Compares two trees level by level, requiring equal contents but separate shapes and blocks. It
// is meant for closed paths: it reads count + 1 elements to include the closing copy, a slot that
// a full open path does not have.
void expect_same_tree(const CShape& a, const CShape& b) {
    EXPECT_NE(&a, &b);
    EXPECT_EQ(a.count, b.count);
    EXPECT_EQ(a.capacity, b.capacity);
    EXPECT_EQ(a.flags, b.flags);
    EXPECT_EQ(a.line_styles, b.line_styles);
    EXPECT_EQ(a.fill_color, b.fill_color);
    EXPECT_EQ(a.stroke_color, b.stroke_color);
    EXPECT_EQ(a.stroke_width, b.stroke_width);
    EXPECT_EQ(a.attribute_d, b.attribute_d);
    expect_rect(a.bounds, b.bounds);
    if (a.elements) {
        EXPECT_NE(a.elements, b.elements);
        EXPECT_EQ(std::memcmp(a.elements, b.elements, size_t(a.count + 1) * sizeof(PathElement)), 0);
    }
    const CShape* ca = a.FirstChild();
    const CShape* cb = b.FirstChild();
    while (ca && cb) {
        expect_same_tree(*ca, *cb);
        ca = a.NextChild(ca);
        cb = b.NextChild(cb);
    }
    // The loop stops when either list ends, so both pointers must be null here; otherwise one tree
    // has more children than the other.
    EXPECT_EQ(ca, nullptr);
    EXPECT_EQ(cb, nullptr);
}

TEST(ShapeClone, CopiesEveryLevelInOrder) {
    auto root = three_levels();
    std::unique_ptr<CShape> copy(root->Clone());
    ASSERT_NE(copy, nullptr);
    expect_same_tree(*root, *copy);
    // The copy is its own: moving it leaves the source alone.
    copy->Offset(px(1, 1));
    // Offset moves a whole tree, so checking the grandchild as well as the root shows that no
    // level of the copy shares its points with the source.
    EXPECT_EQ(root->elements[0].anchor, px(0, 0));
    EXPECT_EQ(root->FirstChild()->FirstChild()->elements[0].anchor, px(10, 10));
}

// Moves the refusal one allocation further on each round, so that Clone fails at each step in
// turn, until a round needs fewer than n allocations and succeeds. Every failed round must return
// null, and the source is compared at the end with a copy taken before the first refusal.
TEST(ShapeClone, RunningOutOfMemoryAtAnyStepGivesNullAndKeepsTheSource) {
    auto root = three_levels();
    std::unique_ptr<CShape> reference(root->Clone());
    ASSERT_NE(reference, nullptr);
    int refusals = 0;
    for (int32_t n = 1; n < 20; ++n) {
        SCOPED_TRACE(n);
        CShape* copy;
        {
            RefuseAllocation refuse(n);
            copy = root->Clone();
        }
        if (copy) {
            expect_same_tree(*root, *copy);
            delete copy;
            break;
        }
        ++refusals;
    }
    // One refusal for each of the four path blocks at least; the partial copies are gone (the leak
    // checker of the sanitizer build would name them).
    EXPECT_GE(refusals, 4);
    expect_same_tree(*root, *reference);
}

// The path is open and exactly full, with 30 elements in 30 slots, so there is no closing copy
// behind the last one. Clone must not count on a further slot, and the comparison covers 30
// elements, not 31.
TEST(ShapeClone, OpenPathFilledToItsLastSlot) {
    CShape s;
    s.BeginPath();
    s.MoveTo(px(0, 0));
    for (int i = 1; i < 30; ++i)
        s.LineTo(px(i, i % 3));
    ASSERT_EQ(s.capacity, s.count);
    std::unique_ptr<CShape> copy(s.Clone());
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->count, 30);
    EXPECT_EQ(std::memcmp(copy->elements, s.elements, 30 * sizeof(PathElement)), 0);
}

// ---- Walks -------------------------------------------------------------------------------------------

struct Trace {
    // What the callbacks saw, as text in call order, so one vector comparison checks both the
    // order and the arguments.
    std::vector<std::string> events;
    // The number of points to accept before answering nonzero; negative means never stop.
    int32_t stop_after_points = -1;
};

// Names a shape by the whole part of its first anchor's horizontal coordinate, or -1 without
// elements. Shapes in one traced tree need different values here to be told apart.
std::string name_of(const CShape* s) {
    return std::to_string(s->elements ? s->elements[0].anchor.h >> 16 : -1);
}

void trace_begin(void* c, CShape* s) {
    static_cast<Trace*>(c)->events.push_back("begin " + name_of(s));
}
void trace_after_child(void* c, CShape* child, CShape* parent) {
    static_cast<Trace*>(c)->events.push_back("after " + name_of(child) + " in " + name_of(parent));
}
int32_t trace_end_elements(void* c, CShape* s) {
    static_cast<Trace*>(c)->events.push_back("elements done " + name_of(s));
    return 0;
}
// The two address checks establish that the walk passes references into the element itself and not
// copies, so a segment callback can edit the path in place. previous_c2 is null where no segment
// precedes.
int32_t trace_segment(void* c, PathElement* e, FixedPoint* previous_c2, FixedPoint& anchor, FixedPoint& c1) {
    EXPECT_EQ(&anchor, &e->anchor);
    EXPECT_EQ(&c1, &e->c1);
    static_cast<Trace*>(c)->events.push_back(
        "segment " + std::to_string(anchor.h >> 16) + "," + std::to_string(anchor.v >> 16) + " after " +
        (previous_c2 ? std::to_string(previous_c2->h >> 16) + "," + std::to_string(previous_c2->v >> 16)
                     : std::string("none")));
    return 0;
}
int32_t trace_start(void* c, const FixedPoint& p, PathElement*) {
    static_cast<Trace*>(c)->events.push_back("start " + std::to_string(p.h >> 16) + "," +
                                             std::to_string(p.v >> 16));
    return 0;
}
int32_t trace_point(void* c, const FixedPoint& p, PathElement*) {
    auto* t = static_cast<Trace*>(c);
    t->events.push_back("point " + std::to_string(p.h >> 16) + "," + std::to_string(p.v >> 16));
    // With 1, the first point lowers the counter to 0 and continues, and the second lowers it to
    // -1 and answers 1. Once negative, the counter is no longer touched.
    return t->stop_after_points >= 0 && --t->stop_after_points < 0 ? 1 : 0;
}
void trace_end_shape(void* c, CShape* s) {
    static_cast<Trace*>(c)->events.push_back("end " + name_of(s));
}

// Installs the whole set of callbacks whatever the flags are; the flags decide whether a walk
// reports segments or flattened points.
ShapeWalker tracing_walker(uint16_t flags) {
    ShapeWalker w;
    shape_walker_init(w, flags);
    w.begin_shape = trace_begin;
    w.after_child = trace_after_child;
    w.end_of_elements = trace_end_elements;
    w.segment = trace_segment;
    w.start_point = trace_start;
    w.point = trace_point;
    w.end_shape = trace_end_shape;
    return w;
}

// The root closes and its child stays open, so one tree shows both treatments. A shape's own
// elements come before its children, and a child ends before its parent hears of it. Without
// children the walk finishes after the elements, with no end event; a stopped walk ends at once,
// without even reporting the elements as done.
TEST(ShapeWalk, CallbacksInOrder) {
    // A closed triangle with an open child path.
    auto root = polygon({px(1, 0), px(4, 0), px(1, 3)});
    // Left open on purpose: no ClosePath or Finish follows, and the shape then passes to the root.
    auto* child = new CShape();
    child->BeginPath();
    child->MoveTo(px(2, 1));
    child->LineTo(px(3, 1));
    root->AddChild(child);

    struct Case {
        const char* name;
        uint16_t flags;
        int32_t stop_after_points;
        int32_t result;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"segments: a closed path's first anchor follows its last, an open path's follows nothing",
         kWalkSegments,
         -1,
         0,
         {"begin 1", "segment 1,0 after 1,0", "segment 4,0 after 4,0", "segment 1,3 after 1,3",
          "elements done 1", "begin 2", "segment 2,1 after none", "segment 3,1 after 3,1", "elements done 2",
          "end 2", "after 2 in 1", "end 1"}},
        {"points: the start, then every flattened point; closing an open path on request",
         kWalkPoints | kWalkCloseOpen,
         -1,
         0,
         {"begin 1", "start 1,0", "point 4,0", "point 1,3", "point 1,0", "elements done 1", "begin 2",
          "start 2,1", "point 3,1", "point 2,1", "elements done 2", "end 2", "after 2 in 1", "end 1"}},
        {"no children, inverted",
         kWalkPoints | kWalkNoChildren | kWalkInvert,
         -1,
         1,
         {"begin 1", "start 1,0", "point 4,0", "point 1,3", "point 1,0", "elements done 1"}},
        {"a nonzero answer stops the walk",
         kWalkPoints | kWalkStopOnNonzero,
         1,
         1,
         {"begin 1", "start 1,0", "point 4,0", "point 1,3"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ShapeWalker w = tracing_walker(k.flags);
        Trace t;
        t.stop_after_points = k.stop_after_points;
        EXPECT_EQ(root->Walk(w, &t), k.result);
        EXPECT_EQ(t.events, k.events);
    }
    ShapeWalker w = tracing_walker(kWalkPoints | kWalkStopOnNonzero);
    Trace t;
    t.stop_after_points = 1;
    static_cast<void>(root->Walk(w, &t));
    // The second point, (1, 3), ends the segment that leaves element 1. The walker keeps that
    // position and the shape, so a caller can tell where the walk stopped.
    EXPECT_EQ(w.stop_index, 1);
    EXPECT_EQ(w.stop_shape, root.get());
}

// ---- Containment -------------------------------------------------------------------------------------

TEST(ShapeContains, RayCrossingCountsEachEdgeOnce) {
    struct Case {
        const char* name;
        FixedPoint test, point, previous;
        int32_t want;
    };
    const FixedPoint t = px(5, 5);
    const Case cases[] = {
        {"horizontal segments never count", t, px(10, 5), px(0, 5), 0},
        {"both ends left of the test point", t, px(0, 0), px(1, 10), 0},
        {"right of it, running upward", t, px(8, 0), px(9, 10), 1},
        {"right of it, running downward", t, px(9, 10), px(8, 0), -1},
        {"level with the upper end", t, px(8, 5), px(8, 10), 0},
        {"level with the lower end", t, px(8, 0), px(8, 5), 1},
        {"above the segment", t, px(8, 6), px(9, 10), 0},
        {"below the segment", t, px(8, 0), px(9, 4), 0},
        {"ends on both sides, crossing right", t, px(4, 0), px(10, 10), 1},
        {"ends on both sides, crossing left", t, px(0, 0), px(6, 10), 0},
        {"crossing through the test point itself", t, px(0, 0), px(10, 10), 0},
        {"far apart, crossing right (floating point)", px(500, 500), px(400, 0), px(1000, 1000), 1},
        {"far apart, crossing left (floating point)", px(500, 500), px(1000, 1000), px(0, 0), 0},
        {"far apart, crossing just right", px(500, 500), px(1000.1, 1000), px(0, 0), -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(ray_crossing(k.test, k.point, k.previous), k.want);
    }
}

TEST(ShapeContains, HolesSubtractAndIslandsAddBack) {
    auto ring = square(0, 0, 30, 30);
    CShape* hole = square(10, 10, 20, 20).release();
    ring->AddChild(hole);
    CShape* island = square(13, 13, 17, 17).release();
    hole->AddChild(island);
    // Runs after the tree is complete so that directions alternate by level. The windings then add
    // up to one turn in the ring, none in the hole and one on the island, which is why the ring
    // contains (15, 15) but not (15, 11).
    ring->SetOrientation(0);

    struct Case {
        FixedPoint p;
        bool in_ring, in_hole, in_island;
    };
    const Case cases[] = {
        {px(5, 5), true, false, false},      {px(15, 11), false, true, false},
        {px(15, 15), true, false, true},     {px(25, 15), true, false, false},
        {px(35, 15), false, false, false},   {px(-1, 15), false, false, false},
        {px(0.5, 29.5), true, false, false}, {px(16.5, 13.5), true, false, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.p.h / 65536.0) + "," + std::to_string(k.p.v / 65536.0));
        EXPECT_EQ(ring->Contains(k.p), k.in_ring);
        EXPECT_EQ(hole->Contains(k.p), k.in_hole);
        EXPECT_EQ(island->Contains(k.p), k.in_island);
    }
}

TEST(ShapeContains, EvenOddAndNonzeroRules) {
    // A pentagram: its centre is wound twice.
    std::vector<FixedPoint> star;
    for (int i = 0; i < 5; ++i) {
        // Steps of 144 degrees from the top visit every second corner, which makes the edges
        // cross. The centre is wound twice, so it is inside by the nonzero rule and outside by
        // even-odd; (50, 15), in the top tip, is wound once and inside by both.
        const double a = -M_PI / 2 + i * 4 * M_PI / 5;
        star.push_back(px(50 + 40 * std::cos(a), 50 + 40 * std::sin(a)));
    }
    auto shape = polygon(star);
    EXPECT_TRUE(shape->Contains(px(50, 50)));
    EXPECT_TRUE(shape->Contains(px(50, 15)));
    shape->flags |= kShapeEvenOdd;
    EXPECT_FALSE(shape->Contains(px(50, 50)));
    EXPECT_TRUE(shape->Contains(px(50, 15)));
}

TEST(ShapeContains, CurvedOutlineAndOpenPaths) {
    CShape oval;
    oval.MakeOval(px_rect(0, 0, 100, 60));
    EXPECT_TRUE(oval.Contains(px(50, 30)));
    EXPECT_TRUE(oval.Contains(px(2, 30)));
    // Within the rectangle but beyond the curve, so a test against the bounds alone would get this
    // wrong.
    EXPECT_FALSE(oval.Contains(px(5, 5)));
    EXPECT_FALSE(oval.Contains(px(101, 30)));

    // An open path counts as closed by a straight segment.
    CShape open;
    open.BeginPath();
    open.MoveTo(px(0, 0));
    open.LineTo(px(10, 0));
    open.LineTo(px(10, 10));
    // The implied closing segment is the diagonal from (10, 10) to (0, 0); these two points lie on
    // opposite sides of it.
    EXPECT_TRUE(open.Contains(px(8, 2)));
    EXPECT_FALSE(open.Contains(px(2, 8)));
}

// IsInside asks whether each anchor of the shape lies in the outer shape, without looking at the
// edges between them. So the third case passes, though its edge from (5, 15) to (25, 15) cuts
// through the hole from 12 to 18: none of its anchors is in the hole.
TEST(ShapeContains, IsInsideTestsOwnAnchorsOnly) {
    auto outer = square(0, 0, 30, 30);
    struct Case {
        const char* name;
        std::vector<FixedPoint> points;
        bool inside;
    };
    const Case cases[] = {
        {"wholly inside", {px(5, 5), px(10, 5), px(10, 10)}, true},
        {"one anchor outside", {px(5, 5), px(40, 5), px(10, 10)}, false},
        {"anchors inside, edge passing through a hole", {px(5, 15), px(25, 15), px(25, 16)}, true},
    };
    outer->AddChild(square(12, 12, 18, 18).release());
    outer->SetOrientation(0);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto s = polygon(k.points);
        // A child of the tested shape lying outside does not count.
        s->AddChild(square(100, 100, 110, 110).release());
        EXPECT_EQ(s->IsInside(*outer), k.inside);
    }
}

// ---- Area, orientation and reversal ------------------------------------------------------------------

TEST(ShapeArea, AreaAndOrientationOfOutlines) {
    struct Case {
        const char* name;
        std::vector<FixedPoint> points;
        double area;
        int16_t orientation;
    };
    const Case cases[] = {
        {"square clockwise on the screen", {px(0, 0), px(10, 0), px(10, 10), px(0, 10)}, 100, 0},
        {"square counter-clockwise", {px(0, 0), px(0, 10), px(10, 10), px(10, 0)}, 100, 1},
        {"triangle", {px(0, 0), px(10, 0), px(0, 10)}, 50, 0},
        {"away from the origin", {px(100.5, 200.25), px(90.5, 180.25), px(90.5, 200.25)}, 100, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto s = polygon(k.points);
        EXPECT_DOUBLE_EQ(s->Area(), k.area);
        EXPECT_EQ(s->Orientation(), k.orientation);
    }
    // A circle flattened at one pixel: a little under its exact area.
    CShape circle;
    circle.MakeOval(px_rect(0, 0, 100, 100));
    EXPECT_GT(circle.Area(), 0.98 * M_PI * 2500);
    EXPECT_LT(circle.Area(), M_PI * 2500);
}

TEST(ShapeArea, RectangleReversesWithItsBounds) {
    CShape s;
    s.MakeRect(px_rect(0, 0, 10, 10));
    EXPECT_EQ(s.Orientation(), 0);
    s.Reverse();
    EXPECT_EQ(s.Orientation(), 1);
    s.ComputeBounds();
    expect_rect(s.bounds, px_rect(0, 0, 10, 10));
}

// A point of the segment leaving element i at parameter t.
FixedPoint segment_point(const CShape& s, int i, double t) {
    const PathElement& e = s.elements[i];
    const FixedPoint& end = s.elements[i + 1].anchor;
    const double u = 1 - t;
    const double k0 = u * u * u, k1 = 3 * u * u * t, k2 = 3 * u * t * t, k3 = t * t * t;
    return {Fixed(std::lround(k0 * e.anchor.h + k1 * e.c1.h + k2 * e.c2.h + k3 * end.h)),
            Fixed(std::lround(k0 * e.anchor.v + k1 * e.c1.v + k2 * e.c2.v + k3 * end.v))};
}

TEST(ShapeArea, ReverseKeepsEverySegmentsCurve) {
    CShape s;
    s.BeginPath();
    s.MoveTo(px(0, 0));
    s.CurveTo(px(5, -5), px(10, -3), px(12, 4));
    s.LineTo(px(8, 12));
    s.CurveTo(px(4, 14), px(-2, 9), px(-3, 5));
    s.elements[1].flags |= kCornerAnchor;
    s.Finish();
    // The copy below moves five elements, so the path must have exactly four plus its closing
    // copy.
    ASSERT_EQ(s.count, 4);
    CShape original;
    original.MakeQuadCurves(); // a block of five to copy into
    std::memcpy(original.elements, s.elements, 5 * sizeof(PathElement));
    const int16_t orientation = s.Orientation();

    s.Reverse();
    EXPECT_EQ(s.Orientation(), 1 - orientation);
    expect_closing_element(s);
    // Segment i of the reversal is segment (n - 2 - i) mod n of the original, run backwards.
    for (int i = 0; i < 4; ++i) {
        // Reversed segment 0 runs from old anchor 3 to old anchor 2, which is old segment 2
        // backwards. The four map to 2, 1, 0 and 3; the added 4 keeps the remainder from going
        // negative at i = 3.
        const int j = (4 - 2 - i + 4) % 4;
        SCOPED_TRACE(i);
        EXPECT_EQ(s.elements[i].anchor, original.elements[3 - i].anchor);
        // Flags travel with their anchor, so the corner mark set on element 1 must turn up on
        // element 2.
        EXPECT_EQ(s.elements[i].flags, original.elements[3 - i].flags);
        for (double t : {0.0, 0.25, 0.5, 0.9, 1.0}) {
            const FixedPoint got = segment_point(s, i, t), want = segment_point(original, j, 1 - t);
            // Both sides are rounded separately from floating point, so one raw unit of difference
            // is allowed.
            EXPECT_NEAR(got.h, want.h, 1);
            EXPECT_NEAR(got.v, want.v, 1);
        }
    }
}

TEST(ShapeArea, SetOrientationAlternatesDownTheTree) {
    auto root = square(0, 0, 30, 30);
    CShape* hole = square(5, 5, 25, 25).release();
    root->AddChild(hole);
    CShape* island = square(10, 10, 20, 20).release();
    // Gives the island the wrong direction first, so that SetOrientation has to turn both the hole
    // and the island, while the root is already right.
    island->Reverse();
    hole->AddChild(island);
    root->SetOrientation(0);
    EXPECT_EQ(root->Orientation(), 0);
    EXPECT_EQ(hole->Orientation(), 1);
    EXPECT_EQ(island->Orientation(), 0);
    root->SetOrientation(1);
    EXPECT_EQ(root->Orientation(), 1);
    EXPECT_EQ(hole->Orientation(), 0);
    EXPECT_EQ(island->Orientation(), 1);

    // An open path and what is below it are left as they are.
    CShape open;
    // MakeRect keeps the default flags, which mark the path as open, so SetOrientation passes it
    // over.
    open.MakeRect(px_rect(0, 0, 4, 4));
    open.AddChild(square(1, 1, 2, 2).release());
    open.SetOrientation(1);
    EXPECT_EQ(open.Orientation(), 0);
    EXPECT_EQ(open.FirstChild()->Orientation(), 0);
}

// ---- Bounds, moves and transformation ----------------------------------------------------------------

TEST(ShapeBounds, StrokedOpenPathsGrowByTheirCaps) {
    struct Case {
        const char* name;
        uint8_t cap;
        bool closed;
        double grow;
    };
    const Case cases[] = {
        {"butt caps: half the width", kCapButt, false, 2},
        {"round caps: half the width", kCapRound, false, 2},
        {"square caps: three quarters of the width", kCapSquare, false, 3},
        {"a closed path has no caps", kCapSquare, true, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CShape s;
        s.BeginPath();
        s.MoveTo(px(10, 10));
        s.LineTo(px(30, 10));
        s.LineTo(px(30, 20));
        if (k.closed) s.ClosePath();
        s.flags |= kShapeStroked;
        s.stroke_width = 4 * kOne;
        // The cap sits in the low bits and the join four bits higher. A bevel join keeps miter
        // tips from widening the bounds and hiding the effect of the cap.
        s.line_styles = uint8_t(k.cap | (kJoinBevel << 4));
        s.ComputeBounds();
        expect_rect(s.bounds, px_rect(10 - k.grow, 10 - k.grow, 30 + k.grow, 20 + k.grow));
    }
}

// The outer tip of a miter at b between the segments a -> b and b -> c, found from the angle alone.
FixedPoint miter_tip(FixedPoint a, FixedPoint b, FixedPoint c, double w) {
    const double ux = (a.h - b.h) / 65536.0, uy = (a.v - b.v) / 65536.0;
    const double vx = (c.h - b.h) / 65536.0, vy = (c.v - b.v) / 65536.0;
    const double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
    const double bx = ux / lu + vx / lv, by = uy / lu + vy / lv; // points into the corner's inside
    const double lb = std::hypot(bx, by);
    const double half_angle = std::acos((ux * vx + uy * vy) / (lu * lv)) / 2;
    const double d = w / std::sin(half_angle);
    return px(b.h / 65536.0 - bx / lb * d, b.v / 65536.0 - by / lb * d);
}

// The triangle has two sharp corners, a and b, and a blunt one at c. With limit 5 the tips at a
// and b push left and right to about 3.65 and 56.35, and the one at c lowers the bottom to about
// 21.68 instead of 21.5. The line style stays 0, so the joins are miters.
TEST(ShapeBounds, MiterTipsWithinTheLimitWidenTheBounds) {
    const FixedPoint a = px(10, 10), b = px(50, 10), c = px(30, 20);
    const double w = 1.5;
    const FixedPoint tip_a = miter_tip(c, a, b, w), tip_b = miter_tip(a, b, c, w),
                     tip_c = miter_tip(b, c, a, w);
    const double ma = 1 / std::sin(std::atan(0.5) / 2); // about 4.35 half widths at a and b
    const double mc = 1 / std::cos(std::atan(0.5));     // about 1.12 at c
    struct Case {
        const char* name;
        int32_t limit;
        std::vector<FixedPoint> tips;
    };
    const Case cases[] = {
        {"all three within the limit", 5 * kOne, {tip_a, tip_b, tip_c}},
        {"only the blunt corner", 2 * kOne, {tip_c}},
        {"none: limit 1", kOne, {}},
    };
    // Confirms that limits 5 and 2 really separate the corners; if the points are changed, this
    // fails before the cases can mislead.
    ASSERT_LT(ma, 5);
    ASSERT_GT(ma, 2);
    ASSERT_LT(mc, 2);
    // Bounds must not depend on the direction in which the outline is drawn, although reversing
    // swaps the segments that enter and leave each corner.
    for (bool reversed : {false, true}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.name) + (reversed ? ", reversed" : ""));
            auto s = polygon({a, b, c});
            if (reversed) s->Reverse();
            s->flags |= kShapeStroked;
            s->stroke_width = 3 * kOne;
            s->miter_limit = k.limit;
            s->ComputeBounds();
            // Starts from the outline grown by half the width; the tips within the limit can only
            // widen it.
            LongRect want = px_rect(10 - w, 10 - w, 50 + w, 20 + w);
            for (const FixedPoint& t : k.tips) {
                want.left = std::min(want.left, t.h);
                want.top = std::min(want.top, t.v);
                want.right = std::max(want.right, t.h);
                want.bottom = std::max(want.bottom, t.v);
            }
            EXPECT_NEAR(s->bounds.left, want.left, 2);
            EXPECT_NEAR(s->bounds.top, want.top, 2);
            EXPECT_NEAR(s->bounds.right, want.right, 2);
            EXPECT_NEAR(s->bounds.bottom, want.bottom, 2);
        }
    }
}

// The child reaches past the root on the left and at the bottom. One call on the root computes the
// child's own rectangle and the union: left -5 and bottom 30 from the child, top 0 and right 10
// from the root.
TEST(ShapeBounds, ParentsTakeInTheirChildren) {
    auto root = square(0, 0, 10, 10);
    CShape* child = square(-5, 2, 3, 30).release();
    root->AddChild(child);
    root->ComputeBounds();
    expect_rect(child->bounds, px_rect(-5, 2, 3, 30));
    expect_rect(root->bounds, px_rect(-5, 0, 10, 30));
}

// Offset has to move control points and the closing copy along with the anchors, or the segments
// would bend. It also shifts the root's stored bounds directly, while those of the child keep
// their old values, so they are read here before and after ComputeBounds.
TEST(ShapeBounds, OffsetMovesTheTreeAndOwnBounds) {
    auto root = square(0, 0, 10, 10);
    CShape* child = square(2, 2, 4, 4).release();
    root->AddChild(child);
    root->ComputeBounds();
    root->Offset(px(1.5, -2));
    EXPECT_EQ(root->elements[0].anchor, px(1.5, -2));
    EXPECT_EQ(root->elements[3].c2, px(1.5, -2));
    expect_closing_element(*root);
    EXPECT_EQ(child->elements[2].anchor, px(5.5, 2));
    EXPECT_EQ(child->elements[2].c2, px(3.5, 2));
    expect_rect(root->bounds, px_rect(1.5, -2, 11.5, 8));
    // The children's bounds wait for the next ComputeBounds.
    expect_rect(child->bounds, px_rect(2, 2, 4, 4));
    root->ComputeBounds();
    expect_rect(child->bounds, px_rect(3.5, 0, 5.5, 2));
}

TEST(ShapeBounds, TransformPointsRewritesTheTree) {
    auto root = square(1, 1, 10, 10);
    CShape* child = square(2, 2, 4, 4).release();
    root->AddChild(child);
    // The callback edits each point in place; here it doubles the horizontal coordinate and maps
    // the vertical one to 3v + 1, so (10, 1) becomes (20, 4). The closing copy must end up equal
    // to the first element, so neither may be skipped or mapped twice. Unlike after Offset, the
    // bounds of both levels are current without a further call: the child's 2 to 4 becomes 4 to 8
    // across and 7 to 13 down.
    root->TransformPoints(nullptr, [](void*, FixedPoint& p) {
        p.h *= 2;
        p.v = p.v * 3 + kOne;
    });
    EXPECT_EQ(root->elements[1].anchor, px(20, 4));
    expect_closing_element(*root);
    expect_rect(root->bounds, px_rect(2, 4, 20, 31));
    expect_rect(child->bounds, px_rect(4, 7, 8, 13));
}

} // namespace
