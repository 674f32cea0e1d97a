// Layered windows mixed over the windows beneath by their picture's alpha and a constant alpha, owned
// windows kept above their owners whatever SetWindowPos asks, and word-wrapped text into memory contexts.
#include "win32_test_support.h"

#include <cstring>
#include <vector>

namespace {

class LayeredTest : public Win32Test {
  protected:
    void SetUp() override {
        Win32Test::SetUp();
        register_class("Plain");
    }
    HWND solid(int x, int y, int w, int h, uint32_t colour, HWND owner = nullptr, DWORD ex_style = 0) {
        HWND hwnd = CreateWindowExA(ex_style, "Plain", "", WS_POPUP | WS_VISIBLE, x, y, w, h, owner, nullptr,
                                    nullptr, nullptr);
        pump();
        win32_surface s{};
        EXPECT_TRUE(win32_get_surface(hwnd, &s));
        for (int r = 0; r < s.height; ++r)
            for (int c = 0; c < s.width; ++c)
                s.pixels[r * s.stride + c] = colour;
        return hwnd;
    }
    uint32_t pixel(int x, int y) {
        pump();
        win32_present();
        int w = 0;
        const uint32_t* f = win32_frame_pixels(&w, nullptr);
        return f ? f[size_t(y) * size_t(w) + size_t(x)] & 0xFFFFFF : 0xDEADBEEF;
    }
    // A memory context holding a 32-bit top-down section of w x h pixels filled with one value.
    struct section {
        HDC dc = nullptr;
        HBITMAP bitmap = nullptr;
        uint32_t* bits = nullptr;
        section(int w, int h, uint32_t fill) {
            BITMAPINFO info{};
            info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
            info.bmiHeader.biWidth = w;
            info.bmiHeader.biHeight = -h;
            info.bmiHeader.biPlanes = 1;
            info.bmiHeader.biBitCount = 32;
            info.bmiHeader.biCompression = BI_RGB;
            dc = CreateCompatibleDC(nullptr);
            void* b = nullptr;
            bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &b, nullptr, 0);
            bits = static_cast<uint32_t*>(b);
            for (int i = 0; i < w * h; ++i)
                bits[i] = fill;
            SelectObject(dc, bitmap);
        }
        ~section() {
            SelectObject(dc, dc);
            DeleteObject(bitmap);
            DeleteDC(dc);
        }
    };
};

TEST_F(LayeredTest, APictureIsMixedByItsAlphaAndTheConstantAlpha) {
    solid(0, 0, 400, 300, 0x0000FF); // blue beneath
    HWND layered = solid(50, 50, 100, 100, 0xFFFFFF, nullptr, WS_EX_LAYERED);
    EXPECT_EQ(pixel(60, 60), 0xFFFFFFu) << "until its picture is set, its surface shows";
    struct row {
        const char* what;
        uint32_t premultiplied; // alpha in the top byte
        BYTE constant;
        uint32_t expected;
    };
    const row rows[] = {
        {"opaque red", 0xFFFF0000, 255, 0xFF0000},
        {"fully transparent", 0x00000000, 255, 0x0000FF},
        {"half-covering red", 0x80800000, 255, 0x80007F},
        {"opaque red at half the constant alpha", 0xFFFF0000, 128, 0x80007F},
        {"opaque red with no constant alpha", 0xFFFF0000, 0, 0x0000FF},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        section picture(100, 100, r.premultiplied);
        POINT position{50, 50}, origin{0, 0};
        SIZE size{100, 100};
        BLENDFUNCTION blend{AC_SRC_OVER, 0, r.constant, AC_SRC_ALPHA};
        ASSERT_TRUE(UpdateLayeredWindow(layered, nullptr, &position, &size, picture.dc, &origin, 0, &blend,
                                        ULW_ALPHA));
        EXPECT_EQ(pixel(60, 60), r.expected);
        EXPECT_EQ(pixel(160, 60), 0x0000FFu) << "nothing beside the window changes";
    }
    // A window without the layered style, or a blend other than ULW_ALPHA, is refused.
    HWND plain = solid(200, 50, 50, 50, 0x00FF00);
    section picture(50, 50, 0xFFFF0000);
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    EXPECT_FALSE(
        UpdateLayeredWindow(plain, nullptr, nullptr, nullptr, picture.dc, nullptr, 0, &blend, ULW_ALPHA));
    EXPECT_FALSE(UpdateLayeredWindow(layered, nullptr, nullptr, nullptr, picture.dc, nullptr, 0, &blend, 0));
    EXPECT_EQ(pixel(210, 60), 0x00FF00u);
}

TEST_F(LayeredTest, OwnedWindowsStayAboveTheirOwnersAtEveryDepth) {
    HWND frame = solid(0, 0, 400, 300, 0x0000FF);
    HWND screen = solid(50, 50, 200, 200, 0xFF0000, frame);
    HWND pane = solid(100, 100, 50, 50, 0x00FF00, screen);
    // Placed after its owner, a window still shows above it; a window it owns stays above it.
    SetWindowPos(screen, frame, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(pixel(60, 60), 0xFF0000u);
    EXPECT_EQ(pixel(110, 110), 0x00FF00u);
    SetWindowPos(screen, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(pixel(110, 110), 0x00FF00u) << "the pane is not covered by the window that owns it";
    SetWindowPos(pane, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(pixel(110, 110), 0x00FF00u);
}

TEST_F(LayeredTest, TextIsWrappedIntoItsRectangleInTheTextColour) {
    section target(200, 80, 0xFFFFFFFF);
    HFONT font = CreateFontA(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, CLEARTYPE_QUALITY, 0,
                             "sans-serif");
    ASSERT_NE(font, nullptr);
    SelectObject(target.dc, font);
    SetBkMode(target.dc, TRANSPARENT);
    SetTextColor(target.dc, RGB(200, 0, 0));
    RECT one_line{10, 10, 190, 70};
    const int single = DrawTextA(target.dc, "Short", -1, &one_line, DT_WORDBREAK);
    EXPECT_GT(single, 10);
    RECT wrapped{10, 10, 70, 79};
    section second(200, 80, 0xFFFFFFFF);
    SelectObject(second.dc, font);
    SetTextColor(second.dc, RGB(200, 0, 0));
    const int lines = DrawTextA(second.dc, "Several short words wrap here", -1, &wrapped, DT_WORDBREAK);
    EXPECT_GE(lines, 3 * single) << "the words take several lines";
    int reddish = 0, outside = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 200; ++x) {
            const uint32_t p = second.bits[y * 200 + x];
            const bool inked = (p & 0xFFFFFF) != 0xFFFFFF;
            if (inked && (x < 10 || x >= 70 || y < 10)) ++outside;
            if (inked && ((p >> 16) & 0xFF) > ((p >> 8) & 0xFF) + 20) ++reddish;
        }
    EXPECT_EQ(outside, 0) << "nothing is drawn outside the rectangle";
    EXPECT_GT(reddish, 30) << "the text is in the text colour";
    char face[LF_FACESIZE] = {};
    EXPECT_GT(GetTextFaceA(second.dc, sizeof face, face), 0);
    HFONT missing =
        CreateFontA(-10, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "No Such Face Qzx");
    SelectObject(second.dc, missing);
    GetTextFaceA(second.dc, sizeof face, face);
    EXPECT_STRNE(face, "No Such Face Qzx") << "another face stands in for one the system does not have";
    SelectObject(second.dc, font);
    DeleteObject(missing);
    DeleteObject(font);
    EXPECT_FALSE(DeleteObject(GetStockObject(DEFAULT_GUI_FONT))) << "stock objects stay";
}

} // namespace
