// Pixel and byte blocks: their sizes, the scratch block lent once at a time, the rectangle operations
// (copy, blend, composite, darken, fill, tint, tiling) and their refusals, and the icon text form written
// and read back, with damaged texts refused.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Controls/pixmap32.h"
#include "DocumentWindows/pixel_handles.h"
#include "DrawKit/pixmap.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/Win32/win32.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "view_test_support.h"

namespace {

// Blocks handed to keep() are freed in TearDown, which also runs when a failed ASSERT leaves a
// test early.
class PixelHandles : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(viewtest::ensure_library()); }
    void TearDown() override {
        for (Handle h : made)
            free_handle(h);
    }
    // Takes over the freeing of a block and returns it unchanged. Null passes through unrecorded,
    // so a call that may refuse can be wrapped directly. A kept block must not be freed by the
    // test as well, or TearDown would free it twice.
    pixel_handle keep(pixel_handle h) {
        if (h) made.push_back(h);
        return h;
    }
    // The pixels follow the block's Rect, four 16-bit values or 8 bytes. The address is taken from
    // the handle anew on each call.
    static uint32_t* pixels(pixel_handle h) { return reinterpret_cast<uint32_t*>(*h + 8); }
    std::vector<Handle> made;
};

TEST_F(PixelHandles, ABlockHoldsItsRectAndItsPixels) {
    pixel_handle h = keep(new_pixel_handle(10, 20));
    ASSERT_NE(h, nullptr);
    // 8 bytes of Rect and 10 * 20 pixels of 4 bytes make 808.
    EXPECT_EQ(get_handle_size(h), 808);
    Rect r{};
    get_pixel_handle_rect(h, &r);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.bottom, 10);
    EXPECT_EQ(r.right, 20);
    Handle b = keep(new_byte_handle(3, 5));
    ASSERT_NE(b, nullptr);
    // A byte block has the same 8-byte Rect but one byte per element, without row padding: 8 + 3 *
    // 5 = 23. Its elements start at zero.
    EXPECT_EQ(get_handle_size(b), 23);
    for (int i = 8; i < 23; ++i)
        EXPECT_EQ((*b)[i], 0);
    // A zero or negative side gives null, not an empty block.
    EXPECT_EQ(new_pixel_handle(0, 5), nullptr);
    EXPECT_EQ(new_byte_handle(-1, 5), nullptr);
    pixel_handle copy = keep(duplicate_handle(h));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(std::memcmp(*copy, *h, 808), 0);
}

TEST_F(PixelHandles, TheScratchBlockIsLentOnceAtATime) {
    // The scratch block is shared beyond this fixture, so it is reset at both ends of the test. It
    // is borrowed, not owned, and therefore never passed to keep().
    reset_scratch_pixel_handle_for_testing();
    pixel_handle a = get_scratch_pixel_handle(10, 10);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(get_scratch_pixel_handle(5, 5), nullptr) << "lent already";
    release_scratch_pixel_handle();
    pixel_handle b = get_scratch_pixel_handle(5, 5);
    EXPECT_EQ(b, a) << "the same block again";
    Rect r{};
    get_pixel_handle_rect(b, &r);
    // The second loan reuses the memory but carries the new size in its Rect.
    EXPECT_EQ(r.bottom, 5);
    release_scratch_pixel_handle();
    // 300 * 300 pixels need 360000 bytes, more than the 314984 checked below. A refused request
    // lends nothing, so no release follows it.
    EXPECT_EQ(get_scratch_pixel_handle(300, 300), nullptr) << "more than its capacity";
    EXPECT_EQ(scratch_pixel_handle_capacity(), 314984);
    reset_scratch_pixel_handle_for_testing();
}

TEST_F(PixelHandles, RectangleOperationsMixAsTheirWeightsSay) {
    pixel_handle s = keep(new_pixel_handle(2, 2)), d = keep(new_pixel_handle(2, 2));
    ASSERT_NE(s, nullptr);
    ASSERT_NE(d, nullptr);
    const Rect all{0, 0, 2, 2};
    struct op_case {
        const char* name;
        uint32_t source, destination, expect;
        int op; // 0 composite, 1 blend half, 2 composite at half opacity, 3 tint red at half, 4 copy
    };
    // In compositing the source's top byte works as transparency: 0 replaces the destination, 0xFF
    // leaves it whole, top byte included. At 0x80 the source weighs 127/255, so red 255 gives 0x7F
    // and the destination's blue 255 keeps 0x80. The strengths passed below are fractions of
    // 0x10000, with 0x8000 as half. Tinting keeps the destination's top byte (0x33), whereas
    // blending here ends with 0, and copying moves all 32 bits.
    const op_case cases[] = {
        {"composite, half coverage", 0x80FF0000u, 0x000000FFu, 0x007F0080u, 0},
        {"composite, opaque source", 0x0012345u, 0xFF000000u, 0x0012345u, 0},
        {"composite, clear source", 0xFF123456u, 0x40ABCDEFu, 0x40ABCDEFu, 0},
        {"blend half", 0x00FF0000u, 0x550000FFu, 0x00800080u, 1},
        {"composite at half opacity", 0x00FF0000u, 0x000000FFu, 0x007F0080u, 2},
        {"tint toward red by half (shifts round down)", 0, 0x330000FFu, 0x337F007Fu, 3},
        {"copy", 0xDEADBEEFu, 0, 0xDEADBEEFu, 4},
    };
    // Both blocks are refilled for each case, because the operations write into the destination
    // that the previous case left changed.
    for (const op_case& k : cases) {
        std::fill(pixels(s), pixels(s) + 4, k.source);
        std::fill(pixels(d), pixels(d) + 4, k.destination);
        switch (k.op) {
        case 0:
            composite_pixel_handle_rect(s, all, d, all);
            break;
        case 1:
            blend_pixel_handle_rect(s, all, d, all, 0x8000);
            break;
        case 2:
            composite_pixel_handle_rect_opacity(s, all, d, all, 0x8000);
            break;
        case 3:
            tint_pixel_handle_rect(d, all, 0x00FF0000u, 0x8000);
            break;
        default:
            copy_pixel_handle_rect(s, all, d, all);
        }
        // The pixel checked is the last one, row 1 and column 1, so an operation that stopped
        // after the first row or column would fail.
        EXPECT_EQ(pixels(d)[3], k.expect) << k.name << std::hex << " got " << pixels(d)[3];
    }
}

TEST_F(PixelHandles, MismatchedOrOutsideRectanglesChangeNothing) {
    pixel_handle s = keep(new_pixel_handle(4, 4)), d = keep(new_pixel_handle(4, 4));
    ASSERT_NE(s, nullptr);
    ASSERT_NE(d, nullptr);
    // The source's top byte is 0, so a composite that was not refused would replace the
    // destination's colour and show up as clearly as a copy.
    std::fill(pixels(s), pixels(s) + 16, 0x00111111u);
    std::fill(pixels(d), pixels(d) + 16, 0x00222222u);
    const Rect cases[][2] = {
        {{0, 0, 2, 2}, {0, 0, 2, 3}},  // different sizes
        {{0, 0, 2, 2}, {3, 3, 5, 5}},  // outside the destination
        {{-1, 0, 1, 2}, {0, 0, 2, 2}}, // outside the source
        {{1, 1, 1, 3}, {1, 1, 1, 3}},  // empty
    };
    for (const auto& k : cases) {
        copy_pixel_handle_rect(s, k[0], d, k[1]);
        composite_pixel_handle_rect(s, k[0], d, k[1]);
    }
    // The rectangle reaches row 5 of a block with 4 rows. It is refused as a whole, not clipped:
    // rows 2 and 3, which lie inside, must stay as they were too.
    fill_pixel_handle_rect(d, Rect{2, 2, 5, 4}, 0);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(pixels(d)[i], 0x00222222u) << i;
    // Row 1, columns 1 and 2 are indices 1 * 4 + 1 = 5 and 6. Index 7 lies just past the right
    // edge, which is exclusive.
    fill_pixel_handle_rect(d, Rect{1, 1, 2, 3}, 7);
    EXPECT_EQ(pixels(d)[5], 7u);
    EXPECT_EQ(pixels(d)[6], 7u);
    EXPECT_EQ(pixels(d)[7], 0x00222222u);
}

TEST_F(PixelHandles, AMaskDarkensAndPatternsTile) {
    pixel_handle d = keep(new_pixel_handle(1, 3));
    Handle mask = keep(new_byte_handle(1, 3));
    ASSERT_NE(d, nullptr);
    ASSERT_NE(mask, nullptr);
    std::fill(pixels(d), pixels(d) + 3, 0x11C8C8C8u);
    auto* m = reinterpret_cast<uint8_t*>(*mask + 8);
    m[0] = 255;
    m[1] = 0;
    m[2] = 128;
    // The mask counts light, so the shadow's weight is (255 - mask) / 255 times the strength. For
    // 200 (0xC8), mask 0 at half strength gives 100 (0x64); mask 128 gives a weight of about 0.249
    // and so 150 (0x96). Darkened pixels end with a top byte of 0, while the untouched one keeps
    // its 0x11.
    darken_by_mask_handle(mask, Rect{0, 0, 1, 3}, d, Rect{0, 0, 1, 3}, 0x8000);
    EXPECT_EQ(pixels(d)[0], 0x11C8C8C8u) << "a mask byte of 255 leaves the pixel";
    EXPECT_EQ(pixels(d)[1], 0x00646464u) << "full shadow at half strength halves the colour";
    EXPECT_EQ(pixels(d)[2], 0x00969696u);

    Handle pattern = keep(new_byte_handle(1, 2));
    ASSERT_NE(pattern, nullptr);
    reinterpret_cast<uint8_t*>(*pattern + 8)[0] = 0x10;
    reinterpret_cast<uint8_t*>(*pattern + 8)[1] = 0x20;
    std::fill(pixels(d), pixels(d) + 3, 0x77000000u);
    // An offset of 1 swaps the two pattern columns, so the row starts with 0x20 and repeats after
    // two pixels. The grey byte goes into all three colour channels, and the destination keeps its
    // top byte 0x77.
    tile_grey_pattern(d, 1, 0, pattern);
    EXPECT_EQ(pixels(d)[0], 0x77202020u);
    EXPECT_EQ(pixels(d)[1], 0x77101010u);
    EXPECT_EQ(pixels(d)[2], 0x77202020u);
    pixel_handle colours = keep(new_pixel_handle(1, 2));
    ASSERT_NE(colours, nullptr);
    pixels(colours)[0] = 0xFF0000AAu;
    pixels(colours)[1] = 0xFF0000BBu;
    // Column 0 looks one place to the left and must find the pattern's last column, 0xBB, instead
    // of reading before the first. The pattern's own top byte 0xFF is not taken over.
    tile_pixel_pattern(d, -1, 0, colours);
    EXPECT_EQ(pixels(d)[0], 0x770000BBu) << "a negative offset wraps";
    EXPECT_EQ(pixels(d)[1], 0x770000AAu);
}

TEST_F(PixelHandles, TheIconTextIsWrittenAndReadBack) {
    pixel_handle h = keep(new_pixel_handle(2, 3));
    ASSERT_NE(h, nullptr);
    const uint32_t values[6] = {0xff000000u, 0x1u, 0xabcdefu, 0x10u, 0u, 0x12345678u};
    std::memcpy(pixels(h), values, sizeof values);
    std::ostringstream out;
    write_icon_text(h, out);
    // After the heading come the block's size in bytes (8 + 2 * 3 * 4 = 32), then top, bottom,
    // left and right, each in decimal on its own line. The pixels follow in hexadecimal without
    // leading zeros.
    EXPECT_EQ(out.str(), "Has Icon\n32\n0\n2\n0\n3\nff000000 1 abcdef 10 0 12345678\n");
    // A further line is appended to show where the reader leaves the stream, since the icon text
    // may be followed by other data.
    std::istringstream in(out.str() + "next line\n");
    pixel_handle back = keep(read_icon_text(in));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(get_handle_size(back), 32);
    EXPECT_EQ(std::memcmp(*back, *h, 32), 0);
    std::string rest;
    std::getline(in, rest);
    EXPECT_EQ(rest, "next line") << "the block's lines are read whole, no more";
    std::ostringstream none;
    write_icon_text(nullptr, none);
    EXPECT_EQ(none.str(), "No Icon\n");
    // Eleven values: a line ends after the tenth.
    pixel_handle wide = keep(new_pixel_handle(1, 11));
    ASSERT_NE(wide, nullptr);
    std::fill(pixels(wide), pixels(wide) + 11, 0xau);
    std::ostringstream w;
    write_icon_text(wide, w);
    EXPECT_NE(w.str().find("a a a a a a a a a a\na\n"), std::string::npos);
}

TEST_F(PixelHandles, DamagedIconTextsAreRefused) {
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"no icon", "No Icon\nHas Icon\n"},
        {"empty", ""},
        {"bounds not at the origin", "Has Icon\n32\n1\n3\n0\n3\n1 2 3 4 5 6\n"},
        {"negative height", "Has Icon\n8\n0\n-2\n0\n3\n"},
        {"size line short of the pixels", "Has Icon\n16\n0\n2\n0\n3\n1 2 3 4 5 6\n"},
        {"size line beyond the pixels", "Has Icon\n1000000\n0\n2\n0\n3\n1 2 3 4 5 6\n"},
        {"too large", "Has Icon\n16000008\n0\n2000\n0\n2000\n"},
        {"pixels missing", "Has Icon\n32\n0\n2\n0\n3\n1 2 3\n"},
        {"letters for pixels", "Has Icon\n32\n0\n2\n0\n3\n1 2 zz 4 5 6\n"},
        {"a letter for the size", "Has Icon\nx\n0\n2\n0\n3\n"},
        {"a value past 32 bits", "Has Icon\n32\n0\n2\n0\n3\n1 2 123456789 4 5 6\n"},
    };
    // Apart from the first two, each text starts as an icon and breaks one or more of the reader's
    // rules. A 2 by 3 icon needs a size line of 32, so 16 and 1000000 are both refused. In the
    // "too large" text the size line does agree with the bounds: 2000 * 2000 * 4 + 8 = 16000008.
    // The value past 32 bits has nine hexadecimal digits.
    for (const auto& k : cases) {
        std::istringstream in(k.text);
        pixel_handle h = read_icon_text(in);
        EXPECT_EQ(h, nullptr) << k.name;
        // These blocks are not kept for TearDown, so one returned against expectation is freed
        // here.
        if (h) free_handle(h);
    }
    std::istringstream two("No Icon\nsecond\n");
    EXPECT_EQ(read_icon_text(two), nullptr);
    std::string line;
    std::getline(two, line);
    EXPECT_EQ(line, "second") << "No Icon takes one line";
}

} // namespace

namespace {

// A layer whose plane sits at an origin: the block holds what lies under its bounds, not the plane's
// first rows and columns.
TEST_F(PixelHandles, ALayersBoundsAreCopiedFromItsPlaneAtItsOrigin) {
    canvas* c = new_canvas(40, 50, nullptr, 0x00FFFFFF, false);
    ASSERT_NE(c, nullptr);
    IPictureDatabase* db = slot_database(c->image_plane);
    ASSERT_NE(db, nullptr);
    std::vector<uint32_t> row(50);
    // Each pixel spells out its own place: column in the low byte, row in the next, and their sum
    // in the top byte. The sum is at most 39 + 49 = 88, so it fits the byte.
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 50; ++x)
            row[size_t(x)] = (uint32_t(x + y) << 24) | (uint32_t(y) << 8) | uint32_t(x);
        db->pb_put(int16_t(y), 0, 50, row.data());
    }
    // The plane's (0, 0) lies at canvas (3, 5); the bounds cover canvas rows 10..14, columns 8..14.
    c->origin_v = 3;
    c->origin_h = 5;
    // 5 rows by 7 columns in canvas coordinates. The first pixel, canvas (10, 8), is plane row 10
    // - 3 = 7 and column 8 - 5 = 3, so its value is 0x0A000703 and its coverage byte is 10.
    c->bounds = Rect{10, 8, 15, 15};
    pixel_handle pixels_block = keep(layer_to_pixel_handle(c));
    Handle coverage = keep(layer_coverage_to_byte_handle(c));
    ASSERT_NE(pixels_block, nullptr);
    ASSERT_NE(coverage, nullptr);
    Rect r{};
    get_pixel_handle_rect(pixels_block, &r);
    EXPECT_EQ(r.bottom, 5);
    EXPECT_EQ(r.right, 7);
    const auto* bytes = reinterpret_cast<const uint8_t*>(*coverage + 8);
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 7; ++j) {
            // Turns a place in the block back into a plane position: add the corner of the bounds,
            // then subtract the origin. The coverage block holds the pixel's top byte as it is,
            // not inverted.
            const int y = 10 + i - 3, x = 8 + j - 5;
            const uint32_t expect = (uint32_t(x + y) << 24) | (uint32_t(y) << 8) | uint32_t(x);
            EXPECT_EQ(pixels(pixels_block)[i * 7 + j], expect) << i << ", " << j;
            EXPECT_EQ(bytes[i * 7 + j], uint8_t(x + y)) << "the coverage byte, " << i << ", " << j;
        }
    // Empty bounds give no block.
    c->bounds = Rect{10, 8, 10, 15};
    // Top equals bottom here, so there are no rows although the width is still 7. Both functions
    // return null, as the block constructors do for a zero side.
    EXPECT_EQ(layer_to_pixel_handle(c), nullptr);
    EXPECT_EQ(layer_coverage_to_byte_handle(c), nullptr);
    c->origin_v = c->origin_h = 0;
    dispose_layer(c);
}

TEST_F(PixelHandles, PixelMapsDescribeTheBlocksOwnPixels) {
    pixel_handle block = keep(new_pixel_handle(3, 5));
    ASSERT_NE(block, nullptr);
    // The last pixel, index 14, is marked. Finding it at the same index through the view shows
    // that the view looks at the block's memory with rows of 5 * 4 = 20 bytes.
    pixels(block)[2 * 5 + 4] = 0x00ABCDEFu;
    CPixmap view;
    pixel_handle_to_pixmap(block, &view);
    ASSERT_TRUE(view.valid);
    EXPECT_EQ(view.width, 5);
    EXPECT_EQ(view.height, 3);
    EXPECT_EQ(view.row_bytes, 20);
    // The block remains the owner of the pixels, so the view must not outlive it.
    EXPECT_FALSE(view.owns_data);
    EXPECT_EQ(static_cast<uint32_t*>(view.data)[2 * 5 + 4], 0x00ABCDEFu);
    pixmap32* map = pixel_handle_to_pixmap32(block);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(pixmap32_rows(map), 3);
    EXPECT_EQ(pixmap32_columns(map), 5);
    EXPECT_EQ(pixmap32_pixels(map), pixels(block));
    // The map points into the block's pixels, which TearDown frees with the block. They are
    // detached before the map itself is freed.
    set_pixmap32_data(map, 0, 0, nullptr);
    free_offscreen_pixmap(map);
    // A damaged block (its Rect larger than its bytes) gives neither.
    Handle damaged = keep(NewHandle(8 + 4));
    // 12 bytes hold the Rect and a single pixel, while the Rect written next claims 10 * 10
    // pixels, or 400 bytes. The size has to be checked against the handle before any pixel is
    // reached.
    ASSERT_NE(damaged, nullptr);
    const Rect big{0, 0, 10, 10};
    std::memcpy(*damaged, &big, sizeof big);
    CPixmap none;
    pixel_handle_to_pixmap(damaged, &none);
    EXPECT_FALSE(none.valid);
    EXPECT_EQ(pixel_handle_to_pixmap32(damaged), nullptr);
}

TEST_F(PixelHandles, ABlockIsDrawnIntoTheRectangleOfThePortResampledToIt) {
    canvas* c = new_canvas(10, 10, nullptr, 0x00FFFFFF, false);
    ASSERT_NE(c, nullptr);
    viewtest::document_window win;
    ASSERT_NO_FATAL_FAILURE(win.open(c, 60, 60));
    // draw_pixel_handle takes no port argument; it draws into the current one, so the window is
    // made current first.
    set_port(win.window);
    pixel_handle block = keep(new_pixel_handle(2, 2));
    ASSERT_NE(block, nullptr);
    const uint32_t colours[4] = {0x112233, 0x445566, 0x778899, 0xAABBCC};
    std::memcpy(pixels(block), colours, sizeof colours);
    // Reads one window pixel, row first. Without a surface it returns 0xDEAD, which matches none
    // of the colours expected here, so the check fails.
    auto at = [&](int v, int h) {
        win32_surface s{};
        if (!win32_get_surface(win.window->native, &s)) return 0xDEADu;
        return s.pixels[size_t(s.client_y + v) * size_t(s.stride) + size_t(s.client_x + h)] & 0xFFFFFF;
    };
    draw_pixel_handle(block, Rect{10, 20, 12, 22});
    EXPECT_EQ(at(10, 20), 0x112233u);
    EXPECT_EQ(at(11, 21), 0xAABBCCu);
    // Twice the size: each pixel covers two by two.
    draw_pixel_handle(block, Rect{30, 30, 34, 34});
    // Window row 31 is (31 - 30) / 2 = 0 in the block, and column 32 is (32 - 30) / 2 = 1, so (31,
    // 32) shows the second colour. The values are exact: enlarging repeats pixels and does not
    // blend neighbours.
    EXPECT_EQ(at(31, 31), 0x112233u);
    EXPECT_EQ(at(31, 32), 0x445566u);
    EXPECT_EQ(at(33, 30), 0x778899u);
    EXPECT_EQ(at(33, 33), 0xAABBCCu);
    win.close();
    current_canvas = nullptr;
    dispose_layer(c);
}

// Through a byte block of the same size each pixel mixes towards the block's by the mask's weight (0
// copies, 255 leaves the port); without a block the pixels are copied; a block of another size draws
// nothing and is freed all the same when asked.
TEST_F(PixelHandles, ABlockIsDrawnThroughAMaskMixingByItsValues) {
    canvas* c = new_canvas(10, 10, nullptr, 0x00FFFFFF, false);
    ASSERT_NE(c, nullptr);
    viewtest::document_window win;
    ASSERT_NO_FATAL_FAILURE(win.open(c, 60, 60));
    set_port(win.window);
    auto at = [&](int v, int h) {
        win32_surface s{};
        if (!win32_get_surface(win.window->native, &s)) return 0xDEADu;
        return s.pixels[size_t(s.client_y + v) * size_t(s.stride) + size_t(s.client_x + h)] & 0xFFFFFF;
    };
    // Red rises from 0x20 to 0xF0 while green and blue fall, so the mixing is checked for positive
    // and negative differences.
    constexpr uint32_t kUnder = 0x2080F0, kOver = 0xF01040;
    struct mask_case {
        uint8_t m;
    };
    const mask_case cases[] = {{0}, {1}, {64}, {128}, {200}, {254}, {255}};
    const int16_t n = int16_t(std::size(cases));
    pixel_handle block = keep(new_pixel_handle(1, n));
    ASSERT_NE(block, nullptr);
    Handle mask = keep(new_byte_handle(1, n));
    ASSERT_NE(mask, nullptr);
    std::vector<uint32_t> under(size_t(n), kUnder);
    for (int i = 0; i < n; ++i) {
        // The block's top byte 0x7F must have no effect: the weight comes from the mask alone.
        pixels(block)[i] = 0x7F000000u | kOver;
        reinterpret_cast<uint8_t*>(*mask + 8)[i] = cases[i].m;
    }
    // Lays the known under colour at column 5, row 7, so that the mix has a defined starting
    // point. The position is given column first, unlike the Rect in the next call.
    copy_pixels_to_port(under.data(), 1, n, 5, 7);
    // The last argument is false because the mask is kept and TearDown will free it.
    draw_pixel_handle_masked(block, Rect{7, 5, 8, int16_t(5 + n)}, mask, false);
    for (int i = 0; i < n; ++i) {
        // The weight is in 1/32768 units. Mask 0 gives 32767, which with rounding still yields the
        // block's colour exactly, and mask 255 gives 0. For mask 128 the weight is 16319: red goes
        // from 32 towards 240 by (208 * 16319 + 0x4000) >> 15 = 104 and becomes 136.
        const int32_t w = ((255 - cases[i].m) * 257) >> 1;
        uint32_t expect = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            const int32_t d = int32_t((kUnder >> shift) & 0xFF), v = int32_t((kOver >> shift) & 0xFF);
            expect |= uint32_t(d + (((v - d) * w + 0x4000) >> 15)) << shift;
        }
        EXPECT_EQ(at(7, 5 + i), expect) << "mask value " << int(cases[i].m);
    }
    // No mask: a plain copy of the pixels.
    copy_pixels_to_port(under.data(), 1, n, 5, 20);
    // A null mask may come with the freeing flag set. The flag concerns the mask and not the pixel
    // block, which is drawn again below and freed in TearDown.
    draw_pixel_handle_masked(block, Rect{20, 5, 21, int16_t(5 + n)}, nullptr, true);
    EXPECT_EQ(at(20, 5), kOver);
    EXPECT_EQ(at(20, 5 + n - 1), kOver);
    // A mask of another size leaves the port as it was; the block asked to be freed is freed (the sanitizer
    // sees a leak otherwise).
    Handle small = new_byte_handle(1, 2);
    ASSERT_NE(small, nullptr);
    copy_pixels_to_port(under.data(), 1, n, 5, 30);
    // The mask has 2 columns against the block's 7. It was not passed to keep() because this call
    // frees it, even though it draws nothing; keeping it would free it twice.
    draw_pixel_handle_masked(block, Rect{30, 5, 31, int16_t(5 + n)}, small, true);
    EXPECT_EQ(at(30, 5), kUnder);
    EXPECT_EQ(at(30, 5 + n - 1), kUnder);
    // The window is closed and current_canvas cleared before the canvas is disposed, so neither is
    // left referring to a canvas that is gone.
    win.close();
    current_canvas = nullptr;
    dispose_layer(c);
}

} // namespace
