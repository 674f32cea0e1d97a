// The mosaic's tile store: records made and freed through the program's table, styles found or added,
// tiles found under a point, the mosaic scaled with the image, and a released canvas freeing its tiles.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Base/current_document.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "support/engine_test_setup.h"
#include "support/mosaic_tiles.h"

using namespace mosaictest;

namespace {

using mosaictest::kOne;

// A canvas made current, with the store ready; disposed at the end.
class MosaicStore : public ::testing::Test {
  protected:
    canvas* c = nullptr;
    void SetUp() override {
        static bool library = false;
        if (!library) {
            ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("mosaicstore"));
            library = true;
        }
        ASSERT_NO_FATAL_FAILURE(ensure_store());
        c = new_canvas(100, 200, nullptr, 0x00ffffff, false);
        ASSERT_NE(c, nullptr);
        current_canvas = c;
    }
    void TearDown() override {
        current_canvas = nullptr;
        if (c != nullptr) dispose_layer(c);
    }
    list_node* tiles() { return mosaic_tile_list(c); }
    int16_t add_style(const tile_style_values& v) {
        return find_or_add_tile_style(c, nullptr, v.width, v.length, v.pressure, v.grout, v.random_cut,
                                      v.random_width, v.random_length, v.random_grout);
    }
};

// Puts the program's table aside for the length of a scope, as when it could not be made at start-up.
struct without_table {
    vlr_table* held = mosaic_records;
    without_table() { mosaic_records = nullptr; }
    ~without_table() { mosaic_records = held; }
    without_table(const without_table&) = delete;
    without_table& operator=(const without_table&) = delete;
};

TEST_F(MosaicStore, RecordsAreMadeZeroedAndGiveTheirBytesBackWhenFreed) {
    const int64_t before = free_bytes(mosaic_records);
    mosaic_tile* t = new_mosaic_tile();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->next, nullptr);
    EXPECT_EQ(t->visible, nullptr);
    EXPECT_EQ(t->colour, 0u);
    EXPECT_EQ(t->style, 0);
    EXPECT_EQ(t->flags, 0);
    t->visible = new_tile_polygon(5);
    t->reserved = new_tile_polygon(7);
    ASSERT_TRUE(t->visible && t->reserved);
    EXPECT_EQ(t->visible->count, 5);
    EXPECT_EQ(tile_polygon_points(t->reserved)[7].h, 0);
    EXPECT_LT(free_bytes(mosaic_records), before);
    free_mosaic_tile(t);
    EXPECT_EQ(free_bytes(mosaic_records), before);
}

// The stored size of a polygon, 8n + 36 bytes, must fit a signed 16-bit value.
TEST_F(MosaicStore, PolygonCornerCountsAreLimited) {
    struct row {
        int16_t n;
        bool made;
    };
    for (const row& r : {row{0, true}, row{3, true}, row{4091, true}, row{4092, false}, row{-1, false}}) {
        tile_polygon* p = new_tile_polygon(r.n);
        EXPECT_EQ(p != nullptr, r.made) << r.n;
        if (p == nullptr) continue;
        EXPECT_EQ(p->count, r.n);
        EXPECT_EQ(tile_polygon_points(p)[r.n].v, 0);
        free_tile_polygon(p);
    }
}

TEST_F(MosaicStore, StylesAreFoundByTheirEightValuesOrAddedWithTheNextId) {
    EXPECT_EQ(count_mosaic_tiles(c), 0);
    // A style list never made is made on first use.
    c->mosaic_lists[1] = list_node{nullptr, nullptr};
    EXPECT_EQ(add_style(mosaic_tile_defaults), 1);
    EXPECT_EQ(add_style(mosaic_tile_defaults), 1);
    tile_style_values other = mosaic_tile_defaults;
    other.random_grout += 1; // the last value alone differs
    EXPECT_EQ(add_style(other), 2);
    EXPECT_EQ(find_tile_style(2)->values.random_grout, other.random_grout);
    EXPECT_EQ(find_tile_style(3), nullptr);

    // Ids as a document may hold them (1, 2 and 5): a new style takes the largest plus 1.
    tile_style* five = new_tile_style_record();
    ASSERT_NE(five, nullptr);
    five->id = 5;
    five->values = tile_style_values{kOne, kOne, kOne, kOne, 0, 0, 0, 0};
    list_insert_after(mosaic_style_list(c)->prev, as_node(five));
    other.width = 3 * kOne;
    EXPECT_EQ(add_style(other), 6);
    EXPECT_EQ(list_count(mosaic_style_list(c)), 4u);
    EXPECT_EQ(reinterpret_cast<tile_style*>(mosaic_style_list(c)->prev)->id, 6);
    EXPECT_EQ(add_style(five->values), 5);
}

TEST_F(MosaicStore, WithoutTheTableEveryRequestFailsCleanly) {
    without_table none;
    EXPECT_EQ(new_mosaic_tile(), nullptr);
    EXPECT_EQ(new_tile_polygon(4), nullptr);
    EXPECT_EQ(new_tile_style_record(), nullptr);
    EXPECT_EQ(add_style(mosaic_tile_defaults), -1);
    EXPECT_TRUE(list_is_empty(mosaic_style_list(c)));
    free_mosaic_tile(nullptr);
}

TEST_F(MosaicStore, PointInBoundsIncludesEveryEdge) {
    const LongRect b{10 * kOne, 20 * kOne, 30 * kOne, 40 * kOne};
    struct row {
        LongPoint p;
        bool in;
    };
    for (const row& r : {row{{10 * kOne, 20 * kOne}, true}, row{{30 * kOne, 40 * kOne}, true},
                         row{{20 * kOne, 30 * kOne}, true}, row{{10 * kOne - 1, 30 * kOne}, false},
                         row{{20 * kOne, 40 * kOne + 1}, false}}) {
        EXPECT_EQ(point_in_bounds(r.p, &b), r.in) << r.p.h << "," << r.p.v;
    }
}

TEST_F(MosaicStore, PointsInsideOutlinesFollowTheEvenOddRule) {
    // A U shape open at the top: the notch between its arms is outside.
    tile_polygon* u = polygon({{0, 0}, {3, 0}, {3, 10}, {7, 10}, {7, 0}, {10, 0}, {10, 12}, {0, 12}});
    // A five-pointed star drawn in one stroke: its centre is crossed twice, so outside.
    tile_polygon* star = polygon({{50, 0}, {61, 35}, {20, 13}, {80, 13}, {39, 35}});
    ASSERT_TRUE(u && star);
    struct row {
        const tile_polygon* p;
        int x, y;
        bool in;
    };
    const row rows[] = {
        {u, 1, 5, true},     {u, 5, 5, false},     {u, 9, 5, true},       {u, 5, 11, true},
        {u, -1, 5, false},   {u, 11, 5, false},    {u, 5, 13, false},     {star, 50, 20, false},
        {star, 50, 5, true}, {star, 25, 14, true}, {star, 50, 40, false},
    };
    for (const row& r : rows) {
        EXPECT_EQ(point_in_polygon(LongPoint{r.x * kOne, r.y * kOne}, r.p), r.in) << r.x << "," << r.y;
    }
    free_tile_polygon(u);
    free_tile_polygon(star);
}

// A triangle fills half its bounds: a point on the bounds' edge still has to be in the outline, and
// where two tiles overlap the one laid first is found.
TEST_F(MosaicStore, TheTileUnderAPointIsTheFirstLaidWhoseOutlineHoldsIt) {
    mosaic_tile* triangle = new_mosaic_tile();
    ASSERT_NE(triangle, nullptr);
    triangle->visible = polygon({{10, 10}, {30, 10}, {10, 30}});
    append(tiles(), triangle);
    mosaic_tile* under = square_tile(20, 20, 20, 0x123456);
    mosaic_tile* over = square_tile(25, 25, 20, 0x654321);
    ASSERT_TRUE(triangle->visible && under && over);
    append(tiles(), under);
    append(tiles(), over);
    EXPECT_EQ(count_mosaic_tiles(c), 3);
    struct row {
        int x, y;
        mosaic_tile* found;
    };
    const row rows[] = {
        {12, 12, triangle}, // inside
        {28, 11, triangle}, // just under the bounds' top edge, inside the outline
        {29, 10, nullptr},  // on the outline's top edge, which counts as outside
        {10, 29, triangle}, // on the bounds' left edge, inside the outline
        {29, 29, under},    // inside the triangle's bounds but outside its outline
        {30, 30, under},    // the bounds' corner; the overlap of two tiles
        {42, 42, over},     {50, 50, nullptr},
    };
    for (const row& r : rows) {
        EXPECT_EQ(find_tile_at_point(LongPoint{r.x * kOne, r.y * kOne}), r.found) << r.x << "," << r.y;
    }
    // Only the current document is searched.
    current_canvas = nullptr;
    EXPECT_EQ(find_tile_at_point(LongPoint{12 * kOne, 12 * kOne}), nullptr);
}

TEST_F(MosaicStore, ScalingToTwiceTheWidthDoublesEveryXAndTheStylesSizes) {
    ASSERT_EQ(add_style(mosaic_tile_defaults), 1);
    mosaic_tile* t = square_tile(10, 20, 5, 0);
    ASSERT_NE(t, nullptr);
    append(tiles(), t);
    std::vector<LongPoint> before(tile_polygon_points(t->visible), tile_polygon_points(t->visible) + 5);
    const LongRect reserved = t->reserved->bounds;

    scale_mosaic(c, 100, 200, 100, 400);

    const LongPoint* after = tile_polygon_points(t->visible);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(after[i].h, 2 * before[static_cast<size_t>(i)].h) << i;
        EXPECT_EQ(after[i].v, before[static_cast<size_t>(i)].v) << i;
    }
    EXPECT_EQ(t->visible->bounds.left, 20 * kOne);
    EXPECT_EQ(t->visible->bounds.right, 30 * kOne);
    EXPECT_EQ(t->visible->bounds.top, 20 * kOne);
    EXPECT_EQ(t->reserved->bounds.right, 2 * reserved.right);
    EXPECT_EQ(t->reserved->bounds.bottom, reserved.bottom);
    const tile_style_values& v = find_tile_style(1)->values;
    const tile_style_values& d = mosaic_tile_defaults;
    EXPECT_EQ(v.width, 2 * d.width);
    EXPECT_EQ(v.length, 2 * d.length);
    EXPECT_EQ(v.grout, 2 * d.grout);
    EXPECT_EQ(v.pressure, d.pressure);
    EXPECT_EQ(v.random_cut, d.random_cut);
    EXPECT_EQ(v.random_width, d.random_width);
    EXPECT_EQ(v.random_length, d.random_length);
    EXPECT_EQ(v.random_grout, d.random_grout);
}

// The canvas owns the tiles and styles in its lists: releasing it gives every record back.
TEST_F(MosaicStore, AReleasedCanvasFreesItsTilesAndStyles) {
    const int64_t before = free_bytes(mosaic_records);
    for (int i = 0; i < 50; ++i) {
        mosaic_tile* t = square_tile(i, i, 3, static_cast<uint32_t>(i));
        ASSERT_NE(t, nullptr);
        append(tiles(), t);
        tile_style_values v = mosaic_tile_defaults;
        v.width = i * kOne;
        t->style = add_style(v);
    }
    EXPECT_LT(free_bytes(mosaic_records), before);
    dispose_layer(c);
    c = nullptr;
    EXPECT_EQ(free_bytes(mosaic_records), before);
}

} // namespace
