// Friskets: bounds over polygons, curve paths and children, the even-odd inside test with its half-open
// edge rule and holes, point order and alternating winding, copies that fail cleanly, and the automatic
// names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Selections/frisket.h"
#include "support/path_test_paths.h"

namespace frisket_record_test {

using path_test::add_child;
using path_test::polygon_of;
using path_test::px;

// The corners run top left, top right, bottom right, bottom left, which is the direction the
// orientation test below reads as 0. The flags are assigned, not or-ed in, so whatever
// polygon_path left there is replaced.
frisket* square(double l, double t, double r, double b, uint16_t flags = 0) {
    frisket* f = path_test::polygon_path({{px(l), px(t)}, {px(r), px(t)}, {px(r), px(b)}, {px(l), px(b)}});
    f->flags = flags;
    return f;
}

// A group gets no polygon of its own, only members linked in the given order. The members go with
// the group: the tests free the group alone, so a member must not also be freed or put in another
// list.
frisket* group_of(std::vector<frisket*> members) {
    frisket* g = new_frisket();
    g->group = 1;
    for (frisket* m : members)
        add_child(g, m);
    return g;
}

// Ties a list's friskets to a scope: the destructor frees whatever is still linked, so a test that
// adds a frisket here must not free it itself, and a failed ASSERT leaks nothing from the list.
struct frisket_list {
    list_node head;
    frisket_list() { list_init(&head); }
    ~frisket_list() { free_frisket_list(&head); }
    // Inserting after head.prev appends at the tail, so list order is the order of the add calls.
    // The search for the first selected frisket depends on that.
    void add(frisket* f) { list_insert_after(head.prev, as_node(f)); }
    size_t size() const { return list_count(&head); }
};

// The order is left, top, right, bottom. A vector lets one EXPECT_EQ compare and print all four
// values.
std::vector<Fixed> bounds_of(const frisket* f) {
    return {f->bounds[0], f->bounds[1], f->bounds[2], f->bounds[3]};
}

TEST(FrisketBounds, EmptyGroupAndCurvePathCases) {
    frisket* empty = new_frisket();
    // The result is true when there was nothing to bound and false once points were found. An
    // empty frisket is left with the low and high marker values, not with zeros.
    EXPECT_TRUE(compute_frisket_bounds(empty));
    EXPECT_EQ(bounds_of(empty), (std::vector<Fixed>{frisket_empty_low, frisket_empty_low, frisket_empty_high,
                                                    frisket_empty_high}));
    free_frisket(empty);

    // The union takes each side on its own: x spans 0 to 10 and 20 to 30, giving 0 to 30, while y
    // spans 0 to 10 and 5 to 40, giving 0 to 40.
    frisket* g = group_of({square(0, 0, 10, 10), square(20, 5, 30, 40)});
    EXPECT_FALSE(compute_frisket_bounds(g));
    EXPECT_EQ(bounds_of(g), (std::vector<Fixed>{0, 0, px(30), px(40)}));
    free_frisket(g);

    // The curve path's control points count as well as the (stale) polygon.
    frisket* curved = square(0, 0, 10, 10);
    // Each expected side comes from a known source: left -5 and bottom 50 exist only among the
    // curve's points, and right 10 exists only in the square, since the curve's greatest x is 4.
    // Dropping either source changes the result.
    path_test::set_segments(
        curved, {{path_segment_cubic, path_test::pt(0, 0), path_test::pt(-5, 3), path_test::pt(4, 50)},
                 {path_segment_cubic, path_test::pt(4, 50), path_test::pt(4, 50), path_test::pt(0, 0)}});
    curved->flags |= frisket_bezier_closed;
    EXPECT_FALSE(compute_frisket_bounds(curved));
    EXPECT_EQ(bounds_of(curved), (std::vector<Fixed>{px(-5), 0, px(10), px(50)}));
    free_frisket(curved);
}

struct InsideCase {
    const char* name;
    double x, y;
    bool inside;
};

TEST(FrisketContainsPoint, SquareWithHoleAndHalfOpenEdges) {
    frisket* outline = square(0, 0, 100, 100);
    add_child(outline, square(40, 40, 60, 60));
    // An edge counts at its greater-y end but not at its lower-y end. At y 0 the outline's sides
    // therefore do not count and the point is outside; at y 100 they do and it is inside. At y 40
    // the hole's sides start and do not count yet, so only the outline is crossed and the point is
    // still inside.
    const InsideCase cases[] = {
        {"inside the outline", 20, 20, true},
        {"inside the hole", 50, 50, false},
        {"right of everything", 150, 50, false},
        {"on the top edge (the edges' lower-y ends)", 20, 0, false},
        {"on the bottom edge (the edges' greater-y ends)", 20, 100, true},
        {"on the hole's top edge", 50, 40, true},
    };
    for (const InsideCase& c : cases)
        EXPECT_EQ(frisket_contains_point(px(c.x), px(c.y), outline), c.inside) << c.name;
    // The same point was inside a moment ago, so the false answer can come only from the flag.
    outline->flags |= frisket_no_hit;
    EXPECT_FALSE(frisket_contains_point(px(20), px(20), outline));
    free_frisket(outline);
}

TEST(FrisketContainsPoint, GroupsAndCurvePaths) {
    // The point at x 15 lies within the group's united bounds, 0 to 30, but in neither member, so
    // an answer taken from the bounds alone would fail here.
    frisket* g = group_of({square(0, 0, 10, 10), square(20, 0, 30, 10)});
    EXPECT_TRUE(frisket_contains_point(px(5), px(5), g));
    EXPECT_TRUE(frisket_contains_point(px(25), px(5), g));
    EXPECT_FALSE(frisket_contains_point(px(15), px(5), g));
    free_frisket(g);

    // While the polygon is out of date the curve path answers; without it nothing is inside.
    frisket* curve = path_test::square_path(0, 0, 10, 10);
    curve->flags |= frisket_control_points;
    EXPECT_TRUE(frisket_contains_point(px(5), px(5), curve));
    // The pointer and the count are cleared along with the handle, so that neither the inside test
    // nor free_frisket meets the released block.
    free_handle(curve->cpoints);
    curve->cpoints = nullptr;
    curve->cpoint_count = 0;
    EXPECT_FALSE(frisket_contains_point(px(5), px(5), curve));
    free_frisket(curve);
}

TEST(FrisketContainsPoint, FindsTheFirstSelectedFrisketThroughGroups) {
    frisket_list list;
    // Both squares cover the same point and the unselected one comes first, so a search that
    // ignored the selection would return the wrong frisket. The expected answer is the member
    // itself, not the group around it.
    frisket* unselected = square(0, 0, 10, 10);
    frisket* member = square(0, 0, 10, 10, frisket_selected);
    list.add(unselected);
    list.add(group_of({member}));
    EXPECT_EQ(find_selected_frisket_at_point(px(5), px(5), &list.head), member);
    EXPECT_EQ(find_selected_frisket_at_point(px(50), px(5), &list.head), nullptr);
}

TEST(FrisketOrientation, ReversingAndAlternatingWinding) {
    // Right, down, left, up in picture coordinates (y grows downwards).
    frisket* outer = square(0, 0, 100, 100);
    EXPECT_EQ(frisket_orientation(outer), 0);
    // Reversal keeps the closed polygon's start in place: (0,0), (100,0), (100,100), (0,100),
    // (0,0) becomes (0,0), (0,100) and so on, which is why the second point is checked for x 0 and
    // y 100.
    reverse_frisket_points(outer);
    EXPECT_EQ(frisket_orientation(outer), 1);
    const std::vector<frisket_point> p = polygon_of(outer);
    EXPECT_EQ(p.front().x, p.back().x);
    EXPECT_EQ(p.front().y, p.back().y);
    EXPECT_EQ(p[1].x, 0);
    EXPECT_EQ(p[1].y, px(100));

    frisket* hole = square(20, 20, 80, 80);
    frisket* inner = square(40, 40, 60, 60);
    add_child(hole, inner);
    add_child(outer, hole);
    // Before this call outer has orientation 1 and both nested squares have 0. Asking for 0 at the
    // top makes the wanted values 0, 1, 0 by depth, so outer and hole must be reversed while inner
    // must stay as it is.
    set_frisket_winding(outer, 0);
    EXPECT_EQ(frisket_orientation(outer), 0);
    EXPECT_EQ(frisket_orientation(hole), 1);
    EXPECT_EQ(frisket_orientation(inner), 0);

    frisket* none = new_frisket();
    // Without points there is no direction to measure, and the answer is 1 rather than an error.
    EXPECT_EQ(frisket_orientation(none), 1);
    free_frisket(none);
    free_frisket(outer);
}

TEST(FrisketPinning, ReachesEveryDescendant) {
    frisket* outer = square(0, 0, 100, 100);
    frisket* hole = square(20, 20, 80, 80);
    add_child(outer, hole);
    // Marking answers true because the root was clear. That answer is what unmark_frisket_tree
    // takes as its second argument, here passed as 1.
    EXPECT_TRUE(mark_frisket_tree(outer));
    EXPECT_TRUE(hole->flags & frisket_points_pinned);
    frisket* copy = copy_frisket(outer);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->flags & frisket_points_pinned);
    unmark_frisket_tree(outer, 1);
    EXPECT_FALSE(hole->flags & frisket_points_pinned);
    free_frisket(copy);
    free_frisket(outer);
}

// The in-use bracket nests: only the mark that set the bit clears it.
TEST(FrisketPinning, OnlyTheBracketThatSetTheMarkClearsIt) {
    // The answer depends on the root's mark alone. In the last row the root is clear, so the
    // bracket counts as the one that set the marks, and its unmark clears the child's earlier mark
    // too. In the middle row the root is already marked, the answer is false, and the unmark
    // changes nothing.
    struct Case {
        const char* what;
        bool outer_marked, child_marked; // before the bracket
        bool answer;                     // of mark_frisket_tree
        bool outer_after, child_after;   // after the bracket's unmark
    } const cases[] = {
        {"a clear tree is marked and cleared again", false, false, true, false, false},
        {"an inner bracket leaves the outer one's mark", true, true, false, true, true},
        {"a marked child under a clear frisket: both set, both cleared", false, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frisket* outer = square(0, 0, 100, 100);
        frisket* hole = square(20, 20, 80, 80);
        add_child(outer, hole);
        if (c.outer_marked) outer->flags |= frisket_points_pinned;
        if (c.child_marked) hole->flags |= frisket_points_pinned;
        const bool changed = mark_frisket_tree(outer);
        EXPECT_EQ(changed, c.answer);
        EXPECT_TRUE(outer->flags & frisket_points_pinned);
        EXPECT_TRUE(hole->flags & frisket_points_pinned);
        unmark_frisket_tree(outer, changed);
        // The masked bit is turned into a bool first, because comparing the raw flag value with
        // true would fail for any bit other than 1.
        EXPECT_EQ((outer->flags & frisket_points_pinned) != 0, c.outer_after);
        EXPECT_EQ((hole->flags & frisket_points_pinned) != 0, c.child_after);
        free_frisket(outer);
    }
    frisket* marked = square(0, 0, 10, 10);
    ASSERT_TRUE(mark_frisket_tree(marked));
    unmark_frisket_tree(marked, 0);
    EXPECT_TRUE(marked->flags & frisket_points_pinned) << "changed 0 leaves every mark";
    free_frisket(marked);
}

TEST(FrisketCopy, CopiesBlocksChildrenAndFields) {
    frisket* source = path_test::square_path(0, 0, 10, 10);
    // Flattening fills the polygon from the curve, so the source holds both blocks and the copy
    // has to duplicate each of them.
    flatten_path(source);
    source->flags |= frisket_selected | frisket_points_pinned;
    source->feather_radius = 0x28000;
    source->opacity = 0x8000;
    // Names are Pascal strings: the length byte 3 comes first, then the characters without a
    // terminator.
    source->name[0] = 3;
    std::memcpy(source->name + 1, "abc", 3);
    add_child(source, square(2, 2, 4, 4));
    compute_frisket_bounds(source);
    frisket* copy = copy_frisket(source);
    ASSERT_NE(copy, nullptr);
    // Different handles show that the copy has blocks of its own, which the two separate frees at
    // the end rely on.
    EXPECT_NE(copy->points, source->points);
    EXPECT_NE(copy->cpoints, source->cpoints);
    EXPECT_EQ(copy->flags, source->flags & ~frisket_points_pinned);
    EXPECT_EQ(polygon_of(copy).size(), polygon_of(source).size());
    EXPECT_EQ(path_test::segments_of(copy).size(), 4u);
    EXPECT_EQ(copy->feather_radius, 0x28000);
    EXPECT_EQ(copy->opacity, 0x8000);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(copy->name + 1), copy->name[0]), "abc");
    EXPECT_EQ(list_count(&copy->holes), 1u);
    EXPECT_EQ(bounds_of(copy), bounds_of(source));
    free_frisket(copy);
    free_frisket(source);
}

struct FailCase {
    const char* name;
    int32_t fail_at; // the allocation refused, counted from the copy's first
    bool copied;
};

TEST(FrisketCopy, RefusedAllocations) {
    // Allocations of one copy: the record, the polygon (retried once), the curve points (retried once).
    const FailCase cases[] = {
        {"the record", 1, false},
        {"the polygon, then its retry succeeds", 2, true},
        {"the curve points, then their retry succeeds", 3, true},
    };
    for (const FailCase& c : cases) {
        frisket* source = path_test::square_path(0, 0, 10, 10);
        flatten_path(source);
        const std::vector<frisket_point> before = polygon_of(source);
        // The countdown is set only after the source is built, so number 1 is the copy's own first
        // allocation. With 3, the record and the polygon succeed, the curve points are refused,
        // and their retry is the fourth. It is switched off again before anything else runs.
        set_memory_fail_countdown(c.fail_at);
        frisket* copy = copy_frisket(source);
        set_memory_fail_countdown(0);
        EXPECT_EQ(copy != nullptr, c.copied) << c.name;
        EXPECT_EQ(polygon_of(source).size(), before.size()) << c.name;
        free_frisket(copy);
        free_frisket(source);
    }
}

TEST(FrisketCopy, AFailedListCopyLeavesTheDestinationEmpty) {
    frisket_list source, destination;
    for (int i = 0; i < 4; ++i)
        source.add(square(i, 0, i + 1, 1));
    // Two allocations a rectangle copy: the third copy's record is the fifth.
    set_memory_fail_countdown(5);
    // The first copy uses allocations 1 and 2, the second 3 and 4, and the third is refused its
    // record. The two finished copies must then be taken out again, so the destination holds 0 and
    // not 2.
    EXPECT_FALSE(copy_frisket_list(&destination.head, &source.head));
    set_memory_fail_countdown(0);
    EXPECT_EQ(destination.size(), 0u);
    EXPECT_EQ(source.size(), 4u);
    EXPECT_TRUE(copy_frisket_list(&destination.head, &source.head));
    EXPECT_EQ(destination.size(), 4u);
}

TEST(FrisketCopy, SelectedFrisketsOnly) {
    frisket_list source, destination;
    source.add(square(0, 0, 1, 1));
    source.add(square(0, 0, 1, 1, frisket_selected));
    source.add(group_of({square(0, 0, 1, 1), square(0, 0, 1, 1, frisket_selected)}));
    source.add(group_of({square(0, 0, 1, 1)}));
    // Two of the four entries qualify: the selected square, and the group with a selected member
    // although the group itself is not selected. The group whose only member is unselected is left
    // out.
    ASSERT_TRUE(copy_selected_friskets(&destination.head, &source.head));
    EXPECT_EQ(destination.size(), 2u);
}

TEST(FrisketNames, EachNameTakesTheNextCounterValue) {
    const int16_t file =
        open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr", fsRdPerm);
    ASSERT_NE(file, -1);
    // The counter is shared by the whole process, so its value is put back afterwards. Starting
    // from 7, each call uses the current value and then advances it, which leaves 9 after two
    // names.
    const int16_t saved = frisket_name_counter;
    frisket_name_counter = 7;
    frisket* a = new_frisket();
    frisket* b = new_frisket();
    name_new_frisket(a);
    name_new_frisket(b);
    const std::string na(reinterpret_cast<char*>(a->name + 1), a->name[0]);
    const std::string nb(reinterpret_cast<char*>(b->name + 1), b->name[0]);
    EXPECT_EQ(na, "Path 7");
    EXPECT_EQ(nb, "Path 8");
    EXPECT_EQ(frisket_name_counter, 9);
    frisket_name_counter = saved;
    free_frisket(a);
    free_frisket(b);
    close_resource_file(file);
}

} // namespace frisket_record_test
