/*
 * Checks region arithmetic: union, difference, intersection, offset, equality, point and rectangle
 * tests, and the desktop region made from the monitors. Regions are built from rectangles,
 * combined through the layer's calls and then measured in several ways: by testing points one at a
 * time, by bounds and by the rectangles they are made of. A small owner type frees each handle at
 * the end of its scope. The desktop test works on state held by the layer, the others on regions
 * of their own.
 */
#include "Platform/DAR32_14/dar_regions.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Owns a region for the length of a test.
struct region {
    RgnHandle h = new_region();
    region() = default;
    explicit region(Rect r) { rect_region(h, &r); }
    // A copy would hold the same handle, and both destructors would dispose of it.
    region(const region&) = delete;
    ~region() { dispose_region(h); }
    // Lets the owner stand wherever a call takes a RgnHandle; ownership stays here.
    operator RgnHandle() const { return h; }
};

// Takes left, top, right, bottom and stores them in Rect's own order, top and left first. Swapping
// the order here would turn every test shape on its side.
Rect R(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    return Rect{top, left, bottom, right};
}

std::vector<Rect> rects_of(RgnHandle rgn) {
    std::vector<Rect> out;
    // The lambda captures nothing so that it can serve as a plain function pointer; the vector
    // travels through the context argument instead.
    visit_region_rects(
        rgn, [](const Rect& r, void* ctx) { static_cast<std::vector<Rect>*>(ctx)->push_back(r); }, &out);
    return out;
}

// Area by counting points: independent of how the region stores itself.
int area_by_points(RgnHandle rgn, Rect within) {
    int n = 0;
    for (int v = within.top; v < within.bottom; ++v)
        for (int h = within.left; h < within.right; ++h)
            n += is_point_in_region(Point{int16_t(v), int16_t(h)}, rgn) ? 1 : 0;
    return n;
}

enum class op { unite, diff, sect };

struct combine_case {
    const char* name;
    op what;
    std::vector<Rect> a, b;
    int area;     // cells inside the result
    Rect bounds;  // bounding box of the result
    size_t rects; // disjoint rectangles the result is made of
};

// Adds the rectangles one by one, so they may overlap or touch. The destination is emptied first,
// and an empty list therefore gives an empty region. It is also a source of each union, which the
// layer has to allow.
void build(RgnHandle dst, const std::vector<Rect>& rs) {
    region one;
    set_empty_region(dst);
    for (const Rect& r : rs) {
        rect_region(one, &r);
        union_region(dst, one, dst);
    }
}

TEST(Regions, CombinationsGiveExactAreas) {
    // The overlapping union has 100 + 100 - 25 = 175 cells in three bands, rows 0 to 4, 5 to 9 and
    // 10 to 14. The punched square has 900 - 100 = 800 cells in four rectangles: above, left,
    // right and below the hole. The L and the bar share rows 25 to 29 across 30 columns, 150
    // cells, which must merge into one rectangle.
    const combine_case cases[] = {
        {"disjoint union", op::unite, {R(0, 0, 10, 10)}, {R(20, 0, 30, 10)}, 200, R(0, 0, 30, 10), 2},
        {"touching union merges", op::unite, {R(0, 0, 10, 10)}, {R(10, 0, 20, 10)}, 200, R(0, 0, 20, 10), 1},
        {"stacked union merges", op::unite, {R(0, 0, 10, 10)}, {R(0, 10, 10, 20)}, 200, R(0, 0, 10, 20), 1},
        {"overlapping union", op::unite, {R(0, 0, 10, 10)}, {R(5, 5, 15, 15)}, 175, R(0, 0, 15, 15), 3},
        {"hole punched", op::diff, {R(0, 0, 30, 30)}, {R(10, 10, 20, 20)}, 800, R(0, 0, 30, 30), 4},
        {"diff removes all", op::diff, {R(5, 5, 10, 10)}, {R(0, 0, 20, 20)}, 0, R(0, 0, 0, 0), 0},
        {"diff of disjoint keeps a",
         op::diff,
         {R(0, 0, 10, 10)},
         {R(50, 50, 60, 60)},
         100,
         R(0, 0, 10, 10),
         1},
        {"sect of overlap", op::sect, {R(0, 0, 10, 10)}, {R(5, 5, 15, 15)}, 25, R(5, 5, 10, 10), 1},
        {"sect of touching is empty", op::sect, {R(0, 0, 10, 10)}, {R(10, 0, 20, 10)}, 0, R(0, 0, 0, 0), 0},
        {"sect of L with bar",
         op::sect,
         {R(0, 0, 10, 30), R(10, 20, 30, 30)},
         {R(0, 25, 30, 40)},
         150,
         R(0, 25, 30, 30),
         1},
        {"union with empty", op::unite, {R(3, 3, 7, 7)}, {}, 16, R(3, 3, 7, 7), 1},
        {"negative coordinates",
         op::unite,
         {R(-20, -20, -10, -10)},
         {R(-15, -15, -5, -5)},
         175,
         R(-20, -20, -5, -5),
         3},
    };
    for (const combine_case& c : cases) {
        SCOPED_TRACE(c.name);
        region a, b, out;
        build(a, c.a);
        build(b, c.b);
        switch (c.what) {
        case op::unite:
            union_region(a, b, out);
            break;
        case op::diff:
            diff_region(a, b, out);
            break;
        case op::sect:
            sect_region(a, b, out);
            break;
        }
        // The window reaches past every result in the table on all sides, so a stray cell near the
        // shape would be counted too.
        EXPECT_EQ(area_by_points(out, R(-40, -40, 60, 60)), c.area);
        Rect bounds;
        get_region_bounds(out, &bounds);
        EXPECT_EQ(bounds.top, c.bounds.top);
        EXPECT_EQ(bounds.left, c.bounds.left);
        EXPECT_EQ(bounds.bottom, c.bounds.bottom);
        EXPECT_EQ(bounds.right, c.bounds.right);
        EXPECT_EQ(rects_of(out).size(), c.rects);
        EXPECT_EQ(is_empty_region(out), c.area == 0);
    }
}

TEST(Regions, DestinationMayBeASource) {
    region a(R(0, 0, 10, 10)), b(R(5, 0, 15, 10));
    union_region(a, b, a);
    EXPECT_EQ(area_by_points(a, R(0, 0, 20, 20)), 150);
    // All three arguments are one region, so the sources must be read before the result replaces
    // them.
    diff_region(a, a, a);
    EXPECT_TRUE(is_empty_region(a));
}

TEST(Regions, EqualityIgnoresHowTheAreaWasBuilt) {
    // The square is put together from left and right halves here and from top and bottom halves
    // below; all three must compare equal although the pieces differ.
    region whole(R(0, 0, 20, 20)), pieces, left(R(0, 0, 10, 20)), right(R(10, 0, 20, 20));
    union_region(left, right, pieces);
    EXPECT_TRUE(equal_region(whole, pieces));

    region top(R(0, 0, 20, 10)), bottom(R(0, 10, 20, 20)), rows;
    union_region(top, bottom, rows);
    EXPECT_TRUE(equal_region(rows, pieces));

    // One row shorter than the whole, the smallest difference in height.
    region other(R(0, 0, 20, 19));
    EXPECT_FALSE(equal_region(whole, other));
    region e1, e2;
    EXPECT_TRUE(equal_region(e1, e2));
}

TEST(Regions, EmptyRectanglesGiveEmptyRegions) {
    // Zero width, zero height, then left beyond right and top beyond bottom.
    const Rect empties[] = {R(0, 0, 0, 10), R(0, 0, 10, 0), R(10, 0, 5, 10), R(0, 10, 10, 5)};
    for (const Rect& r : empties) {
        region rg(r);
        EXPECT_TRUE(is_empty_region(rg));
    }
}

TEST(Regions, PointTestsUseHalfOpenEdges) {
    region rg(R(10, 20, 30, 40));
    struct {
        // The table lists h before v, while Point takes v first, hence the swap in the call.
        int16_t h, v;
        bool inside;
    } const points[] = {{10, 20, true}, {29, 39, true},  {30, 20, false}, {10, 40, false},
                        {9, 20, false}, {10, 19, false}, {20, 30, true}};
    for (const auto& p : points)
        EXPECT_EQ(is_point_in_region(Point{p.v, p.h}, rg), p.inside) << p.h << "," << p.v;
}

TEST(Regions, OffsetMovesEveryBand) {
    region hole(R(0, 0, 30, 30)), inner(R(10, 10, 20, 20));
    diff_region(hole, inner, hole);
    // Moves 100 to the right and 5 up, so the hole now covers h 110 to 119 and v 5 to 14.
    // Point{10, 115} falls inside it and Point{10, 125} in the ring to its right.
    offset_region(hole, 100, -5);
    EXPECT_TRUE(is_point_in_region(Point{-5, 100}, hole));
    EXPECT_FALSE(is_point_in_region(Point{10, 115}, hole));
    EXPECT_TRUE(is_point_in_region(Point{10, 125}, hole));
    Rect b;
    get_region_bounds(hole, &b);
    EXPECT_EQ(b.left, 100);
    EXPECT_EQ(b.top, -5);
    EXPECT_EQ(b.right, 130);
    EXPECT_EQ(b.bottom, 25);
}

TEST(Regions, RectInRegionSeesHoles) {
    region hole(R(0, 0, 30, 30)), inner(R(10, 10, 20, 20));
    diff_region(hole, inner, hole);
    // One shared cell is enough for a true result: the second rectangle covers h 5 to 11, of which
    // 5 to 9 lie in the ring and the rest in the hole.
    Rect inside_hole = R(12, 12, 18, 18), across = R(5, 12, 12, 18);
    EXPECT_FALSE(is_rect_in_region(&inside_hole, hole));
    EXPECT_TRUE(is_rect_in_region(&across, hole));
}

TEST(Regions, DesktopIsTheUnionOfMonitors) {
    // The monitors differ in height, 800 and 1024. The bounds take in the strip under the shorter
    // one, but the region does not, so v 900 is inside at h 2000 and outside at h 100.
    const Rect monitors[] = {R(0, 0, 1280, 800), R(1280, 0, 2560, 1024)};
    set_monitor_rects(monitors, 2);
    RgnHandle desk = get_desktop_region();
    EXPECT_TRUE(is_point_in_region(Point{900, 2000}, desk));
    EXPECT_FALSE(is_point_in_region(Point{900, 100}, desk));
    dispose_region(desk); // the layer's own region survives this
    Rect b;
    get_region_bounds(get_desktop_region(), &b);
    EXPECT_EQ(b.right, 2560);
    EXPECT_EQ(b.bottom, 1024);
    // A second call replaces the earlier list and does not add to it: the right edge falls back
    // from 2560 to 1280.
    set_monitor_rects(monitors, 1);
    get_region_bounds(get_desktop_region(), &b);
    EXPECT_EQ(b.right, 1280);
}

TEST(Regions, NullRegionsAreIgnored) {
    region a(R(0, 0, 5, 5));
    // The region is passed along with null handles, and its area of 25 at the end shows that it
    // was left as it was.
    union_region(nullptr, a, a);
    copy_region(nullptr, a);
    offset_region(nullptr, 1, 1);
    EXPECT_TRUE(is_empty_region(nullptr));
    EXPECT_FALSE(is_point_in_region(Point{1, 1}, nullptr));
    EXPECT_EQ(area_by_points(a, R(0, 0, 10, 10)), 25);
}

} // namespace
