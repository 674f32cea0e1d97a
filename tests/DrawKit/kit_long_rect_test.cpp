// The kit's LongRect operations: right and bottom outside, empty when right < left or bottom < top, on
// tables of empty, touching, disjoint, overlapping and containing rectangles.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "Base/fixed_point.h"
#include "Base/long_rect.h"
#include "Platform/DAR32_14/dar_types.h"
#include "support/long_rect_check.h"

namespace {

// Left and top start at the largest value and right and bottom at the smallest, so the first
// minimum and maximum taken with a real rectangle or point replace all four edges.
constexpr LongRect kEmptyBounds{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};


// One pair with its expected answers. The direction matters for inside, which asks whether r lies
// within other; intersection and union_ are what r becomes when combined with other.
struct PairCase {
    const char* name;
    LongRect r, other;
    bool disjoint, inside;
    LongRect intersection, union_;
};

// Intersections are the plain larger left and top and smaller right and bottom, not reset when
// nothing is shared: the rectangles apart give {20, 20, 10, 10}, whose right < left marks it
// empty. A rectangle can be disjoint and inside at once: {10, 0, 10, 10} starts where {0, 0, 10,
// 10} ends, yet none of its edges lies beyond the other's.
const PairCase kPairs[] = {
    {"touching at the right", {0, 0, 10, 10}, {10, 0, 20, 10}, true, false, {10, 0, 10, 10}, {0, 0, 20, 10}},
    {"touching at the bottom", {0, 0, 10, 10}, {0, 10, 10, 20}, true, false, {0, 10, 10, 10}, {0, 0, 10, 20}},
    {"touching at the left", {10, 0, 20, 10}, {0, 0, 10, 10}, true, false, {10, 0, 10, 10}, {0, 0, 20, 10}},
    {"overlapping by one", {0, 0, 10, 10}, {9, 9, 20, 20}, false, false, {9, 9, 10, 10}, {0, 0, 20, 20}},
    {"apart", {0, 0, 10, 10}, {20, 20, 30, 30}, true, false, {20, 20, 10, 10}, {0, 0, 30, 30}},
    {"apart in y only", {0, 0, 10, 10}, {0, 11, 10, 20}, true, false, {0, 11, 10, 10}, {0, 0, 10, 20}},
    {"contained", {2, 2, 5, 5}, {0, 0, 10, 10}, false, true, {2, 2, 5, 5}, {0, 0, 10, 10}},
    {"containing", {0, 0, 10, 10}, {2, 2, 5, 5}, false, false, {2, 2, 5, 5}, {0, 0, 10, 10}},
    {"equal", {-5, -5, 5, 5}, {-5, -5, 5, 5}, false, true, {-5, -5, 5, 5}, {-5, -5, 5, 5}},
    {"zero width inside", {5, 0, 5, 10}, {0, 0, 10, 10}, false, true, {5, 0, 5, 10}, {0, 0, 10, 10}},
    {"zero width on the right edge",
     {10, 0, 10, 10},
     {0, 0, 10, 10},
     true,
     true,
     {10, 0, 10, 10},
     {0, 0, 10, 10}},
    // Neither rectangle is tested for emptiness: the bounds start yields to the other in a union.
    {"empty bounds start", kEmptyBounds, {1, 2, 3, 4}, true, true, kEmptyBounds, {1, 2, 3, 4}},
    {"into the bounds start", {1, 2, 3, 4}, kEmptyBounds, true, false, kEmptyBounds, {1, 2, 3, 4}},
    {"empty (right < left)", {10, 0, 5, 10}, {0, 0, 20, 20}, false, true, {10, 0, 5, 10}, {0, 0, 20, 20}},
};

TEST(KitLongRect, PairOperations) {
    for (const PairCase& c : kPairs) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.r.IsDisjoint(c.other), c.disjoint);
        EXPECT_EQ(c.r.IsInside(c.other), c.inside);
        // Intersect and Union change the rectangle they are called on, so both work on a fresh
        // copy of the table's entry.
        LongRect i = c.r;
        i.Intersect(c.other);
        EXPECT_RECT(i, c.intersection);
        LongRect u = c.r;
        u.Union(c.other);
        EXPECT_RECT(u, c.union_);
    }
}

TEST(KitLongRect, DisjointnessIsSymmetric) {
    for (const PairCase& c : kPairs)
        EXPECT_EQ(c.r.IsDisjoint(c.other), c.other.IsDisjoint(c.r)) << c.name;
}

// A point is inside when left <= h < right and top <= v < bottom. For this rectangle (9, 19) is
// the last point held, while h = 10 or v = 20 is already out.
TEST(KitLongRect, ContainsPointExcludesRightAndBottom) {
    const LongRect r{0, 0, 10, 20};
    const struct {
        int32_t h, v;
        bool inside;
    } cases[] = {{0, 0, true},   {9, 19, true},  {10, 5, false},  {5, 20, false},
                 {-1, 5, false}, {5, -1, false}, {10, 20, false}, {5, 5, true}};
    for (const auto& c : cases)
        EXPECT_EQ(r.ContainsPoint(FixedPoint{c.h, c.v}), c.inside) << c.h << ", " << c.v;
    // A rectangle of zero width holds no point.
    EXPECT_FALSE((LongRect{3, 0, 3, 10}.ContainsPoint(FixedPoint{3, 5})));
}

// Offset, += and -= shift all four edges, and Inset moves opposite edges towards each other, but
// only when right >= left and bottom >= top. Without that test the bounds start would overflow, as
// INT32_MAX + 3 does. Zero width still counts as movable, and insetting it by 3 turns left 5 and
// right 5 into 8 and 2, an empty rectangle.
TEST(KitLongRect, MovesLeaveEmptyRectanglesAlone) {
    const FixedPoint d{3, -4};
    const struct {
        const char* name;
        LongRect r;
        LongRect offset, back, inset;
    } cases[] = {
        {"ordinary", {0, 0, 10, 10}, {3, -4, 13, 6}, {-3, 4, 7, 14}, {3, -4, 7, 14}},
        {"zero width is not empty", {5, 0, 5, 10}, {8, -4, 8, 6}, {2, 4, 2, 14}, {8, -4, 2, 14}},
        {"empty across", {10, 0, 5, 10}, {10, 0, 5, 10}, {10, 0, 5, 10}, {10, 0, 5, 10}},
        {"empty down", {0, 10, 10, 5}, {0, 10, 10, 5}, {0, 10, 10, 5}, {0, 10, 10, 5}},
        {"bounds start", kEmptyBounds, kEmptyBounds, kEmptyBounds, kEmptyBounds},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LongRect r = c.r;
        r.Offset(d);
        EXPECT_RECT(r, c.offset);
        r = c.r;
        // The address check shows that the operator returns the rectangle itself and not a copy.
        EXPECT_EQ(&(r += d), &r);
        EXPECT_RECT(r, c.offset);
        r = c.r;
        EXPECT_EQ(&(r -= d), &r);
        EXPECT_RECT(r, c.back);
        r = c.r;
        r.Inset(d.h, d.v);
        EXPECT_RECT(r, c.inset);
    }
    // Negative insets grow the rectangle.
    LongRect grow{0, 0, 10, 10};
    grow.Inset(-2, -3);
    EXPECT_RECT(grow, (LongRect{-2, -3, 12, 13}));
}

TEST(KitLongRect, IncludePointAccumulatesExclusiveBounds) {
    LongRect r;
    r.SetEmptyBounds();
    EXPECT_RECT(r, kEmptyBounds);
    // The right and bottom edges lie one past the point, so a single point yields a rectangle of
    // width and height 1.
    r.IncludePoint(FixedPoint{5, 7});
    EXPECT_RECT(r, (LongRect{5, 7, 6, 8}));
    r.IncludePoint(FixedPoint{2, 10});
    EXPECT_RECT(r, (LongRect{2, 7, 6, 11}));
    r.IncludePoint(FixedPoint{5, 8}); // already inside
    EXPECT_RECT(r, (LongRect{2, 7, 6, 11}));
    r.IncludePoint(FixedPoint{6, 11}); // on the outside edges: they move out by one
    EXPECT_RECT(r, (LongRect{2, 7, 7, 12}));
}

// The centre is the sum of opposite edges divided by 2 with the fraction dropped: 1 + 4 gives 2,
// and -3 + 0 gives -1, where a right shift would give -2. Empty rectangles are not excluded: 10
// and 5 give 7.
TEST(KitLongRect, CentreHalvesTowardZero) {
    const struct {
        LongRect r;
        int32_t h, v;
    } cases[] = {
        {{1, 1, 4, 4}, 2, 2}, {{-3, -3, 0, 0}, -1, -1}, {{0, 0, 10, 20}, 5, 10}, {{10, 0, 5, 3}, 7, 1}};
    for (const auto& c : cases) {
        // The starting 99 is not an expected answer, so a coordinate left unwritten would be
        // noticed.
        FixedPoint p{99, 99};
        EXPECT_EQ(&c.r.Center(p), &p);
        EXPECT_EQ(p.h, c.h) << text(c.r);
        EXPECT_EQ(p.v, c.v) << text(c.r);
    }
}

TEST(KitLongRect, SetTakesTopLeftBottomRight) {
    LongRect r{};
    // The arguments run top, left, bottom, right while the fields run left, top, right, bottom, so
    // the expected rectangle has each pair swapped.
    EXPECT_EQ(&r.Set(1, 2, 3, 4), &r);
    EXPECT_RECT(r, (LongRect{2, 1, 4, 3}));
}

TEST(KitLongRect, CornersSetAndRead) {
    LongRect r{0, 0, 0, 0};
    r.SetTopLeft(FixedPoint{1, 2});
    r.SetBottomRight(FixedPoint{30, 40});
    EXPECT_RECT(r, (LongRect{1, 2, 30, 40}));
    // Setting one corner writes the two edges that meet there and keeps the other two: top goes
    // from 2 to 3 and right from 30 to 20, while left 1 and bottom 40 stay.
    r.SetTopRight(FixedPoint{20, 3});
    EXPECT_RECT(r, (LongRect{1, 3, 20, 40}));
    r.SetBottomLeft(FixedPoint{-1, 50});
    EXPECT_RECT(r, (LongRect{-1, 3, 20, 50}));
    FixedPoint tl{}, tr{}, br{}, bl{};
    r.GetCorners(tl, tr, br, bl);
    const FixedPoint got[] = {tl, tr, br, bl};
    const FixedPoint want[] = {{-1, 3}, {20, 3}, {20, 50}, {-1, 50}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(got[i].h, want[i].h) << i;
        EXPECT_EQ(got[i].v, want[i].v) << i;
    }
    // One point can serve all four getters because each result is read before the next call.
    FixedPoint one{};
    EXPECT_EQ(r.GetTopLeft(one).h, -1);
    EXPECT_EQ(r.GetTopRight(one).h, 20);
    EXPECT_EQ(r.GetBottomRight(one).v, 50);
    EXPECT_EQ(r.GetBottomLeft(one).h, -1);
}

TEST(KitLongRect, SixteenBitRectsConvertBothWays) {
    LongRect r{};
    r.SetFromRect(Rect{-1, -32768, 32767, 5}); // top, left, bottom, right
    EXPECT_RECT(r, (LongRect{-32768, -1, 5, 32767}));
    Rect out{};
    // Three of these edges do not fit 16 bits. The conversion keeps the low 16 bits without
    // clamping, so 0x12345 becomes 0x2345, 40000 becomes -25536 and -70000 becomes -4464.
    const LongRect wide{0x12345, -70000, 40000, -1};
    EXPECT_EQ(&wide.ToRect(out), &out);
    EXPECT_EQ(out.left, 0x2345);
    EXPECT_EQ(out.top, static_cast<int16_t>(-70000 & 0xffff)); // -70000 = 0xfffeee90
    EXPECT_EQ(out.right, 40000 - 65536);
    EXPECT_EQ(out.bottom, -1);
}

} // namespace
