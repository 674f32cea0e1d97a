// Tile-aligned layer pictures: creation with margins, content bounds, re-fitting to the canvas and
// rectangle fills.
#include "pictures_test_support.h"

#include "Base/current_document.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/layer_tree.h"
#include "Pictures/plane_access.h"

using namespace pictest;

namespace {

// Works on layer pictures whose pixel storage may be larger than what they show, made of 240-pixel
// tiles with a margin of at least 50 around the canvas. The tests create such pictures, find the
// content inside them, let them grow or shrink by whole tiles and fill rectangles. A layer's
// origin says where its storage starts on the canvas, so a content pixel sits at origin plus
// storage position, and that sum must survive a re-fit. The re-fit tests need a current canvas,
// which their fixture sets and clears.
constexpr uint32_t kEmpty = 0xff000000u;

// Rectangles are given as top, left, bottom, right. The owner's 100 pixels with 50 on either side
// make 200, rounded up to one tile of 240. Content at left 30 and top 20 then lies at 80 and 70 in
// the storage.
TEST(LayerPictures, CreatedWithWholeTilesAndAMargin) {
    ensure_library();
    picture owner{};
    owner.bounds = Rect{0, 0, 100, 100};
    picture* p = create_layer_picture(&owner, Rect{20, 30, 30, 40}, kEmpty);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->tile_aligned, 1);
    EXPECT_EQ(p->height, 240);
    EXPECT_EQ(p->width, 240);
    EXPECT_EQ(p->content_h, 80);
    EXPECT_EQ(p->content_v, 70);
    dispose_layer(p);
    // Without an owner there is no canvas to cover, so the picture gets just the 10 by 12 asked
    // for, with no margin and no tiles.
    picture* plain = create_layer_picture(nullptr, Rect{0, 0, 10, 12}, kEmpty);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->height, 10);
    EXPECT_EQ(plain->width, 12);
    EXPECT_EQ(plain->tile_aligned, 0);
    dispose_layer(plain);
}

TEST(LayerPictures, TrimFindsTheContentRectangle) {
    picture* p = make_layer(300, 300, 0, 0);
    put_plane_pixel(p, plane_image, 250, 17, 0x00123456u);
    put_plane_pixel(p, plane_image, 3, 260, 0x80123456u);
    Rect r{0, 0, 300, 300};
    // Bottom and right are one past the last content pixel: the pixels at (250, 17) and (3, 260)
    // give right 251 and bottom 261. Any top byte other than ff makes these pixels content, half
    // covered or fully.
    EXPECT_TRUE(trim_to_content(p->image_plane, &r, 0xff000000u));
    EXPECT_EQ(r.top, 17);
    EXPECT_EQ(r.left, 3);
    EXPECT_EQ(r.bottom, 261);
    EXPECT_EQ(r.right, 251);
    Rect empty_area{0, 0, 10, 10};
    // Neither pixel lies in this corner, so the call gives false and the rectangle stays as it was
    // passed in.
    EXPECT_FALSE(trim_to_content(p->image_plane, &empty_area, 0xff000000u));
    EXPECT_EQ(empty_area.bottom, 10);
    dispose_layer(p);
}

// A canvas of 480 x 480 and a tile-aligned layer of 3 x 3 tiles placed by its origin.
class Realign : public ::testing::Test {
  protected:
    void SetUp() override {
        c = make_canvas(480, 480);
        current_canvas = c;
        layer = make_layer(720, 720, 0, 0);
        layer->tile_aligned = 1;
    }
    // The layer is never appended to the canvas, so it has to be disposed by itself.
    void TearDown() override {
        current_canvas = nullptr;
        dispose_layer(layer);
        dispose_layer(c);
    }
    // Position 300, 300 lies in the middle tile, which spans 240 to 479 both ways, so the outer
    // tiles start out free. The bounds are the same spot in canvas coordinates: origin plus 300,
    // ten pixels square.
    void place(int16_t origin_h, int16_t origin_v) {
        layer->origin_h = origin_h;
        layer->origin_v = origin_v;
        layer->bounds = Rect{static_cast<int16_t>(origin_v + 300), static_cast<int16_t>(origin_h + 300),
                             static_cast<int16_t>(origin_v + 310), static_cast<int16_t>(origin_h + 310)};
        put_plane_pixel(layer, plane_image, 300, 300, 0x00FFFFFFu); // content in the middle tile
    }
    canvas* c;
    picture* layer;
};

TEST_F(Realign, MarginsOnEverySide) {
    struct row {
        int16_t origin_h, origin_v;
        int16_t want_origin_h, want_origin_v, want_height, want_width;
    } rows[] = {
        {-100, -50, -100, -50, 720, 720},  // exactly 50 above: nothing to add
        {-100, -49, -100, -289, 960, 720}, // 49 above: one tile row added, the margin becomes 289
        {-50, -100, -50, -100, 720, 720},  // 50 at the left: nothing
        {-49, -100, -289, -100, 720, 960}, // 49 at the left: one column added
    };
    for (const auto& r : rows) {
        // A re-fit may change the layer's size and origin, so each row starts with a new 3 by 3
        // tile layer.
        dispose_layer(layer);
        layer = make_layer(720, 720, 0, 0);
        layer->tile_aligned = 1;
        place(r.origin_h, r.origin_v);
        // A new row or column at the top or left moves the origin back by 240, from -49 to -289,
        // and the old pixels move 240 further into the storage. The pixel at 300 is then at 540,
        // still at 251 on the canvas.
        realign_layer_to_canvas(layer);
        EXPECT_EQ(layer->origin_h, r.want_origin_h) << r.origin_h << "," << r.origin_v;
        EXPECT_EQ(layer->origin_v, r.want_origin_v) << r.origin_h << "," << r.origin_v;
        EXPECT_EQ(layer->height, r.want_height);
        EXPECT_EQ(layer->width, r.want_width);
        // The content stays where it was on the canvas.
        EXPECT_EQ(get_picture_pixel_wrapped(layer, static_cast<int16_t>(r.origin_h + 300 - layer->origin_h),
                                            static_cast<int16_t>(r.origin_v + 300 - layer->origin_v)),
                  0x00FFFFFFu);
    }
}

TEST_F(Realign, FreeColumnsBeyondTheMarginGoAndContentStays) {
    // Four tile columns reaching 290 past the right edge: -190 + 960 - 480 = 290.
    for (bool content_in_last_column : {false, true}) {
        dispose_layer(layer);
        layer = make_layer(720, 960, 0, 0);
        layer->tile_aligned = 1;
        place(-190, -100);
        // The last column spans 720 to 959, so this one pixel at 900 is enough to keep it.
        if (content_in_last_column) put_plane_pixel(layer, plane_image, 900, 300, 0x00FFFFFFu);
        realign_layer_to_canvas(layer);
        if (content_in_last_column) {
            EXPECT_EQ(layer->width, 960);
        } else {
            EXPECT_EQ(layer->width, 720);
            // Dropping one column leaves -190 + 720 - 480 = 50, exactly the margin, so the column
            // may go but no more than that.
            EXPECT_EQ(layer->origin_h + layer->width - 480, 50);
        }
        // The left side has 190 to spare, less than a tile, so the origin must not move in either
        // case.
        EXPECT_EQ(layer->origin_h, -190);
    }
}

TEST_F(Realign, BoundsOfAnEmptyLayerAreTheCanvasInsideItsDatabase) {
    picture* empty = make_layer(720, 720, -100, -50);
    // Wrong bounds on purpose, so the full canvas rectangle below has to come from the update.
    empty->bounds = Rect{0, 0, 1, 1};
    update_layer_bounds(empty, 0);
    EXPECT_EQ(empty->bounds.top, 0);
    EXPECT_EQ(empty->bounds.left, 0);
    EXPECT_EQ(empty->bounds.bottom, 480);
    EXPECT_EQ(empty->bounds.right, 480);
    EXPECT_EQ(empty->bounds_dirty, 0);
    put_plane_pixel(empty, plane_image, 150, 60, 0x00000000u);
    // The last update left the flag at 0, so it is set again by hand after the pixel is written.
    // With the origin at -100, -50, storage position (150, 60) is left 50 and top 10 on the
    // canvas.
    empty->bounds_dirty = 1;
    update_layer_bounds(empty, 0);
    EXPECT_EQ(empty->bounds.top, 10);
    EXPECT_EQ(empty->bounds.left, 50);
    EXPECT_EQ(empty->bounds.bottom, 11);
    EXPECT_EQ(empty->bounds.right, 51);
    dispose_layer(empty);
    // Canvases, groups and shapes are left alone.
    Rect before = c->bounds;
    EXPECT_EQ(update_layer_bounds(c, 0), 0);
    EXPECT_EQ(c->bounds.right, before.right);
    picture* g = make_group();
    g->bounds = Rect{1, 2, 3, 4};
    EXPECT_EQ(update_layer_bounds(g, 0), 0);
    EXPECT_EQ(g->bounds.right, 4);
    dispose_layer(g);
}

TEST(FillPictureRect, KeepsCoverageUnlessReplaced) {
    picture* p = make_layer(4, 4, 0, 0);
    put_plane_pixel(p, plane_image, 1, 1, 0x80123456u);
    // With the first flag false the top byte of each pixel stays and the colour below it changes:
    // 0x80123456 becomes 0x80ABCDEF, and an empty pixel keeps its ff.
    fill_picture_rect(p, Rect{0, 0, 4, 4}, 0x00ABCDEFu, false, false);
    EXPECT_EQ(get_picture_pixel_wrapped(p, 1, 1), 0x80ABCDEFu);
    EXPECT_EQ(get_picture_pixel_wrapped(p, 2, 2), 0xFFABCDEFu);
    // With the flag true the whole value is written, top byte included. The rectangle covers just
    // the pixel at (1, 1), so (0, 0) keeps the first fill.
    fill_picture_rect(p, Rect{1, 1, 2, 2}, 0x00010203u, true, false);
    EXPECT_EQ(get_picture_pixel_wrapped(p, 1, 1), 0x00010203u);
    EXPECT_EQ(get_picture_pixel_wrapped(p, 0, 0), 0xFFABCDEFu);
    dispose_layer(p);
}

} // namespace
