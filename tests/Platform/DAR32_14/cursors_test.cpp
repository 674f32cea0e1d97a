// The layer's cursors: plain cursors turned into the presenter's image pixel by pixel, colour cursors as
// they are, and cursor resources read into blocks of the caller's.
#include <gtest/gtest.h>

#include <cstring>

#include "Platform/DAR32_14/dar_cursors.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/Display/display.h"
#include "resources_test_support.h"

namespace {

// Each test runs on its own headless display, 64 by 32, made after the base folder is set up and
// dropped before the base is torn down, so neither a shown cursor nor the change count carries
// over.
class CursorsTest : public ResourceFolder {
  protected:
    void SetUp() override {
        ResourceFolder::SetUp();
        display::reset(display::make_headless(64, 32));
    }
    void TearDown() override {
        display::reset();
        ResourceFolder::TearDown();
    }
};

// Image and mask bits of a pixel: black, white, transparent, or the screen inverted (shown black).
TEST_F(CursorsTest, PlainCursorPixelsFromImageAndMask) {
    // The colour depends on both bits. Image 1 gives opaque black whatever the mask, image 0 with
    // mask 1 gives opaque white, and both 0 gives a pixel with zero alpha.
    struct Case {
        bool image, mask;
        uint32_t pixel;
    } cases[] = {
        {true, true, 0xFF000000u}, {false, true, 0xFFFFFFFFu}, {false, false, 0}, {true, false, 0xFF000000u}};
    layer_cursor cursor{};
    for (int i = 0; i < 4; ++i) {
        // Pixel i of the last row: the low byte's bits count from its top bit at column 8.
        const uint8_t bit = uint8_t(0x80 >> i);
        // Rows take two bytes each, so byte 31 is the right half of row 15. For i = 2 the bit is
        // 0x20, which is column 10 and pixel 15 * 16 + 10 = 250.
        if (cases[i].image) cursor.image[31] |= bit;
        if (cases[i].mask) cursor.mask[31] |= bit;
    }
    cursor.hot_v = 15;
    cursor.hot_h = 3;
    // Counted before both calls, so that a rise of exactly one shows that the null call neither
    // replaced nor cleared the cursor.
    const int changes = display::cursor_changes();
    set_cursor(&cursor);
    set_cursor(nullptr);
    ASSERT_EQ(display::cursor_changes(), changes + 1) << "a null cursor is ignored";
    const display::cursor_image* shown = display::shown_cursor();
    ASSERT_NE(shown, nullptr);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(shown->pixels[15 * 16 + 8 + i], cases[i].pixel) << "case " << i;
    EXPECT_EQ(shown->pixels[0], 0u);
    EXPECT_EQ(shown->hot_x, 3);
    EXPECT_EQ(shown->hot_y, 15);
}

TEST_F(CursorsTest, StartUpShowsTheArrow) {
    set_arrow_cursor();
    const display::cursor_image* shown = display::shown_cursor();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->hot_x, layer_arrow_cursor().hot_h);
    EXPECT_EQ(shown->hot_y, layer_arrow_cursor().hot_v);
    // Index 17 is row 1, column 1 of the 16 by 16 image.
    EXPECT_EQ(shown->pixels[17], 0xFF000000u) << "the arrow's tip";
}

TEST_F(CursorsTest, ResourcesBecomeTheCallersBlocks) {
    const std::string file = path("Cursors.rsr");
    ASSERT_EQ(create_resource_file_path(file, four_cc("rsrc"), four_cc("RUVI")), noErr);
    const int16_t ref = open_resource_file_path(file, fsRdWrPerm);
    ASSERT_GT(ref, 0);
    // 32 bytes of image, 32 of mask and two 16-bit hot spot coordinates make 68.
    std::vector<uint8_t> plain(68, 0);
    plain[0] = 0x80;
    // Four 16-bit numbers, high byte first: 16, 16, then 2 and 1, which are read back below as
    // hot_v and hot_h.
    std::vector<uint8_t> colour = {0, 16, 0, 16, 0, 2, 0, 1};
    // Pixels follow as alpha, red, green, blue bytes. Only blue varies, so a pixel's value tells
    // its index: pixel 255 reads 0xFF1122FF.
    for (int i = 0; i < 256; ++i)
        colour.insert(colour.end(), {0xFF, 0x11, 0x22, uint8_t(i)});
    for (auto [type, bytes] :
         {std::pair{kCursorResourceType, plain}, std::pair{kColorCursorResourceType, colour}}) {
        Handle h = handle_with(bytes);
        AddResource(h, type, 128, nullptr);
        write_resource(h);
    }
    Handle cursor = get_cursor(128);
    Handle coloured = get_color_cursor_resource(128);
    close_resource_file(ref);
    // Both outlive their file.
    ASSERT_NE(cursor, nullptr);
    ASSERT_NE(coloured, nullptr);
    EXPECT_EQ(reinterpret_cast<layer_cursor*>(*cursor)->image[0], 0x80);
    const auto* c = reinterpret_cast<layer_color_cursor*>(*coloured);
    EXPECT_EQ(c->hot_v, 2);
    EXPECT_EQ(c->hot_h, 1);
    EXPECT_EQ(c->argb[255], 0xFF1122FFu);
    set_color_cursor(coloured);
    ASSERT_NE(display::shown_cursor(), nullptr);
    EXPECT_EQ(display::shown_cursor()->pixels[1], 0xFF112201u);
    EXPECT_EQ(display::shown_cursor()->hot_x, 1);
    // The caller owns both blocks, and each kind has its own release call.
    free_handle(cursor);
    dispose_color_cursor(coloured);
    EXPECT_EQ(get_cursor(128), nullptr) << "no file, no cursor";
}

} // namespace
