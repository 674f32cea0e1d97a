/*
 * Checks the 16-bit rectangle helpers for union, intersection, overlap, emptiness and offset.
 * Tables of cases drive most tests, and the same shapes go through both the functions that work on
 * edges alone and those that ask whether pixels are covered. The two kinds part company on empty
 * and crossed rectangles, which is where most of the special rows lie. Where the order of the two
 * sides must not matter, a test calls the function both ways round.
 */
#include "Platform/DAR32_14/dar_rect_ops.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Compares the four edges and not the area, so two empty rectangles with different edges count as
// different.
bool same(const Rect& a, const Rect& b) {
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

std::string show(const Rect& r) {
    return "{" + std::to_string(r.top) + ", " + std::to_string(r.left) + ", " + std::to_string(r.bottom) +
           ", " + std::to_string(r.right) + "}";
}

// What rect_intersect stores when the sides share no pixel.
constexpr Rect kNone{0, 0, 0, 0};
// The start value of a bounds sum: empty, and beyond every real edge.
constexpr Rect kBoundsStart{32767, 32767, -32767, -32767};

struct UnionCase {
    const char* name;
    Rect a, b;
    Rect pixels; // rect_union(a, b)
    Rect edges;  // rect_union_of_edges, either order
};

// Rectangles are written top, left, bottom, right. A union of edges takes the smaller top and left
// and the larger bottom and right, even from a crossed side: {0, 0, 10, 10} with {30, 30, 20, 40}
// gives {0, 0, 20, 40}, while the pixel union stays {0, 0, 10, 10}.
const UnionCase kUnions[] = {
    {"overlapping", {0, 0, 10, 10}, {5, 5, 15, 15}, {0, 0, 15, 15}, {0, 0, 15, 15}},
    {"containing", {0, 0, 10, 10}, {2, 3, 4, 5}, {0, 0, 10, 10}, {0, 0, 10, 10}},
    {"same", {1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}},
    {"touching on the right", {0, 0, 10, 10}, {0, 10, 10, 20}, {0, 0, 10, 20}, {0, 0, 10, 20}},
    {"touching at a corner", {0, 0, 10, 10}, {10, 10, 20, 20}, {0, 0, 20, 20}, {0, 0, 20, 20}},
    {"disjoint", {0, 0, 10, 10}, {20, 30, 25, 35}, {0, 0, 25, 35}, {0, 0, 25, 35}},
    {"negative edges", {-10, -20, -5, -1}, {-8, -30, 0, -15}, {-10, -30, 0, -1}, {-10, -30, 0, -1}},
    // An empty side adds no pixels, but its edges still count in the union of edges.
    {"empty outside, second", {0, 0, 10, 10}, {20, 20, 20, 30}, {0, 0, 10, 10}, {0, 0, 20, 30}},
    {"empty outside, first", {20, 20, 20, 30}, {0, 0, 10, 10}, {0, 0, 10, 10}, {0, 0, 20, 30}},
    {"crossed edges", {0, 0, 10, 10}, {30, 30, 20, 40}, {0, 0, 10, 10}, {0, 0, 20, 40}},
    {"empty inside", {0, 0, 10, 10}, {5, 5, 5, 8}, {0, 0, 10, 10}, {0, 0, 10, 10}},
    {"both empty", {5, 5, 5, 5}, {1, 1, 0, 3}, {1, 1, 0, 3}, {1, 1, 5, 5}},
    {"bounds start value", kBoundsStart, {2, 3, 4, 5}, {2, 3, 4, 5}, {2, 3, 4, 5}},
};

TEST(DarRectOps, UnionTable) {
    for (const UnionCase& c : kUnions) {
        SCOPED_TRACE(c.name);
        // Called in one order only, because with two empty sides the result depends on which comes
        // second.
        const Rect u = rect_union(c.a, c.b);
        EXPECT_TRUE(same(u, c.pixels)) << show(u);
        for (const Rect& e : {rect_union_of_edges(c.a, c.b), rect_union_of_edges(c.b, c.a)})
            EXPECT_TRUE(same(e, c.edges)) << show(e);
    }
}

struct SectionCase {
    const char* name;
    Rect a, b;
    Rect edges;    // rect_intersection_of_edges, either order
    bool share;    // rect_intersect and rects_meet, either order
    bool disjoint; // rects_disjoint, either order
};

// The edges are the larger top and left and the smaller bottom and right, and they may come out
// crossed: {0, 0, 10, 10} with {20, 30, 25, 35} gives {20, 30, 10, 10}. Sharing a pixel and being
// disjoint are separate columns, since the empty inside row is neither.
const SectionCase kSections[] = {
    {"overlapping", {0, 0, 10, 10}, {5, 5, 15, 15}, {5, 5, 10, 10}, true, false},
    {"containing", {0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}, true, false},
    {"same", {1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}, true, false},
    {"one pixel", {0, 0, 10, 10}, {9, 9, 20, 20}, {9, 9, 10, 10}, true, false},
    {"touching on the right", {0, 0, 10, 10}, {0, 10, 10, 20}, {0, 10, 10, 10}, false, true},
    {"touching below", {0, 0, 10, 10}, {10, 0, 20, 10}, {10, 0, 10, 10}, false, true},
    {"touching at a corner", {0, 0, 10, 10}, {10, 10, 20, 20}, {10, 10, 10, 10}, false, true},
    {"disjoint", {0, 0, 10, 10}, {20, 30, 25, 35}, {20, 30, 10, 10}, false, true},
    {"negative edges", {-10, -20, -5, -1}, {-8, -30, 0, -15}, {-8, -20, -5, -15}, true, false},
    {"empty outside", {0, 0, 10, 10}, {20, 20, 20, 30}, {20, 20, 10, 10}, false, true},
    {"crossed edges", {0, 0, 10, 10}, {30, 30, 20, 40}, {30, 30, 10, 10}, false, true},
    // An empty rectangle inside another shares no pixel with it, yet its edges are not apart from it.
    {"empty inside", {0, 0, 10, 10}, {5, 5, 5, 8}, {5, 5, 5, 8}, false, false},
    {"both empty", {5, 5, 5, 5}, {1, 1, 0, 3}, {5, 5, 0, 3}, false, true},
    {"bounds start value", kBoundsStart, {2, 3, 4, 5}, kBoundsStart, false, true},
};

TEST(DarRectOps, IntersectionTable) {
    for (const SectionCase& c : kSections) {
        SCOPED_TRACE(c.name);
        const Rect pairs[2][2] = {{c.a, c.b}, {c.b, c.a}};
        for (const auto& p : pairs) {
            const Rect e = rect_intersection_of_edges(p[0], p[1]);
            EXPECT_TRUE(same(e, c.edges)) << show(e);
            // A start value that no row expects, so a call that left the output alone would fail
            // the next comparison.
            Rect s{-1, -1, -1, -1};
            EXPECT_EQ(rect_intersect(p[0], p[1], &s), c.share);
            // Without a shared pixel the output is all zeros, not the crossed edges that the edge
            // function returns.
            EXPECT_TRUE(same(s, c.share ? c.edges : kNone)) << show(s);
            EXPECT_EQ(rects_meet(p[0], p[1]), c.share);
            EXPECT_EQ(rects_disjoint(p[0], p[1]), c.disjoint);
        }
    }
}

// Moved with rects_disjoint from the program's fixed-point maths, rows unchanged.
TEST(DarRectOps, RectsDisjoint) {
    // Right and bottom lie outside the rectangle, so a neighbour that starts at 10 touches this
    // one without sharing a pixel.
    const Rect base{0, 0, 10, 10};
    const struct {
        Rect other;
        bool disjoint;
    } cases[] = {
        {{0, 10, 10, 20}, true},                         // touches on the right
        {{10, 0, 20, 10}, true},                         // touches below
        {{5, 5, 15, 15}, false},  {{2, 2, 3, 3}, false}, // inside
        {{-5, -5, 0, 0}, true},                          // touches a corner
        {{20, 20, 30, 30}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rects_disjoint(base, c.other), c.disjoint);
        EXPECT_EQ(rects_disjoint(c.other, base), c.disjoint);
    }
}

TEST(DarRectOps, UnionWithAnEmptySideKeepsTheOtherOrder) {
    // Both empty: the second comes back, as the callers' own copies did.
    const Rect a{5, 5, 5, 5}, b{1, 1, 0, 3};
    EXPECT_TRUE(same(rect_union(a, b), b));
    EXPECT_TRUE(same(rect_union(b, a), a));
}

TEST(DarRectOps, IntersectMayWriteOverEitherSide) {
    Rect a{0, 0, 10, 10};
    // The output is also an input here. All edges must be read before the first is stored, or a
    // changed top or left would spoil the rest of the calculation.
    EXPECT_TRUE(rect_intersect(a, Rect{5, 5, 15, 15}, &a));
    EXPECT_TRUE(same(a, Rect{5, 5, 10, 10})) << show(a);
    Rect b{20, 20, 30, 30};
    // The same for the second side, with no overlap: b is overwritten with zeros and does not keep
    // its old edges.
    EXPECT_FALSE(rect_intersect(Rect{0, 0, 10, 10}, b, &b));
    EXPECT_TRUE(same(b, kNone)) << show(b);
}

TEST(DarRectOps, EmptinessTable) {
    // A rectangle is empty when bottom is not above top in value, or right not above left; one
    // such pair is enough. The last row spans 65535 each way, which a 16-bit difference would turn
    // into -1 and so take for empty.
    const struct {
        Rect r;
        bool empty;
    } cases[] = {
        {{0, 0, 1, 1}, false}, {{0, 0, 0, 0}, true},
        {{0, 0, 0, 5}, true},  {{0, 0, 5, 0}, true},
        {{5, 5, 4, 6}, true},  {{5, 5, 6, 4}, true},
        {kBoundsStart, true},  {{-32768, -32768, 32767, 32767}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rect_is_empty(c.r), c.empty) << show(c.r);
}

TEST(DarRectOps, OffsetMovesEveryEdgeAndWrapsTo16Bits) {
    // dh goes to left and right, dv to top and bottom. Sums wrap at 16 bits: 32760 + 10 is 32770,
    // stored as -32766, and -32768 - 1 becomes 32767. In the last row just the left edge wraps, so
    // the moved rectangle has crossed edges.
    const struct {
        Rect r;
        int dh, dv;
        Rect expected;
    } cases[] = {
        {{1, 2, 3, 4}, 10, -5, {-4, 12, -2, 14}},
        {{1, 2, 3, 4}, 0, 0, {1, 2, 3, 4}},
        {{0, 0, 0, 0}, 3, 4, {4, 3, 4, 3}}, // an empty rectangle moves too
        {{32760, 0, 32767, 10}, 0, 10, {-32766, 0, -32759, 10}},
        {{0, -32768, 1, -32760}, -1, 0, {0, 32767, 1, -32761}},
    };
    for (const auto& c : cases) {
        const Rect moved = rect_offset(c.r, c.dh, c.dv);
        EXPECT_TRUE(same(moved, c.expected))
            << show(c.r) << " by " << c.dh << ", " << c.dv << ": " << show(moved);
    }
}

} // namespace
