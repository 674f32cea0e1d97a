// Composition of the window surfaces into the presenter's frame: z-order, clipping of children to
// their parent's client area, hidden and minimised windows.
#include "win32_test_support.h"

namespace {

// Each test writes colours straight into the window surfaces instead of painting them, then reads
// single pixels of the composed frame, so a failure points at the composition and not at drawing
// code.
class ComposeTest : public Win32Test {
  protected:
    void SetUp() override {
        Win32Test::SetUp();
        register_class("Plain");
    }
    // A borderless popup whose whole surface is one colour (top byte, red, green, blue).
    HWND solid(int x, int y, int w, int h, uint32_t colour, HWND parent = nullptr) {
        // The parent decides the kind of window: with one it becomes a child placed in the
        // parent's client coordinates, without one a popup placed on the screen.
        DWORD style = parent ? WS_CHILD | WS_VISIBLE : WS_POPUP | WS_VISIBLE;
        HWND hwnd = CreateWindowExA(0, "Plain", "", style, x, y, w, h, parent, nullptr, nullptr, nullptr);
        // Creation leaves an erase pending; it has to run before the fill, or it would wipe the
        // colour later.
        pump();
        win32_surface s{};
        EXPECT_TRUE(win32_get_surface(hwnd, &s));
        for (int r = 0; r < s.height; ++r)
            for (int c = 0; c < s.width; ++c)
                s.pixels[r * s.stride + c] = colour;
        return hwnd;
    }
    // Composes a fresh frame and returns the colour at a screen position. The top byte is masked
    // off, so the value for a missing frame, whose top byte is set, can never equal a real colour.
    uint32_t pixel(int x, int y) {
        pump();
        win32_present();
        int w = 0;
        const uint32_t* f = win32_frame_pixels(&w, nullptr);
        return f ? f[size_t(y) * size_t(w) + size_t(x)] & 0xFFFFFF : 0xDEADBEEF;
    }
};

TEST_F(ComposeTest, TheTopWindowCoversTheOneBelowAndBringingToTopSwapsThem) {
    // Red covers 100 to 299 and blue 200 to 399 on both axes, so 250 lies in the overlap and 150
    // in red alone.
    HWND red = solid(100, 100, 200, 200, 0xFF0000);
    HWND blue = solid(200, 200, 200, 200, 0x0000FF);
    EXPECT_EQ(pixel(250, 250), 0x0000FFu) << "the later window is on top";
    EXPECT_EQ(pixel(150, 150), 0xFF0000u);
    BringWindowToTop(red);
    EXPECT_EQ(pixel(250, 250), 0xFF0000u);
    // The flags make the zero position and size ignored; only the z-order changes.
    SetWindowPos(red, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(pixel(250, 250), 0x0000FFu);
    ShowWindow(blue, SW_HIDE);
    EXPECT_EQ(pixel(250, 250), 0xFF0000u) << "a hidden window is not drawn";
    ShowWindow(red, SW_MINIMIZE);
    EXPECT_EQ(pixel(250, 250), 0x3A6EA5u) << "nor is a minimised one: the desktop shows";
}

TEST_F(ComposeTest, ChildrenAreClippedToTheirParentsClientArea) {
    HWND parent = solid(100, 100, 200, 200, 0x00FF00);
    // In client coordinates the child spans 150 to 249 but its parent ends at 199. Of the points
    // probed, 160 is in both, 210 in the child only and 140 in the parent only.
    HWND child = solid(150, 150, 100, 100, 0xFFFF00, parent);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(pixel(100 + 160, 100 + 160), 0xFFFF00u) << "inside both";
    EXPECT_EQ(pixel(100 + 210, 100 + 210), 0x3A6EA5u) << "the child's part outside its parent is not drawn";
    EXPECT_EQ(pixel(100 + 140, 100 + 140), 0x00FF00u);
    MoveWindow(child, 0, 0, 50, 50, TRUE);
    pump(); // the resized child is repainted (erased) first
    win32_surface s{};
    ASSERT_TRUE(win32_get_surface(child, &s));
    EXPECT_EQ(s.width, 50);
    for (int r = 0; r < s.height; ++r)
        for (int c = 0; c < s.width; ++c)
            s.pixels[r * s.stride + c] = 0x123456;
    EXPECT_EQ(pixel(110, 110), 0x123456u);
    EXPECT_EQ(pixel(160, 160), 0x00FF00u) << "the child's old place shows its parent again";
}

TEST_F(ComposeTest, OwnedAndTopMostWindowsStayAboveTheOthers) {
    HWND owner = solid(100, 100, 300, 300, 0xFF0000);
    // Not made with solid(), which would turn a window with a parent into a child; for a popup
    // this argument names the owner.
    HWND palette = CreateWindowExA(0, "Plain", "", WS_POPUP | WS_VISIBLE, 150, 150, 50, 50, owner, nullptr,
                                   nullptr, nullptr);
    HWND topmost = CreateWindowExA(WS_EX_TOPMOST, "Plain", "", WS_POPUP | WS_VISIBLE, 300, 300, 50, 50,
                                   nullptr, nullptr, nullptr, nullptr);
    // Created last and spanning 120 to 419, it overlaps the owner and encloses both small windows.
    HWND other = solid(120, 120, 300, 300, 0x0000FF);
    pump();
    for (HWND h : {palette, topmost}) {
        win32_surface s{};
        ASSERT_TRUE(win32_get_surface(h, &s));
        std::fill(s.pixels, s.pixels + s.stride * s.height, h == palette ? 0x00FF00u : 0xFFFF00u);
    }
    EXPECT_EQ(pixel(160, 160), 0x0000FFu) << "the other window covers the owner and its palette";
    EXPECT_EQ(pixel(310, 310), 0xFFFF00u) << "a top-most window stays above a newer one";
    // Activating the owner must raise two windows: 160 lies in the palette, while 130 lies in the
    // owner and the other window but outside the palette.
    SetActiveWindow(owner);
    EXPECT_EQ(pixel(160, 160), 0x00FF00u) << "the palette comes up with its owner, above it";
    EXPECT_EQ(pixel(130, 130), 0xFF0000u);
    EXPECT_EQ(pixel(310, 310), 0xFFFF00u);
    BringWindowToTop(other);
    EXPECT_EQ(pixel(310, 310), 0xFFFF00u);
}

} // namespace
