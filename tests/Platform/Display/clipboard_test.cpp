// The presenter's clipboard: PNG images in memory (the clipboard's picture form), the Western code page
// against UTF-8, and the headless clipboard that tests write as another program would.
#include <gtest/gtest.h>

#include <png.h>

#include <string>
#include <vector>

#include "Platform/Display/display.h"
#include "Platform/Display/western_text.h"
#include "support/png_bytes.h"

namespace {

// A PNG of the given header and no more than the header says, every row the same, made by libpng itself.
std::vector<uint8_t> png_of(uint32_t width, uint32_t height, int color_type, int bit_depth,
                            const std::vector<uint8_t>& row_bytes, bool interlaced = false) {
    return png_bytes::made(width, height, color_type, bit_depth, {row_bytes}, interlaced);
}

// The CRC of a PNG chunk (its type and data), so that an edited header stays well formed.
uint32_t chunk_crc(const uint8_t* p, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c ^ 0xFFFFFFFFu;
}

TEST(ClipboardImages, PngRoundTripKeepsEveryColour) {
    std::vector<uint32_t> pixels(7 * 5);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0xAB000000u | uint32_t(i * 0x030507u & 0xFFFFFF);
    std::vector<uint8_t> png;
    ASSERT_TRUE(display::encode_png(pixels.data(), 7, 5, 7, png));
    std::vector<uint32_t> back;
    int w = 0, h = 0;
    ASSERT_TRUE(display::decode_png(png.data(), png.size(), back, w, h));
    EXPECT_EQ(w, 7);
    EXPECT_EQ(h, 5);
    for (uint32_t& p : pixels)
        p &= 0x00FFFFFF;
    EXPECT_EQ(back, pixels) << "the top byte is not kept";
}

// Other programs' forms become opaque 0x00RRGGBB pixels; transparency is laid over white.
TEST(ClipboardImages, OtherFormsDecodeOverWhite) {
    struct row {
        const char* name;
        int color_type, bit_depth;
        std::vector<uint8_t> row_bytes;
        bool interlaced;
        uint32_t first, second;
    };
    const row rows[] = {
        {"grey", PNG_COLOR_TYPE_GRAY, 8, {0x40, 0xC0}, false, 0x404040, 0xC0C0C0},
        {"16-bit colour",
         PNG_COLOR_TYPE_RGB,
         16,
         {0x12, 0x12, 0x34, 0x34, 0x56, 0x56, 0xFF, 0xFF, 0, 0, 0, 0},
         false,
         0x123456,
         0xFF0000},
        {"alpha", PNG_COLOR_TYPE_RGBA, 8, {0, 0, 0, 0, 0, 0, 0, 0xFF}, false, 0xFFFFFF, 0x000000},
        {"half alpha",
         PNG_COLOR_TYPE_RGBA,
         8,
         {0, 0, 0, 0x80, 0xFF, 0xFF, 0xFF, 0x80},
         false,
         0x7F7F7F,
         0xFFFFFF},
        {"interlaced", PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6}, true, 0x010203, 0x040506},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::vector<uint8_t> png = png_of(2, 3, r.color_type, r.bit_depth, r.row_bytes, r.interlaced);
        ASSERT_FALSE(png.empty());
        std::vector<uint32_t> pixels;
        int w = 0, h = 0;
        ASSERT_TRUE(display::decode_png(png.data(), png.size(), pixels, w, h));
        ASSERT_EQ(pixels.size(), 6u);
        EXPECT_EQ(pixels[0], r.first);
        EXPECT_EQ(pixels[5], r.second);
    }
}

// Decoded with its alpha, a PNG keeps each pixel's alpha and its colours as they stand (not laid over
// anything), and tells whether any pixel is less than opaque; its RGBA encoding gives the same back.
TEST(ClipboardImages, AlphaIsKeptWhenAskedFor) {
    struct row {
        const char* name;
        int color_type;
        std::vector<uint8_t> row_bytes;
        bool has_alpha;
        uint32_t first, second;
    };
    const row rows[] = {
        {"opaque colour", PNG_COLOR_TYPE_RGB, {1, 2, 3, 4, 5, 6}, false, 0xFF010203, 0xFF040506},
        {"alpha", PNG_COLOR_TYPE_RGBA, {10, 20, 30, 0, 40, 50, 60, 0x80}, true, 0x000A141E, 0x8028323C},
        {"alpha all opaque",
         PNG_COLOR_TYPE_RGBA,
         {1, 2, 3, 0xFF, 4, 5, 6, 0xFF},
         false,
         0xFF010203,
         0xFF040506},
        {"grey with alpha",
         PNG_COLOR_TYPE_GRAY_ALPHA,
         {0x40, 0x10, 0xC0, 0xFF},
         true,
         0x10404040,
         0xFFC0C0C0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::vector<uint8_t> png = png_of(2, 3, r.color_type, 8, r.row_bytes);
        std::vector<uint32_t> pixels;
        int w = 0, h = 0;
        bool has_alpha = !r.has_alpha;
        ASSERT_TRUE(display::decode_png_with_alpha(png.data(), png.size(), pixels, w, h, &has_alpha));
        ASSERT_EQ(pixels.size(), 6u);
        EXPECT_EQ(has_alpha, r.has_alpha);
        EXPECT_EQ(pixels[0], r.first);
        EXPECT_EQ(pixels[5], r.second);
        std::vector<uint8_t> again;
        ASSERT_TRUE(display::encode_png_with_alpha(pixels.data(), 2, 3, 2, again));
        std::vector<uint32_t> back;
        ASSERT_TRUE(display::decode_png_with_alpha(again.data(), again.size(), back, w, h, nullptr));
        EXPECT_EQ(back, pixels);
    }
}

// Damaged data and images past the limits are refused before their rows are made.
TEST(ClipboardImages, DamagedOrHugePngsAreRefused) {
    std::vector<uint32_t> pixels(16, 0x123456);
    std::vector<uint8_t> good;
    ASSERT_TRUE(display::encode_png(pixels.data(), 4, 4, 4, good));
    std::vector<uint32_t> out;
    int w = 0, h = 0;
    for (size_t cut : {size_t(0), size_t(7), size_t(8), size_t(30), good.size() - 13}) {
        SCOPED_TRACE(cut);
        EXPECT_FALSE(display::decode_png(good.data(), cut, out, w, h));
        EXPECT_TRUE(out.empty());
    }
    // 40000 x 1 and 10000 x 6401: one side too long, or too many pixels (only the header is read).
    for (auto [width, height] : {std::pair<uint32_t, uint32_t>{40000, 1}, {10000, 6401}}) {
        SCOPED_TRACE(width);
        std::vector<uint8_t> header = png_of(1, 1, PNG_COLOR_TYPE_GRAY, 8, {0});
        // IHDR's width and height follow the signature, the chunk length and its type.
        for (int i = 0; i < 4; ++i) {
            header[16 + size_t(i)] = uint8_t(width >> (24 - 8 * i));
            header[20 + size_t(i)] = uint8_t(height >> (24 - 8 * i));
        }
        const uint32_t crc = chunk_crc(header.data() + 12, 17);
        for (int i = 0; i < 4; ++i)
            header[29 + size_t(i)] = uint8_t(crc >> (24 - 8 * i));
        EXPECT_FALSE(display::decode_png(header.data(), header.size(), out, w, h));
    }
}

TEST(WesternText, ConvertsBothWays) {
    struct row {
        const char* western;
        const char* utf8;
    };
    const row rows[] = {
        {"plain", "plain"},
        {"\x80 \x99 \x9F", "\xE2\x82\xAC \xE2\x84\xA2 \xC5\xB8"},
        {"\xE9\xFF", "\xC3\xA9\xC3\xBF"},
    };
    for (const row& r : rows) {
        EXPECT_EQ(display::western_to_utf8(r.western), r.utf8);
        EXPECT_EQ(display::utf8_to_western(r.utf8), r.western);
    }
    // What the code page lacks, and broken sequences, become "?"; its five holes too.
    EXPECT_EQ(display::utf8_to_western("\xE4\xB8\xAD \xF0\x9F\x98\x80 \xC3 \x80"), "? ? ? ?");
    EXPECT_EQ(display::western_to_utf8("\x81\x8D"), "??");
}

TEST(HeadlessClipboard, AnotherProgramsWriteQueuesOneNotice) {
    display::reset(display::make_headless(320, 200));
    display::clipboard_contents c;
    c.has_text = true;
    c.text = "x";
    display::current().write_clipboard(c);
    EXPECT_FALSE(display::current().has_pending()) << "our own write sends no notice";
    c.text = "y";
    display::write_clipboard_from_outside(c);
    display::input_event e;
    ASSERT_TRUE(display::current().poll_event(e));
    EXPECT_EQ(e.kind, display::input_kind::clipboard_changed);
    EXPECT_EQ(display::clipboard_now().text, "y");
    // The first button answers a question unless a test queued another.
    EXPECT_EQ(display::current().message_box("", "?", 4), 6);
    display::answer_next_message_box(7);
    EXPECT_EQ(display::current().message_box("", "?", 4), 7);
    display::reset();
}

} // namespace
