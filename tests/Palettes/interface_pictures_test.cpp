// The interface pictures and the palette background read from a resource file: the seven pieces in
// order with the narrow sliders' knob, a missing or damaged piece ending the chain, and the background
// tile made in the button face colour, the bars drawn from the pieces, whatever pixels the resource holds,
// the file left unwritten.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "AppShell/resource_byte_order.h"
#include "DocumentWindows/pixel_handles.h"
#include "Palettes/interface_pictures.h"
#include "Palettes/palette_window_drawing.h"
#include "Palettes/program_widgets.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Win32/win32.h"
#include "Platform/Win32/win32_constants.h"

namespace {

// Gives each test an empty resource file in a temporary folder and sets the program's background
// tile aside, so that a null tile means none was loaded. TearDown frees the test's own tile, which
// is null in the tests that load none, before the kept one goes back.
struct InterfacePictures : ::testing::Test {
    int16_t file = -1;
    std::string dir, path;
    pixel_handle kept_tile = nullptr;
    void SetUp() override {
        set_resource_converter(swap_resource_by_type, resource_type_table);
        char pattern[] = "/tmp/interface_pictures_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        path = dir + "/pictures";
        ASSERT_EQ(create_resource_file_path(path, four_cc("FSST"), four_cc("RUVI")), noErr);
        file = open_resource_file_path(path, fsRdWrPerm);
        ASSERT_GT(file, 0);
        kept_tile = palette_background_tile;
        palette_background_tile = nullptr;
    }
    void TearDown() override {
        release_interface_pictures();
        free_handle(palette_background_tile);
        palette_background_tile = kept_tile;
        if (file >= 0) close_resource_file(file);
        set_resource_converter(nullptr, nullptr);
        std::filesystem::remove_all(dir);
    }
    // Adds a resource and writes it through to the file at once. It does not look for one already
    // there, so a test stores each type and id just once.
    void store(uint32_t type, int16_t id, const std::vector<uint8_t>& bytes) {
        set_current_resource_file(file);
        Handle h = NewHandle(int32_t(bytes.size()));
        std::memcpy(*h, bytes.data(), bytes.size());
        AddResource(h, type, id, nullptr);
        ASSERT_EQ(get_resource_error(), noErr);
        write_resource(h);
        update_resource_file(file);
        release_resource(h);
    }
    // A piece of rows x columns pixels of that many bytes each, every byte fill (bytes_left: cut to that
    // many pixel bytes).
    static std::vector<uint8_t> piece(int16_t rows, int16_t columns, int per_pixel, int bytes_left = -1,
                                      uint8_t fill = 0x5A) {
        // The block is a Rect of 8 bytes followed by the pixels. With bytes_left the Rect still
        // claims the full size: piece(10, 10, 4, 20) announces 400 pixel bytes and holds 20.
        const Rect r{0, 0, rows, columns};
        std::vector<uint8_t> out(sizeof r + size_t(bytes_left >= 0 ? bytes_left : rows * columns * per_pixel),
                                 fill);
        std::memcpy(out.data(), &r, sizeof r);
        return out;
    }
    void store_pieces(int16_t skip_bar = 0) {
        // The bar pieces differ in size, so a mix-up shows: number 4 is 14 rows by 10 columns, the
        // knob size the first test expects. The default skip_bar of 0 matches no id, which leaves
        // all seven pieces in.
        for (int16_t id = 1; id <= 4; ++id)
            if (id != skip_bar) store(four_cc("P3BB"), id, piece(int16_t(10 + id), int16_t(6 + id), 4));
        for (int16_t id = 4; id <= 6; ++id)
            store(four_cc("P3BS"), id, piece(9, 5, 1));
    }
};

TEST_F(InterfacePictures, TheSevenPiecesLoadInOrderWithTheKnob) {
    store_pieces();
    load_interface_pictures(file);
    for (int i = 0; i < kInterfacePictures; ++i)
        EXPECT_NE(interface_picture(i), nullptr) << i;
    // Pictures are counted from 0, so the knob at index 3 is 'P3BB' 4.
    EXPECT_EQ(narrow_knob_picture, interface_picture(3));
    EXPECT_EQ(narrow_knob_height, 14);
    EXPECT_EQ(narrow_knob_width, 10);
    release_interface_pictures();
    EXPECT_EQ(narrow_knob_picture, nullptr);
    EXPECT_EQ(interface_picture(0), nullptr);
}

TEST_F(InterfacePictures, AMissingOrDamagedPieceEndsTheChain) {
    // Pieces 3 and 4 and the three masks are in the file, yet they must stay unloaded because the
    // one before them is missing.
    store_pieces(2); // without 'P3BB' 2
    load_interface_pictures(file);
    EXPECT_NE(interface_picture(0), nullptr);
    for (int i = 1; i < kInterfacePictures; ++i)
        EXPECT_EQ(interface_picture(i), nullptr) << i;
    EXPECT_EQ(narrow_knob_picture, nullptr) << "no knob without the pieces before it";

    // 'P3BB' 2 whose Rect asks for more pixels than it holds.
    store(four_cc("P3BB"), 2, piece(10, 10, 4, 20));
    load_interface_pictures(file);
    EXPECT_NE(interface_picture(0), nullptr);
    EXPECT_EQ(interface_picture(1), nullptr);
    EXPECT_EQ(interface_picture(3), nullptr);
}

TEST_F(InterfacePictures, ABarIsDrawnFromItsEndsAndItsMiddleColumn) {
    store(four_cc("P3BB"), 1, piece(6, 3, 4, -1, 0x11));
    store(four_cc("P3BB"), 2, piece(6, 2, 4, -1, 0x22));
    store(four_cc("P3BB"), 3, piece(6, 1, 4, -1, 0x33));
    // The knob takes no part in drawing a bar, but the chain ends at a missing piece, so the masks
    // stored after it would not load without it. Its odd size is of no account here.
    store(four_cc("P3BB"), 4, piece(11, 17, 4));
    store(four_cc("P3BS"), 4, piece(6, 3, 1, -1, 1));
    store(four_cc("P3BS"), 5, piece(6, 2, 1, -1, 2));
    store(four_cc("P3BS"), 6, piece(6, 1, 1, -1, 3));
    load_interface_pictures(file);
    pixel_handle bar = new_pixel_handle(6, 12);
    Handle mask = new_byte_handle(6, 12);
    ASSERT_TRUE(bar && mask);
    fill_pixel_handle_rect(bar, Rect{0, 0, 6, 12}, 0);
    draw_bar_from_pieces(bar);
    draw_bar_mask_from_pieces(mask);
    const auto* px = reinterpret_cast<const uint32_t*>(*bar + sizeof(Rect));
    const auto* bytes = reinterpret_cast<const uint8_t*>(*mask + sizeof(Rect));
    // The left piece fills columns 0 to 2, the right piece 10 and 11, and the single middle column
    // is repeated over the seven from 3 to 9. Rows follow each other without padding, so a pixel
    // is at v * 12 + h.
    for (int v = 0; v < 6; ++v)
        for (int h = 0; h < 12; ++h) {
            const uint32_t want = h < 3 ? 0x11111111u : h >= 10 ? 0x22222222u : 0x33333333u;
            EXPECT_EQ(px[v * 12 + h], want) << v << ", " << h;
            EXPECT_EQ(bytes[v * 12 + h], h < 3 ? 1 : h >= 10 ? 2 : 3) << v << ", " << h;
        }
    free_handle(bar);
    free_handle(mask);

    // A block whose bottom is not the left piece's: nothing drawn.
    pixel_handle other = new_pixel_handle(8, 12);
    // Eight rows against the pieces' six; the zero fill shows whether anything was drawn.
    ASSERT_NE(other, nullptr);
    fill_pixel_handle_rect(other, Rect{0, 0, 8, 12}, 0);
    draw_bar_from_pieces(other);
    EXPECT_EQ(reinterpret_cast<const uint32_t*>(*other + sizeof(Rect))[0], 0u);
    free_handle(other);
}

TEST_F(InterfacePictures, TheBackgroundIsAButtonFaceTileAndTheFileIsNotWritten) {
    // No 'P3BP': no tile.
    load_palette_background(file, false);
    EXPECT_EQ(palette_background_tile, nullptr);
    EXPECT_EQ(system_background_setting(), 0x0101);

    // Grey pixels, 3 rows of 5.
    std::vector<uint8_t> grey(14 + 15, 0x40);
    // The header is 14 bytes, with the number 1 in the first two, low byte first, and the rows and
    // columns at 10 and 12. The bytes between keep the 0x40 fill. One byte for each of the 15
    // pixels follows.
    grey[0] = 1;
    grey[1] = 0;
    const int16_t rows = 3, columns = 5;
    std::memcpy(grey.data() + 10, &rows, 2);
    std::memcpy(grey.data() + 12, &columns, 2);
    store(four_cc("P3BP"), 0, grey);
    // Taken after store has written the resource, so a difference later can come only from the
    // loading.
    const auto written = std::filesystem::last_write_time(path);
    const auto size = std::filesystem::file_size(path);
    load_palette_background(file, false);
    ASSERT_NE(palette_background_tile, nullptr);
    EXPECT_FALSE(palette_tile_is_grey);
    Rect r{};
    std::memcpy(&r, *palette_background_tile, sizeof r);
    EXPECT_EQ(r.bottom - r.top, 3);
    EXPECT_EQ(r.right - r.left, 5);
    const uint32_t bgr = GetSysColor(COLOR_BTNFACE);
    // GetSysColor has red in the low byte and the tile has blue there, so the two are exchanged:
    // 0xC8D0D4 becomes 0xD4D0C8.
    const uint32_t face = (bgr & 0xFF) << 16 | (bgr & 0xFF00) | (bgr >> 16 & 0xFF);
    uint32_t px = 0;
    // Index 14 is the last of the 15 pixels, so the face colour has to reach the end of the tile
    // in place of the stored 0x40. The top byte is left out of the comparison.
    std::memcpy(&px, *palette_background_tile + sizeof r + 4 * 14, 4);
    EXPECT_EQ(px & 0xFFFFFF, face);
    EXPECT_EQ(std::filesystem::last_write_time(path), written);
    EXPECT_EQ(std::filesystem::file_size(path), size);
    set_current_resource_file(file);
    EXPECT_EQ(get_current_file_resource(four_cc("STR "), 5555), nullptr) << "the setting stays in memory";

    // The display flag reads 'P3BP' 1, which is missing: the tile stays.
    pixel_handle before = palette_background_tile;
    load_palette_background(file, true);
    // The same handle is expected, not merely an equal tile: a failed load must neither free nor
    // replace the one in use.
    EXPECT_EQ(palette_background_tile, before);
}

} // namespace
