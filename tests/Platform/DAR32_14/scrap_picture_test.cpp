// The scrap's picture form read back row by row: plain 24- and 32-bit bitmaps come out opaque, a 32-bit
// bitmap whose bit fields name an alpha keeps each pixel's transparency, and headers, masks and sizes that
// do not hold are refused.
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_scrap.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace scrap_picture_test {

void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// A 2 x 1 scrap picture: the 10-byte frame header, a bitmap header of `header` bytes (with the colour masks
// after a 40-byte one when `fields`), then one row of two pixels: 0x80 blue, 0x40 green, 0x20 red with
// alpha 0x30, and 0x01, 0x02, 0x03 with alpha 0xFF (3 bytes each at 24 bits).
struct scrap_form {
    const char* name;
    uint32_t header;
    uint16_t depth;
    uint32_t compression;
    uint32_t masks[4];
    bool taken;
    uint32_t first, second;
    size_t cut = 0; // bytes cut off the end
};

std::vector<uint8_t> scrap_bytes(const scrap_form& f) {
    const size_t masks_after = f.compression == 3 && f.header == 40 ? 12 : 0;
    const size_t row = 8; // two 32-bit pixels, or 6 bytes of 24-bit pixels padded to 8
    std::vector<uint8_t> b(10 + f.header + masks_after + row, 0);
    b[6] = 1;
    b[8] = 2;
    uint8_t* h = b.data() + 10;
    put32(b, 10, f.header);
    put32(b, 14, 2);
    put32(b, 18, 1);
    h[12] = 1;
    h[14] = uint8_t(f.depth);
    put32(b, 26, f.compression);
    if (f.compression == 3) {
        for (int i = 0; i < 3; ++i)
            put32(b, 10 + 40 + size_t(i) * 4, f.masks[i]);
        if (f.header >= 56) put32(b, 10 + 52, f.masks[3]);
    }
    uint8_t* bits = b.data() + 10 + f.header + masks_after;
    const uint8_t pixels32[8] = {0x80, 0x40, 0x20, 0x30, 0x01, 0x02, 0x03, 0xFF};
    const uint8_t pixels24[6] = {0x80, 0x40, 0x20, 0x01, 0x02, 0x03};
    if (f.depth == 32)
        std::memcpy(bits, pixels32, 8);
    else
        std::memcpy(bits, pixels24, 6);
    b.resize(b.size() - f.cut);
    return b;
}

TEST(ScrapPicture, BitmapFormsAreReadOrRefused) {
    constexpr uint32_t kFields[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    constexpr uint32_t kNoAlpha[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0};
    constexpr uint32_t kSwapped[4] = {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000};
    constexpr uint32_t kOddAlpha[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x0F000000};
    const scrap_form forms[] = {
        {"24-bit", 40, 24, 0, {}, true, 0x00204080, 0x00030201},
        {"32-bit, top byte unused", 40, 32, 0, {}, true, 0x00204080, 0x00030201},
        {"32-bit, long header without fields", 124, 32, 0, {}, true, 0x00204080, 0x00030201},
        {"bit fields with alpha",
         124,
         32,
         3,
         {kFields[0], kFields[1], kFields[2], kFields[3]},
         true,
         0xCF204080,
         0x00030201},
        {"bit fields with alpha, 56-byte header",
         56,
         32,
         3,
         {kFields[0], kFields[1], kFields[2], kFields[3]},
         true,
         0xCF204080,
         0x00030201},
        {"bit fields after a 40-byte header",
         40,
         32,
         3,
         {kFields[0], kFields[1], kFields[2], 0},
         true,
         0x00204080,
         0x00030201},
        {"bit fields without alpha",
         124,
         32,
         3,
         {kNoAlpha[0], kNoAlpha[1], kNoAlpha[2], 0},
         true,
         0x00204080,
         0x00030201},
        {"colour masks in another order",
         124,
         32,
         3,
         {kSwapped[0], kSwapped[1], kSwapped[2], kSwapped[3]},
         false,
         0,
         0},
        {"an alpha mask of four bits",
         124,
         32,
         3,
         {kOddAlpha[0], kOddAlpha[1], kOddAlpha[2], kOddAlpha[3]},
         false,
         0,
         0},
        {"bit fields at 24 bits", 40, 24, 3, {kFields[0], kFields[1], kFields[2], 0}, false, 0, 0},
        {"run-length compressed", 40, 32, 1, {}, false, 0, 0},
        {"rows cut short", 124, 32, 3, {kFields[0], kFields[1], kFields[2], kFields[3]}, false, 0, 0, 1},
        {"masks cut short", 40, 32, 3, {kFields[0], kFields[1], kFields[2], 0}, false, 0, 0, 14},
    };
    for (const scrap_form& f : forms) {
        SCOPED_TRACE(f.name);
        const std::vector<uint8_t> bytes = scrap_bytes(f);
        Handle h = NewHandle(int32_t(bytes.size()));
        ASSERT_NE(h, nullptr);
        std::memcpy(*h, bytes.data(), bytes.size());
        uint32_t out[2] = {0xDEADBEEF, 0xDEADBEEF};
        EXPECT_EQ(draw_scrap_picture_rows(h, 1, 2, 0, 1, out), f.taken);
        if (f.taken) {
            EXPECT_EQ(out[0], f.first) << std::hex << out[0];
            EXPECT_EQ(out[1], f.second) << std::hex << out[1];
        }
        free_handle(h);
    }
}

} // namespace scrap_picture_test
