// A pixel layer made from a recorded picture: the picture's pixels at the layer's (0, 0) with the frame's
// size, opaque and fully visible, in no list; frames too small and blocks that are no picture give no
// layer and leave the handle to the caller.
#include <vector>

#include "pictures_test_support.h"

#include "Base/current_document.h"
#include "Pictures/layer_from_picture.h"
#include "Pictures/layer_tree.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pictures.h"

using namespace pictest;

namespace {

struct LayerFromPicture : ::testing::Test {
    void SetUp() override {
        ensure_library();
        c = make_canvas(100, 100);
        current_canvas = c;
    }
    void TearDown() override {
        current_canvas = nullptr;
        dispose_layer(c);
    }
    canvas* c = nullptr;
};

TEST_F(LayerFromPicture, ThePicturesPixelsFillANewLayerAtTheOrigin) {
    constexpr int16_t rows = 3, columns = 4;
    std::vector<uint32_t> pixels(rows * columns);
    for (int i = 0; i < rows * columns; ++i)
        pixels[i] = 0x00FFFFFFu & hash(i, 1, 2);
    Handle h = pixels_to_picture(pixels.data(), rows, columns);
    ASSERT_NE(h, nullptr);
    picture* layer = make_layer_from_picture(h); // the handle is the layer's to release
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->kind, picture_kind_pixel);
    EXPECT_EQ(layer->next, nullptr);
    EXPECT_EQ(layer->opacity, 0xFFFF);
    EXPECT_EQ(layer->transparency_on, 0);
    EXPECT_EQ(layer->composite_method, 0);
    EXPECT_EQ(layer->bounds.top, 0);
    EXPECT_EQ(layer->bounds.left, 0);
    EXPECT_EQ(layer->bounds.bottom, rows);
    EXPECT_EQ(layer->bounds.right, columns);
    IPictureDatabase* db = slot_database(layer->image_plane);
    ASSERT_NE(db, nullptr);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
            EXPECT_EQ(pixel_at(db, x - layer->origin_h, y - layer->origin_v), pixels[y * columns + x])
                << x << "," << y;
    // Past the frame the layer is clear.
    EXPECT_EQ(pixel_at(db, columns - layer->origin_h, -layer->origin_v), 0xFF000000u);
    dispose_layer(layer);
}

TEST_F(LayerFromPicture, DegenerateFramesAndDamagedBlocksGiveNoLayer) {
    std::vector<uint32_t> pixels(8, 0x123456u);
    struct row {
        const char* what;
        Handle h;
    } rows[] = {
        {"one row", pixels_to_picture(pixels.data(), 1, 8)},
        {"one column", pixels_to_picture(pixels.data(), 8, 1)},
        {"no picture", NewHandleClear(64)},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_NE(r.h, nullptr);
        EXPECT_EQ(make_layer_from_picture(r.h), nullptr);
        EXPECT_TRUE(is_valid_handle(r.h)); // still the caller's
        free_handle(r.h);
    }
    EXPECT_EQ(make_layer_from_picture(nullptr), nullptr);
}

} // namespace
