// The colour a brush picks up: single points, whitening, the layers underneath, mask edits, five-point
// averages through absorbance and selection-limited drawing.
#include "pictures_test_support.h"

#include "Pictures/composite_sampling.h"
#include "Pictures/layer_tree.h"
#include "Pictures/pick_up_color.h"
#include "Pictures/plane_access.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Selections/channel_entry.h"
#include "Selections/mask_channel.h"
#include "Strokes/stroke_target.h"
#include "support/dye_tables.h"

using namespace pictest;

namespace {

uint32_t through_tables(uint32_t p) {
    uint32_t out = 0;
    for (int s = 0; s <= 16; s += 8)
        out |= uint32_t{engine_color_state.density[engine_color_state.absorbance[(p >> s) & 0xFF]]} << s;
    return out;
}

class PickUp : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(load_shipped_dye_tables());
        c = make_canvas(40, 40);
        paint(slot_database(c->image_plane), 40, 40, [](int, int) { return 0x00204060u; });
        layer = make_layer(40, 40, 0, 0);
        append(c, layer);
        stroke_driver.target = layer;
        stroke_driver.document = c;
    }
    void TearDown() override {
        stroke_driver.target = nullptr;
        stroke_driver.document = nullptr;
        stroke_driver.channel = nullptr;
        layer_picks_up = 0;
        layer_may_clear = 0;
        dispose_layer(c);
    }
    canvas* c;
    picture* layer;
};

TEST_F(PickUp, SinglePointsByFlags) {
    put_plane_pixel(layer, plane_image, 5, 5, 0x80000000u);
    EXPECT_EQ(get_pickup_pixel_averaged(layer, plane_image, 5, 5, 0x10000),
              0x80000000u); // unchanged, top kept
    layer_may_clear = 1;
    EXPECT_EQ(get_pickup_pixel_averaged(layer, plane_image, 5, 5, 0x10000), 0x00808080u); // 255 - 127 = 128
    // Another picture than the target ignores both flags.
    layer_picks_up = 1;
    EXPECT_EQ(get_pickup_pixel_averaged(c, plane_image, 5, 5, 0x10000), 0x00204060u);
    // Under the target: an opaque pixel stays itself, a partial one is laid over the canvas below.
    put_plane_pixel(layer, plane_image, 6, 6, 0x00ABCDEFu);
    EXPECT_EQ(get_pickup_pixel_averaged(layer, plane_image, 6, 6, 0x10000), 0x00ABCDEFu);
    uint32_t want = 0x00204060u;
    combine_pixel_as_layer(layer, &want, 0x80000000u);
    EXPECT_LE(colour_distance(get_pickup_pixel_averaged(layer, plane_image, 5, 5, 0x10000), want), 1);
    // Other planes are read as they are.
    EXPECT_EQ(get_pickup_pixel_averaged(layer, plane_extra, 5, 5, 0x10000), 0u);
}

TEST_F(PickUp, MaskEditsPickUpTheMaskAsGrey) {
    auto* mask = reinterpret_cast<mask_channel*>(alloc_ptr_clear(sizeof(mask_channel)));
    auto* block = reinterpret_cast<database_block*>(alloc_ptr_clear(sizeof(database_block)));
    block->db =
        RIP_instance().CreatePictureDatabase(10, 40, 0xC8C8C8C8u, tdt_pixels, 0, 0); // every value 200
    block->refs = 1;
    mask->plane.block = block;
    mask->bounds = Rect{0, 0, 40, 40};
    channel_entry channel{nullptr, nullptr, channel_canvas_mask, mask};
    stroke_driver.channel = &channel;
    EXPECT_EQ(get_pickup_pixel_averaged(layer, plane_image, 5, 5, 0x10000), 0x00C8C8C8u);
    EXPECT_EQ(get_pickup_pixel_averaged(layer, plane_image, 5, 5, 0x30000), through_tables(0x00C8C8C8u));
    layer->layer_mask = mask; // freed with the layer
}

TEST_F(PickUp, FivePointsAverageThroughAbsorbance) {
    ASSERT_EQ(engine_color_state.density[engine_color_state.absorbance[0x40]], 0x40);
    paint(slot_database(layer->image_plane), 40, 40, [](int, int) { return 0x00404040u; });
    EXPECT_EQ(get_pickup_pixel_averaged(layer, plane_image, 20, 20, 0x50000), 0x00404040u);
    // Mixing white and black like paint comes out darker than the mean of the values.
    put_plane_pixel(layer, plane_image, 17, 20, 0x00000000u);
    put_plane_pixel(layer, plane_image, 23, 20, 0x00000000u);
    paint(slot_database(layer->image_plane), 40, 40,
          [](int x, int y) { return (x == 17 || x == 23) && y == 20 ? 0x00000000u : 0x00FFFFFFu; });
    const uint32_t mixed = get_pickup_pixel_averaged(layer, plane_image, 20, 20, 0x50000);
    EXPECT_LT(mixed & 0xFF, 255u * 3 / 5);
}

TEST_F(PickUp, SelectionLimitedDrawingCountsOnlyAllowedPoints) {
    // A point counts when the canvas's top byte under it is not the excluded byte: 0, or 255 in
    // limited-drawing mode 2. A canvas of top bytes 0 excludes every point first.
    paint(slot_database(c->image_plane), 40, 40, [](int, int) { return 0x00204060u; });
    c->drawing_limited = 1;
    paint(slot_database(layer->image_plane), 40, 40,
          [](int x, int) { return x == 20 ? 0x00123456u : 0x00FEDCBAu; });
    // Only the centre counts: its colour through both tables, with the rounding term (n + 1) / 2 = 1.
    uint32_t centre = 0;
    for (int s = 0; s <= 16; s += 8)
        centre |=
            uint32_t{engine_color_state.density[engine_color_state.absorbance[(0x123456u >> s) & 0xFF] + 1]}
            << s;
    EXPECT_EQ(get_pickup_pixel_averaged(layer, plane_image, 20, 20, 0x30000), centre);
    // In mode 2 the excluded byte is 255: all five count.
    c->drawing_outside_selection = 1;
    int32_t sum[3] = {0, 0, 0};
    const uint32_t vals[5] = {0x00FEDCBAu, 0x00FEDCBAu, 0x00123456u, 0x00123456u, 0x00123456u};
    for (uint32_t v : vals)
        for (int s = 0, i = 0; s <= 16; s += 8, ++i)
            sum[i] += engine_color_state.absorbance[(v >> s) & 0xFF];
    uint32_t want = 0;
    for (int s = 0, i = 0; s <= 16; s += 8, ++i)
        want |= uint32_t{engine_color_state.density[(sum[i] + 3) / 5]} << s;
    EXPECT_EQ(get_pickup_pixel_averaged(layer, plane_image, 20, 20, 0x30000), want);
}

} // namespace
