// The Layers list order and the queries on it.
#include "pictures_test_support.h"

#include "Base/current_document.h"
#include "Pictures/layer_list_walk.h"
#include "Pictures/layer_tree.h"

using namespace pictest;

namespace {

// Bottom to top: A, G (open) {B, H (closed) {C}}, D. Rows, top first: D, G, H, B, A, then the canvas.
class LayerList : public ::testing::Test {
  protected:
    // Later appends sit higher in the list, so D, appended last to the canvas, becomes row 0 and A
    // the lowest layer row.
    void SetUp() override {
        c = make_canvas(50, 50);
        A = make_layer(10, 10, 0, 0);
        G = make_group(true);
        B = make_layer(10, 10, 5, 5);
        H = make_group(false);
        C = make_layer(10, 10, 30, 30);
        D = make_layer(10, 10, 20, 0);
        append(c, A);
        append(c, G);
        append(G, B);
        append(G, H);
        append(H, C);
        append(c, D);
        current_canvas = c;
    }
    // The global goes first, so it never points at a disposed canvas.
    void TearDown() override {
        current_canvas = nullptr;
        dispose_layer(c);
    }
    canvas* c;
    picture *A, *G, *B, *H, *C, *D;
};

// Six layers give five rows, because C sits in the closed H. For a layer that is a row,
// layer_at_row and row_of_layer are inverses.
TEST_F(LayerList, RowsAndDepths) {
    EXPECT_EQ(count_layer_rows(c), 5);
    picture* rows[] = {D, G, H, B, A};
    for (int16_t r = 0; r < 5; ++r) {
        EXPECT_EQ(layer_at_row(r), rows[r]) << r;
        EXPECT_EQ(row_of_layer(rows[r]), r);
    }
    EXPECT_EQ(layer_at_row(5), c); // the canvas row
    // The answer for a layer without a row equals the row count, which is also the canvas row's
    // index, so 5 alone does not tell the two apart.
    EXPECT_EQ(row_of_layer(C), 5); // inside a closed group: not a row
    EXPECT_EQ(B->depth, 2);
    EXPECT_EQ(D->depth, 1);
    EXPECT_EQ(count_layer_rows(nullptr), 0);
}

// The top-level query names the canvas entry that encloses a layer. D is such an entry itself and
// gets null, while its parent is the canvas.
TEST_F(LayerList, ParentsAndTopLevelEntries) {
    EXPECT_EQ(list_walk_parent(B), G);
    EXPECT_EQ(list_walk_top_level(B), G);
    EXPECT_EQ(list_walk_parent(D), c);
    EXPECT_EQ(list_walk_top_level(D), nullptr);
    EXPECT_EQ(list_walk_parent(C), nullptr); // not a row
}

TEST_F(LayerList, SelectedBoundsSeeRowsOnlyWhileInfoSeesEveryGroup) {
    C->selected = 1;
    Rect r{};
    int16_t count = 9;
    // Starts at a wrong value, to show that the count is written as 0 even when the call returns
    // false.
    picture* first = nullptr;
    EXPECT_FALSE(get_selected_layers_bounds(&r, &count, &first));
    EXPECT_EQ(count, 0);
    selected_layers_info info;
    EXPECT_TRUE(get_selected_layers_info(&info));
    EXPECT_EQ(info.total, 1);
    EXPECT_EQ(info.pixel_layers, 1);
    B->selected = 1;
    D->selected = 1;
    // C is still selected but stays out: B spans 5..15 both ways and D spans 20..30 across and
    // 0..10 down, giving 0, 5, 15, 30. C would have pushed right and bottom to 40.
    EXPECT_TRUE(get_selected_layers_bounds(&r, &count, &first));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(first, D);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.bottom, 15);
    EXPECT_EQ(r.right, 30);
}

// C lies two groups below the selected G, yet its lock counts. H is not counted in groups, as it
// is not selected itself.
TEST_F(LayerList, InfoOfASelectedGroupAndLocks) {
    G->selected = 1;
    C->flags |= layer_flag_locked;
    selected_layers_info info;
    ASSERT_TRUE(get_selected_layers_info(&info));
    EXPECT_EQ(info.groups, 1);
    EXPECT_TRUE(info.has_pixels);
    EXPECT_TRUE(info.all_groups_pixels_only);
    EXPECT_FALSE(info.all_groups_shapes_only);
    EXPECT_FALSE(info.none_locked);
    EXPECT_EQ(info.open_group, G);
    EXPECT_FALSE(all_layers_droppable());
    C->flags = 0;
    EXPECT_TRUE(all_layers_droppable());
}

TEST_F(LayerList, LowestSelectedRow) {
    D->selected = 1;
    EXPECT_EQ(lowest_selected_layer(c, A), A); // one pixel layer alone: the fallback
    B->selected = 1;
    // B is row 3 and D row 0, so with two layers selected the lower row wins over the fallback.
    EXPECT_EQ(lowest_selected_layer(c, A), B);
}

TEST_F(LayerList, FindLayerOfKind) {
    EXPECT_EQ(find_layer_of_kind(c, picture_kind_pixel, nullptr), D);
    // G and H are both in the list, but a search for the group kind does not report them.
    EXPECT_EQ(find_layer_of_kind(c, picture_kind_group, nullptr), nullptr);
    EXPECT_EQ(find_layer_of_kind(c, picture_kind_text, nullptr), nullptr);
    B->kind = picture_kind_water_color;
    EXPECT_EQ(find_layer_of_kind(c, picture_kind_water_color, nullptr), B);
}

TEST_F(LayerList, WalkAllLayersEntersClosedGroupsAndStops) {
    // Static because the callback captures nothing; it must be cleared before each walk.
    static std::vector<picture*> seen;
    seen.clear();
    reset_all_layers_walk();
    walk_all_layers(
        c,
        [](picture*, picture* l, int16_t, int16_t) -> int16_t {
            seen.push_back(l);
            return 1;
        },
        1);
    std::vector<picture*> want = {D, G, H, C, B, A};
    EXPECT_EQ(seen, want);
    seen.clear();
    reset_all_layers_walk();
    walk_all_layers(
        c,
        [](picture*, picture* l, int16_t, int16_t) -> int16_t {
            seen.push_back(l);
            // Returning 0 at the closed H ends the whole walk, not just the descent into H: B and
            // A are missing from the result too.
            return l->kind == picture_kind_group && !l->group_open ? 0 : 1;
        },
        1);
    want = {D, G, H};
    EXPECT_EQ(seen, want);
}

} // namespace
