// Memory device contexts: device-independent sections made from a header, copied to and from a window's
// client area by BitBlt, and the headers and copies the stand-in refuses.
#include <cstring>

#include "win32_test_support.h"

namespace {

class MemoryDcTest : public Win32Test {
  protected:
    void SetUp() override {
        Win32Test::SetUp();
        register_class("Plain");
        window = CreateWindowExA(0, "Plain", "", WS_POPUP | WS_VISIBLE, 10, 10, 40, 30, nullptr, nullptr,
                                 nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        pump();
        ASSERT_TRUE(win32_get_surface(window, &surface));
        for (int r = 0; r < surface.height; ++r)
            for (int c = 0; c < surface.width; ++c)
                surface.pixels[r * surface.stride + c] = uint32_t(0x010000 * r + 0x000100 * c + 0x33);
    }
    uint32_t& client(int x, int y) {
        return surface
            .pixels[size_t(surface.client_y + y) * size_t(surface.stride) + size_t(surface.client_x + x)];
    }
    static BITMAPINFO header(int width, int height, int bits) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = WORD(bits);
        info.bmiHeader.biCompression = BI_RGB;
        return info;
    }
    HWND window = nullptr;
    win32_surface surface{};
};

TEST_F(MemoryDcTest, ABottomUpSectionTakesTheWindowsPixelsAndGivesThemBack) {
    HDC dc = GetDC(window);
    HDC memory = CreateCompatibleDC(dc);
    ASSERT_NE(memory, nullptr);
    BITMAPINFO info = header(3, 2, 24);
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(section, nullptr);
    ASSERT_NE(bits, nullptr);
    HGDIOBJ old = SelectObject(memory, section);
    EXPECT_NE(old, nullptr);
    EXPECT_TRUE(BitBlt(memory, 0, 0, 3, 2, dc, 5, 4, SRCCOPY));
    // Rows of 9 bytes padded to 12; the last row of the section is the top row copied.
    auto* b = static_cast<uint8_t*>(bits);
    const uint32_t top_left = client(5, 4), top_middle = client(6, 4), bottom_left = client(5, 5);
    EXPECT_EQ(b[12 + 0], uint8_t(top_left));
    EXPECT_EQ(b[12 + 1], uint8_t(top_left >> 8));
    EXPECT_EQ(b[12 + 2], uint8_t(top_left >> 16));
    EXPECT_EQ(b[0], uint8_t(bottom_left));
    EXPECT_EQ(b[1], uint8_t(bottom_left >> 8));
    // Changed and copied back, elsewhere.
    b[0] = 0x11;
    b[1] = 0x22;
    b[2] = 0x44;
    EXPECT_TRUE(BitBlt(dc, 20, 10, 3, 2, memory, 0, 0, SRCCOPY));
    EXPECT_EQ(client(20, 11) & 0xFFFFFF, 0x442211u);
    EXPECT_EQ(client(21, 10) & 0xFFFFFF, top_middle & 0xFFFFFF)
        << "the top row's middle pixel came from (6, 4)";
    // A section selected into a context stays until it is selected out.
    EXPECT_FALSE(DeleteObject(section));
    SelectObject(memory, old);
    EXPECT_TRUE(DeleteObject(section));
    EXPECT_TRUE(DeleteDC(memory));
    EXPECT_FALSE(DeleteDC(memory));
    ReleaseDC(window, dc);
}

TEST_F(MemoryDcTest, UnsupportedSectionsAndCopiesAreRefused) {
    struct row {
        const char* what;
        int width, height, bits;
        DWORD compression;
    };
    const row rows[] = {{"16 bits", 4, 4, 16, BI_RGB},
                        {"no width", 0, 4, 24, BI_RGB},
                        {"no height", 4, 0, 24, BI_RGB},
                        {"compressed", 4, 4, 24, 1},
                        {"too wide", 20000, 1, 32, BI_RGB}};
    HDC memory = CreateCompatibleDC(nullptr);
    for (const row& r : rows) {
        BITMAPINFO info = header(r.width, r.height, r.bits);
        info.bmiHeader.biCompression = r.compression;
        void* bits = reinterpret_cast<void*>(1);
        EXPECT_EQ(CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr) << r.what;
        EXPECT_EQ(bits, nullptr) << r.what;
    }
    BITMAPINFO info = header(2, -2, 32);
    void* bits = nullptr;
    HBITMAP top_down = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(top_down, nullptr);
    HDC dc = GetDC(window);
    // Nothing selected, another operation, or two memory contexts: no copy.
    EXPECT_FALSE(BitBlt(memory, 0, 0, 2, 2, dc, 0, 0, SRCCOPY));
    SelectObject(memory, top_down);
    EXPECT_FALSE(BitBlt(memory, 0, 0, 2, 2, dc, 0, 0, 0x00EE0086));
    HDC other = CreateCompatibleDC(nullptr);
    EXPECT_FALSE(BitBlt(memory, 0, 0, 2, 2, other, 0, 0, SRCCOPY));
    // Parts outside the client area or the section are left alone.
    EXPECT_TRUE(BitBlt(memory, 0, 0, 2, 2, dc, -1, -1, SRCCOPY));
    const auto* p = static_cast<const uint8_t*>(bits);
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[12], uint8_t(client(0, 0)));
    DeleteDC(other);
    DeleteDC(memory);
    DeleteObject(top_down);
    ReleaseDC(window, dc);
}

} // namespace
