// The frame's menu bar: drawn in the composed frame, and tracked with injected input.
#include "win32_test_support.h"

#include <cstdio>
#include <fstream>
#include <png.h>

namespace {

// Reads an 8-bit RGB PNG back into 0x00RRGGBB pixels; empty on failure.
std::vector<uint32_t> read_png(const std::string& path, int& width, int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    std::vector<uint32_t> out;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return out;
    width = int(image.width);
    height = int(image.height);
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        out.push_back((rgb[i] << 16) | (rgb[i + 1] << 8) | rgb[i + 2]);
    return out;
}

class MenuBarTest : public Win32Test {
  protected:
    void SetUp() override {
        Win32Test::SetUp();
        intl = LoadLibraryA("GessaryIntl.dll");
        ASSERT_NE(intl, nullptr);
        register_class("Frame");
        frame = CreateWindowExA(WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE, "Frame", "Gessary Sparlite",
                                WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1280, 800, nullptr,
                                LoadMenuA(intl, "VOVMenu"), nullptr, nullptr);
        ASSERT_NE(frame, nullptr);
        pump();
        message_log().clear();
    }
    POINT title_centre(int index) {
        RECT r{};
        EXPECT_TRUE(win32_menu_bar_title_rect(frame, index, &r));
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // Centre of item `index` of the drop-down below title `title`: items are 20 high from 2 below
    // the bar, separators 8.
    POINT item_point(int title, int index) {
        RECT r{};
        win32_menu_bar_title_rect(frame, title, &r);
        HMENU popup = GetSubMenu(GetMenu(frame), title);
        int y = r.bottom + 2;
        for (int i = 0; i < index; ++i)
            y += (GetMenuState(popup, UINT(i), MF_BYPOSITION) & MF_SEPARATOR) ? 8 : 20;
        bool separator = GetMenuState(popup, UINT(index), MF_BYPOSITION) & MF_SEPARATOR;
        return POINT{r.left + 30, y + (separator ? 4 : 10)};
    }
    HMODULE intl = nullptr;
    HWND frame = nullptr;
};

TEST_F(MenuBarTest, TheComposedFrameShowsTheMenuBarWithItsTitles) {
    win32_present();
    int w = 0, h = 0;
    const uint32_t* px = display::frame(&w, &h);
    ASSERT_NE(px, nullptr);
    ASSERT_EQ(w, 1280);
    auto at = [&](int x, int y) { return px[size_t(y) * size_t(w) + size_t(x)] & 0xFFFFFF; };
    RECT first{}, help{};
    ASSERT_TRUE(win32_menu_bar_title_rect(frame, 0, &first));
    ASSERT_TRUE(win32_menu_bar_title_rect(frame, 1, &help));
    const uint32_t menu_face = 0xD4D0C8, caption = 0x0A246A;
    EXPECT_EQ(at(help.right + 40, first.top + 2), menu_face) << "the bar beyond the last title";
    EXPECT_EQ(at(600, GetSystemMetrics(SM_CYFRAME) + 2), caption) << "the active title bar";
    // The first title leaves dark text pixels inside its rectangle.
    int dark = 0;
    for (int y = first.top; y < first.bottom; ++y)
        for (int x = first.left; x < first.right; ++x)
            if (((at(x, y) >> 16) & 0xFF) < 0x60) ++dark;
    EXPECT_GT(dark, 10);
    // The frame written as a PNG holds the same pixels: the bar, its title bar and the titles' text.
    std::string path = runtime_dir + "/frame.png";
    ASSERT_TRUE(display::write_frame_png(path));
    int pw = 0, ph = 0;
    std::vector<uint32_t> png = read_png(path, pw, ph);
    ASSERT_EQ(pw, 1280);
    ASSERT_EQ(ph, 800);
    EXPECT_EQ(png[size_t(first.top + 2) * 1280 + size_t(help.right + 40)], menu_face);
    EXPECT_EQ(png[size_t(GetSystemMetrics(SM_CYFRAME) + 2) * 1280 + 600], caption);
    for (int y = first.top; y < first.bottom; ++y)
        for (int x = first.left; x < first.right; ++x)
            EXPECT_EQ(png[size_t(y) * 1280 + size_t(x)], at(x, y)) << x << "," << y;
}

// "&&" in a title is drawn as one ampersand and a single "&" (the mnemonic's mark) not at all: the title
// with "&&" is wider than the same letters without it, the one with "&" as wide.
TEST_F(MenuBarTest, AnAmpersandIsDrawnOnlyWhenDoubled) {
    HMENU bar = GetMenu(frame);
    const int first = GetMenuItemCount(bar);
    for (const char* title : {"AB", "A&&B", "A&B"})
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), title);
    DrawMenuBar(frame);
    auto width = [&](int index) {
        RECT r{};
        EXPECT_TRUE(win32_menu_bar_title_rect(frame, first + index, &r));
        return r.right - r.left;
    };
    EXPECT_GT(width(1), width(0)) << "A&&B shows its ampersand";
    EXPECT_EQ(width(2), width(0)) << "A&B shows no ampersand";
}

TEST_F(MenuBarTest, TrackingFollowsInjectedInputToTheChosenItem) {
    HMENU bar = GetMenu(frame);
    const struct {
        const char* how;
        int title, item;
        bool click_title_first;
    } cases[] = {{"press on the title, drag to the item, release", 1, 3, false},
                 {"click the title, then click the item", 0, 3, true}};
    for (const auto& c : cases) {
        POINT t = title_centre(c.title);
        POINT i = item_point(c.title, c.item);
        if (c.click_title_first) {
            display::inject_mouse_up(t.x, t.y);
            display::inject_mouse_move(i.x, i.y);
            display::inject_mouse_down(i.x, i.y);
        } else {
            display::inject_mouse_move(t.x + 1, t.y);
            display::inject_mouse_move(i.x, i.y, display::button_left);
        }
        display::inject_mouse_up(i.x, i.y);
        int menu_index = -2, item_index = -2;
        UINT command = win32_track_menu_bar(frame, t, &menu_index, &item_index);
        EXPECT_EQ(command, GetMenuItemID(GetSubMenu(bar, c.title), c.item)) << c.how;
        EXPECT_EQ(menu_index, c.title) << c.how;
        EXPECT_EQ(item_index, c.item) << c.how;
    }
    EXPECT_GE(count_of(frame, WM_INITMENU), 2);
    EXPECT_GE(count_of(frame, WM_INITMENUPOPUP), 2);
    EXPECT_GE(count_of(frame, WM_EXITMENULOOP), 2);
}

TEST_F(MenuBarTest, NothingIsChosenOnEscapeOutsideDisabledItemsOrSeparators) {
    HMENU bar = GetMenu(frame);
    HMENU popup = GetSubMenu(bar, 0);
    EnableMenuItem(popup, 0, MF_BYPOSITION | MF_GRAYED);
    int separator = -1;
    for (int i = 0; i < GetMenuItemCount(popup); ++i)
        if (GetMenuState(popup, UINT(i), MF_BYPOSITION) & MF_SEPARATOR) separator = i;
    ASSERT_GE(separator, 0);
    POINT t = title_centre(0);
    const struct {
        const char* how;
        POINT release;
        bool escape;
    } cases[] = {{"release on a greyed item", item_point(0, 0), false},
                 {"release on a separator", item_point(0, separator), false},
                 {"release far from the menu", POINT{900, 600}, false},
                 {"escape", t, true}};
    for (const auto& c : cases) {
        if (c.escape) display::inject_key_down(VK_ESCAPE);
        display::inject_mouse_move(c.release.x, c.release.y, display::button_left);
        display::inject_mouse_up(c.release.x, c.release.y);
        int menu_index = 0, item_index = 0;
        EXPECT_EQ(win32_track_menu_bar(frame, t, &menu_index, &item_index), 0u) << c.how;
        EXPECT_EQ(menu_index, -1) << c.how;
        win32_pump_input(); // what the loop left behind
        pump();
    }
    // A point off the bar, and an empty queue, end at once with nothing.
    EXPECT_EQ(win32_track_menu_bar(frame, POINT{600, 400}, nullptr, nullptr), 0u);
    EXPECT_EQ(win32_track_menu_bar(frame, t, nullptr, nullptr), 0u);
}

TEST_F(MenuBarTest, TheDefaultProcedureTracksAPressOnTheMenuBarAndPostsTheCommand) {
    POINT t = title_centre(1);
    POINT i = item_point(1, 0);
    display::inject_mouse_down(t.x, t.y);
    display::inject_mouse_move(i.x, i.y, display::button_left);
    display::inject_mouse_up(i.x, i.y);
    pump();
    const logged_message* command = last_of(frame, WM_COMMAND);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(LOWORD(command->wParam), GetMenuItemID(GetSubMenu(GetMenu(frame), 1), 0));
    const logged_message* nc = last_of(frame, WM_NCLBUTTONDOWN);
    ASSERT_NE(nc, nullptr);
    EXPECT_EQ(nc->wParam, WPARAM(HTMENU));
}

} // namespace
