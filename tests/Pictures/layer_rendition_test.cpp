// The pixel rendition of a layer without pixels of its own: a group's layers rendered at the same canvas
// places into a picture the group keeps, an old rendition freed before a new one is made, a pixel layer
// standing for itself, and freeing marking the rendition out of date.
#include "pictures_test_support.h"

#include "Base/current_document.h"
#include "Pictures/layer_buffer_ops.h"
#include "Pictures/layer_tree.h"

using namespace pictest;

namespace {

struct LayerRendition : ::testing::Test {
    void SetUp() override {
        ensure_library();
        c = make_canvas(200, 200);
        current_canvas = c;
        group = make_group();
        // An opaque block at canvas (30..69, 40..59) inside a layer placed at (20, 30).
        child = make_layer(60, 60, 20, 30);
        paint(slot_database(child->image_plane), 60, 60, [](int x, int y) {
            return x >= 10 && x < 50 && y >= 10 && y < 30 ? colour(x, y) : 0xFF000000u;
        });
        child->bounds = Rect{40, 30, 60, 70};
        append(group, child);
        append(c, group);
        compute_group_bounds(group);
    }
    void TearDown() override {
        free_masked_copy(group);
        current_canvas = nullptr;
        dispose_layer(c);
    }
    static uint32_t colour(int x, int y) { return 0x00FFFFFFu & hash(x, y, 3); }
    canvas* c = nullptr;
    picture* group = nullptr;
    picture* child = nullptr;
};

TEST_F(LayerRendition, AGroupIsRenderedAtTheSameCanvasPlaces) {
    picture* r = render_layer_rendition(group);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(group->masked_copy, r);
    EXPECT_EQ(group->masked_copy_dirty, 0);
    EXPECT_EQ(r->kind, picture_kind_pixel);
    EXPECT_EQ(r->opacity, 0xFFFF);
    EXPECT_EQ(r->bounds.top, group->bounds.top);
    EXPECT_EQ(r->bounds.left, group->bounds.left);
    IPictureDatabase* db = slot_database(r->image_plane);
    ASSERT_NE(db, nullptr);
    for (int y = 40; y < 60; ++y)
        for (int x = 30; x < 70; ++x) {
            const uint32_t got = pixel_at(db, x - r->origin_h, y - r->origin_v);
            ASSERT_EQ(got & 0xFF000000u, 0u) << x << "," << y;
            ASSERT_LE(colour_distance(got, colour(x - 20, y - 30)), 1) << x << "," << y;
        }
    // Outside the block the rendition is clear.
    EXPECT_EQ(pixel_at(db, 25 - r->origin_h, 45 - r->origin_v) & 0xFF000000u, 0xFF000000u);
}

TEST_F(LayerRendition, ANewRenditionReplacesTheOldAndFreeingMarksItOutOfDate) {
    picture* first = render_layer_rendition(group);
    ASSERT_NE(first, nullptr);
    picture* second =
        render_layer_rendition(group); // the first is freed (the sanitizer sees a leak otherwise)
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(group->masked_copy, second);
    free_masked_copy(group);
    EXPECT_EQ(group->masked_copy, nullptr);
    EXPECT_EQ(group->masked_copy_dirty, 1);
    free_masked_copy(group); // nothing left to free
}

TEST_F(LayerRendition, APixelLayerIsItsOwnRenditionAndAnEmptyGroupHasNone) {
    EXPECT_EQ(render_layer_rendition(child), child);
    EXPECT_EQ(child->masked_copy, nullptr);
    picture* empty = make_group();
    append(c, empty);
    empty->bounds = Rect{0, 0, 0, 0};
    EXPECT_EQ(render_layer_rendition(empty), nullptr);
    EXPECT_EQ(empty->masked_copy, nullptr);
}

} // namespace
