// Friskets edited point by point (every point of a tree, moved, mapped through a matrix or between two
// origins), the pending test, the working frisket, and the canvas selection rebuilt from its friskets.
#include <gtest/gtest.h>

#include <vector>

#include "Base/current_document.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture_lifecycle.h"
#include "Selections/canvas_selection.h"
#include "Selections/frisket.h"
#include "Selections/frisket_editing.h"
#include "Selections/path_feather.h"
#include "support/engine_test_setup.h"
#include "support/path_test_paths.h"
#include "support/saved_globals.h"

namespace frisket_editing_test {

using path_test::px;

// Edges are given in pixels and converted to fixed point. The flags argument replaces whatever
// flags the new path had, rather than adding to them.
frisket* square(double l, double t, double r, double b, uint16_t flags = 0) {
    frisket* f = path_test::polygon_path({{px(l), px(t)}, {px(r), px(t)}, {px(r), px(b)}, {px(l), px(b)}});
    f->flags = flags;
    return f;
}

// Frees its friskets at the end of the scope. add hands the pointer back so that a test can watch
// a frisket the list now owns.
struct frisket_list {
    list_node head;
    frisket_list() { list_init(&head); }
    ~frisket_list() { free_frisket_list(&head); }
    frisket* add(frisket* f) {
        list_insert_after(head.prev, as_node(f));
        return f;
    }
};

// The walker takes a plain function and a context pointer, so the lambda captures nothing and the
// vector travels through the context. Values come out as x, y, x, y; the callback gets pointers to
// the coordinates but here only reads them.
std::vector<Fixed> all_points(frisket* f) {
    std::vector<Fixed> out;
    for_each_frisket_point(
        f, [](Fixed* x, Fixed* y, void* context) {
            auto* v = static_cast<std::vector<Fixed>*>(context);
            v->push_back(*x);
            v->push_back(*y);
        },
        &out);
    return out;
}

TEST(FrisketPoints, EveryPointOfTheTreeCurvePointsIncluded) {
    frisket* outer = path_test::square_path(0, 0, 10, 10);
    // Flattening supplies the polygon entries that are counted below next to the curve points.
    flatten_path(outer);
    path_test::add_child(outer, square(2, 2, 4, 4));
    // Five polygon entries and four curve points of three points each, then the hole's five entries.
    EXPECT_EQ(all_points(outer).size(), size_t(2 * (5 + 4 * 3 + 5)));
    translate_frisket(outer, px(1), px(-2));
    // The outer path is visited before its hole, so the front values are its first corner, (0, 0)
    // moved to (1, -2), and the last value belongs to the hole.
    const std::vector<Fixed> moved = all_points(outer);
    EXPECT_EQ(moved[0], px(1));
    EXPECT_EQ(moved[1], px(-2));
    EXPECT_EQ(moved.back(), px(0)) << "the hole's closing y, 2 - 2";
    free_frisket(outer);
}

// The group itself is not selected, yet its selected member moves from 20..30 to 25..35. The
// group's expected bounds are exactly that, without the unselected member at 50..60.
TEST(FrisketPoints, OnlySelectedFrisketsMoveAndGroupsTakeTheirBounds) {
    frisket_list list;
    frisket* still = list.add(square(0, 0, 10, 10));
    frisket* group = list.add(new_frisket());
    group->group = 1;
    frisket* member = square(20, 20, 30, 30, frisket_selected);
    path_test::add_child(group, member);
    path_test::add_child(group, square(50, 50, 60, 60));
    translate_selected_friskets(&list.head, px(5), px(5));
    EXPECT_EQ(still->bounds[0], 0);
    EXPECT_EQ(member->bounds[0], px(25));
    EXPECT_EQ((std::vector<Fixed>{group->bounds[0], group->bounds[1], group->bounds[2], group->bounds[3]}),
              (std::vector<Fixed>{px(25), px(25), px(35), px(35)}));
}

// A point has the origin subtracted, goes through the matrix row by row, then has the target
// added. For the quarter turn, (10, 20) less (10, 10) is (0, 10), the matrix makes it (-10, 0),
// and adding (10, 10) gives (0, 10).
TEST(FrisketPoints, MatricesAndScales) {
    struct row {
        const char* what;
        Fixed ox, oy;
        frisket_matrix m;
        Fixed tx, ty;
        double x, y; // where (10, 20) goes
    };
    const row rows[] = {
        {"identity", 0, 0, {0x10000, 0, 0, 0x10000}, 0, 0, 10, 20},
        {"a quarter turn about (10, 10)", px(10), px(10), {0, -0x10000, 0x10000, 0}, px(10), px(10), 0, 10},
        {"doubled about the origin, then moved", 0, 0, {0x20000, 0, 0, 0x20000}, px(1), px(2), 21, 42},
    };
    for (const row& r : rows) {
        frisket_list list;
        frisket* f = list.add(path_test::polygon_path({{px(10), px(20)}, {px(30), px(20)}, {px(30), px(40)}}));
        transform_frisket_list(&list.head, r.ox, r.oy, r.m, r.tx, r.ty);
        const std::vector<frisket_point> p = path_test::polygon_of(f);
        EXPECT_EQ(p[0].x, px(r.x)) << r.what;
        EXPECT_EQ(p[0].y, px(r.y)) << r.what;
    }
    frisket_list list;
    frisket* f = list.add(square(10, 10, 20, 20));
    // Each axis has its own scale, 3 across and 0.5 down. The x edges 10 and 20 become 100 and
    // 130, the y edges 0 and 5.
    map_frisket_list(&list.head, px(10), px(10), 0x30000, 0x8000, px(100), px(0));
    EXPECT_EQ((std::vector<Fixed>{f->bounds[0], f->bounds[1], f->bounds[2], f->bounds[3]}),
              (std::vector<Fixed>{px(100), 0, px(130), px(5)}));
}

// The group is given no pending bit of its own and still passes, since its member decides.
// Clearing that one member makes the whole list fail.
TEST(FrisketPoints, PendingOutlines) {
    frisket_list list;
    EXPECT_TRUE(all_friskets_pending(&list.head)) << "an empty list";
    list.add(square(0, 0, 1, 1, frisket_outline_pending));
    frisket* group = list.add(new_frisket());
    group->group = 1;
    frisket* member = square(0, 0, 1, 1, frisket_outline_pending);
    path_test::add_child(group, member);
    EXPECT_TRUE(all_friskets_pending(&list.head));
    member->flags = 0;
    EXPECT_FALSE(all_friskets_pending(&list.head));
}

TEST(WorkingFrisket, ResetEmptiesItAndNamesIt) {
    ASSERT_TRUE(create_working_frisket());
    frisket* w = working_frisket;
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(create_working_frisket()) << "made once";
    EXPECT_EQ(working_frisket, w);
    // The point block is allocated ahead of use, large enough for many points while point_count is
    // still 0.
    EXPECT_GE(get_handle_size(w->points), 10000);
    // Flags, count and hole list are all dirtied first, so that the reset has something to clear.
    w->flags = frisket_selected;
    w->point_count = 12;
    path_test::add_child(w, square(0, 0, 1, 1));
    const int16_t counter = frisket_name_counter;
    reset_working_frisket();
    EXPECT_EQ(w->flags, 0);
    EXPECT_EQ(w->point_count, 0);
    EXPECT_TRUE(list_is_empty(&w->holes));
    EXPECT_EQ(frisket_name_counter, counter + 1);
    EXPECT_NE(w->points, nullptr) << "the point block stays for the next outline";
}

// The tile library is started once for the suite, while each test gets a fresh canvas, 20 high and
// 30 wide, installed as the current one.
class FrisketSelection : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("frisketselection")); }
    void SetUp() override {
        c = new_canvas(20, 30, nullptr, 0x00ffffff, false);
        ASSERT_NE(c, nullptr);
        current_canvas = c;
    }
    void TearDown() override {
        // The friskets go before the canvas that holds their list head. The globals are put back
        // last, so current_canvas doesn't go on pointing at the disposed canvas.
        free_frisket_list(&c->friskets);
        dispose_layer(c);
        kept.put_back();
    }
    // Takes the row first, then the column. The mask is the pixel's top byte, where 0 means
    // selected and 0xff not selected.
    uint32_t mask_at(int y, int x) const {
        uint32_t p = 0;
        slot_database(c->image_plane)->pb_get(short(y), short(x), 1, &p);
        return p >> 24;
    }
    canvas* c = nullptr;
    // Constructed with the fixture, before SetUp changes current_canvas, so it holds the values
    // from before the test.
    saved_globals kept{current_canvas, current_path_feather};
};

TEST_F(FrisketSelection, TheMaskIsRebuiltFromTheSelectedFriskets) {
    // An old mask from friskets over the left part.
    frisket* old = square(0, 0, 5, 5, frisket_selected);
    list_insert_after(c->friskets.prev, as_node(old));
    ASSERT_EQ(mask_at(15, 25), 0u) << "a new picture's mask bytes are all 0";
    apply_friskets_to_selection(c);
    EXPECT_EQ(mask_at(2, 2), 0u);
    EXPECT_EQ(mask_at(15, 25), 0xffu) << "outside every frisket nothing is selected";
    // The frisket is unlinked before it is freed; otherwise the canvas list would still lead to
    // freed memory.
    list_remove(as_node(old));
    free_frisket(old);

    // Selected, so that it takes part in the mask, and marked, so that its feather becomes the
    // current one.
    frisket* now = square(10, 4, 20, 14, frisket_selected | frisket_marked);
    now->feather_radius = 0x10000;
    list_insert_after(c->friskets.prev, as_node(now));
    c->selection_is_rect = 1;
    apply_friskets_to_selection(c);
    EXPECT_EQ(mask_at(2, 2), 0xffu) << "the old area is cleared";
    // Row 9, column 15 is the middle of the square, five pixels from each edge, while the feather
    // radius is one pixel.
    EXPECT_EQ(mask_at(9, 15), 0u) << "inside, beyond the feather";
    // The feathered edge reaches a little beyond the outline.
    EXPECT_LE(c->selection_bounds.left, 10);
    EXPECT_GE(c->selection_bounds.bottom, 14);
    EXPECT_EQ(c->op_rect.left, c->selection_bounds.left) << "a rectangle selection follows the new bounds";
    EXPECT_EQ(c->selection_from_friskets, 1);
    EXPECT_EQ(c->selection_mask_present, 0);
    EXPECT_EQ(current_path_feather, 0x10000) << "the first marked frisket's feather";
}

} // namespace frisket_editing_test
