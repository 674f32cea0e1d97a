// The window layer's clipboard callback: a bitmap on the system clipboard is offered as a 10-byte scrap
// header, a 24-bit bitmap header and bottom-up rows padded to four bytes.
#include <gtest/gtest.h>

#include <cstring>

#include "AppShell/window_procs.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_start.h"
#include "Platform/Win32/win32.h"

namespace {

constexpr uint32_t kPictType = 0x50494354; // 'PICT'
constexpr intptr_t kBitmapKind = 2;

uint16_t le16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}
uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void put_bitmap_on_clipboard(HBITMAP bitmap) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_BITMAP, bitmap);
    CloseClipboard();
}

TEST(ClipboardCallback, BitmapOfferedAs24BitRows) {
    // 3 x 2 pixels: rows of 9 bytes padded to 12; top row red, green, blue; bottom row white, black, grey.
    const uint32_t pixels[6] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x808080};
    put_bitmap_on_clipboard(CreateBitmap(3, 2, 1, 32, pixels));

    int32_t size = 0;
    EXPECT_EQ(platform_callback(0, kBitmapKind, nullptr, nullptr, kPictType, nullptr, &size), 1);
    EXPECT_EQ(size, 12 * 2 + 50) << "only the size without a destination";

    Handle h = NewHandle(0);
    ASSERT_NE(h, nullptr);
    size = 0;
    ASSERT_EQ(platform_callback(0, kBitmapKind, nullptr, h, kPictType, nullptr, &size), 1);
    ASSERT_EQ(size, 74);
    const auto* out = reinterpret_cast<const uint8_t*>(*h);
    EXPECT_EQ(le16(out), 74);
    EXPECT_EQ(le16(out + 2), 0);
    EXPECT_EQ(le16(out + 4), 0);
    EXPECT_EQ(le16(out + 6), 2) << "height";
    EXPECT_EQ(le16(out + 8), 3) << "width";
    const uint8_t* header = out + 10;
    EXPECT_EQ(le32(header), 40u);
    EXPECT_EQ(le32(header + 4), 3u);
    EXPECT_EQ(le32(header + 8), 2u);
    EXPECT_EQ(le16(header + 12), 1) << "planes";
    EXPECT_EQ(le16(header + 14), 24) << "bits per pixel";
    EXPECT_EQ(le32(header + 16), 0u) << "no compression";
    EXPECT_EQ(le32(header + 20), 24u) << "image size";
    EXPECT_EQ(le32(header + 24), 2800u);
    EXPECT_EQ(le32(header + 28), 2800u);
    EXPECT_EQ(le32(header + 32), 0u) << "no colour table";
    // Rows bottom-up, blue, green, red per pixel.
    const uint8_t bottom[9] = {0xFF, 0xFF, 0xFF, 0, 0, 0, 0x80, 0x80, 0x80};
    const uint8_t top[9] = {0, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0};
    EXPECT_EQ(std::memcmp(out + 50, bottom, 9), 0);
    EXPECT_EQ(std::memcmp(out + 62, top, 9), 0);
    free_handle(h);

    EXPECT_EQ(platform_callback(2, kBitmapKind, nullptr, nullptr, 0, nullptr, nullptr), 1);
    if (scrap_globals* scrap = layer_scrap_globals()) {
        EXPECT_EQ(scrap->size, 74);
    }
}

// Without a bitmap, and for a kind the callback does not offer, the layer is told there is no such scrap.
TEST(ClipboardCallback, NoBitmapAnswersNoScrap) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    const intptr_t kinds[] = {kBitmapKind, 5};
    for (intptr_t kind : kinds) {
        int32_t size = 0;
        EXPECT_EQ(platform_callback(0, kind, nullptr, nullptr, kPictType, nullptr, &size), 0) << kind;
        EXPECT_EQ(size, -102) << kind;
        EXPECT_EQ(platform_callback(2, kind, nullptr, nullptr, 0, nullptr, nullptr), 0) << kind;
    }
}

} // namespace
