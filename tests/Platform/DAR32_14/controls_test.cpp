// Controls of the window layer: value kept within the range, the window's controls found in order and
// disposed with it (by kill_controls or with the window itself), scroll bar parts under a point, and pixel
// scrolling of a port rectangle, and a pop-up menu drawn in the menu's font.
#include <gtest/gtest.h>

#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_font_numbers.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_menus.h"
#include "Platform/DAR32_14/dar_regions.h"
#include "Platform/DAR32_14/dar_scroll_rect.h"
#include "support/port_window_fixture.h"

namespace {

using ControlsTest = PortWindowTest;

TEST_F(ControlsTest, ValueStaysWithinTheRange) {
    const Rect r{0, 0, 16, 100};
    ControlHandle c = new_control(window_, &r, nullptr, true, 50, 0, 20, scroll_bar_definition, 1);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(get_control_value(c), 20);
    set_control_value(c, -3);
    EXPECT_EQ(get_control_value(c), 0);
    set_control_maximum(c, 300);
    set_control_value(c, 250);
    EXPECT_EQ(get_control_value(c), 250);
    set_control_maximum(c, 100);
    EXPECT_EQ(get_control_value(c), 100);
    set_control_maximum(c, -5); // below the minimum: the range closes at the minimum
    EXPECT_EQ(get_control_maximum(c), 0);
    EXPECT_EQ(get_control_value(c), 0);
    kill_controls(window_);
}

TEST_F(ControlsTest, AWindowsControlsInOrderAndGoneWithKill) {
    const Rect r{0, 0, 10, 10};
    ControlHandle a = new_control(window_, &r, nullptr, true, 0, 0, 0, scroll_bar_definition, 2);
    ControlHandle b = new_control(window_, &r, nullptr, true, 0, 0, 0, scroll_bar_definition, 1);
    EXPECT_EQ(next_control(window_, nullptr), a);
    EXPECT_EQ(next_control(window_, a), b);
    EXPECT_EQ(next_control(window_, b), nullptr);
    EXPECT_EQ(get_control_reference(b), 1);
    dispose_control(a);
    EXPECT_EQ(next_control(window_, nullptr), b);
    kill_controls(window_);
    EXPECT_EQ(next_control(window_, nullptr), nullptr);
}

TEST_F(ControlsTest, ScrollBarPartsUnderAPoint) {
    // A vertical bar 16 wide and 100 high: arrows of 16 at each end, a 16-pixel thumb in the track.
    const Rect r{0, 50, 100, 66};
    ControlHandle c = new_control(window_, &r, nullptr, true, 0, 0, 10, scroll_bar_definition, 2);
    ControlHandle hit = nullptr;
    struct row {
        int16_t v;
        int16_t part;
    };
    for (row w : {row{5, in_up_button}, row{95, in_down_button}, row{20, in_thumb}, row{60, in_page_down}}) {
        EXPECT_EQ(find_control(Point{w.v, 58}, window_, &hit), w.part) << w.v;
        EXPECT_EQ(hit, c);
    }
    set_control_value(c, 10);
    EXPECT_EQ(find_control(Point{20, 58}, window_, &hit), in_page_up);
    EXPECT_EQ(find_control(Point{20, 10}, window_, &hit), 0);
    EXPECT_EQ(hit, nullptr);
    hide_control(c);
    EXPECT_EQ(find_control(Point{5, 58}, window_, &hit), 0);
    kill_controls(window_);
}

TEST_F(ControlsTest, ScrollRectMovesPixelsAndReportsTheUncoveredPart) {
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            set_fore_color24(static_cast<uint32_t>(y * 100 + x));
            const Rect dot{static_cast<int16_t>(y), static_cast<int16_t>(x), static_cast<int16_t>(y + 1),
                           static_cast<int16_t>(x + 1)};
            paint_rect(&dot);
        }
    RgnHandle update = new_region();
    const Rect r{0, 0, 20, 20};
    scroll_rect(&r, -3, 2, update);
    EXPECT_EQ(at(0, 2), 0u * 100 + 3);
    EXPECT_EQ(at(16, 19), 17u * 100 + 19);
    // The uncovered part: the top two rows and the right three columns.
    EXPECT_TRUE(is_point_in_region(Point{1, 5}, update));
    EXPECT_TRUE(is_point_in_region(Point{10, 18}, update));
    EXPECT_FALSE(is_point_in_region(Point{10, 10}, update));
    EXPECT_FALSE(is_point_in_region(Point{25, 5}, update));
    // Pixels outside the rectangle are left alone.
    EXPECT_EQ(at(25, 5), 0xFFFFFFu);
    dispose_region(update);
}

TEST_F(ControlsTest, AWindowDisposedWithItsControlsLeavesNoneBehind) {
    const Rect bounds{120, 300, 220, 460};
    const unsigned char title[] = "\x01Q";
    WindowPtr gone = new_window(&bounds, title, true, 4, window_in_front(), false, nullptr);
    ASSERT_NE(gone, nullptr);
    const Rect button_box{10, 10, 30, 90}, bar_box{0, 144, 100, 160};
    ControlHandle button = new_control(gone, &button_box, reinterpret_cast<ConstStringPtr>("\x02OK"), true, 0,
                                       0, 1, push_button_definition, 7);
    ControlHandle bar = new_control(gone, &bar_box, nullptr, true, 3, 0, 10, scroll_bar_definition, 8);
    ASSERT_NE(button, nullptr);
    ASSERT_NE(bar, nullptr);
    dispose_window(gone);
    // The old window's address is only compared, never followed.
    EXPECT_EQ(next_control(gone, nullptr), nullptr);
    WindowPtr next = new_window(&bounds, title, true, 4, window_in_front(), false, nullptr);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next_control(next, nullptr), nullptr);
    ControlHandle hit = nullptr;
    EXPECT_EQ(find_control(Point{20, 50}, next, &hit), 0);
    EXPECT_EQ(hit, nullptr);
    EXPECT_EQ(find_control(Point{20, 150}, gone, &hit), 0);
    // Handles the program still holds read as before and draw, track or redraw nothing.
    EXPECT_EQ(get_control_reference(button), 7);
    EXPECT_EQ(get_control_value(bar), 3);
    set_control_value(button, 1);
    set_control_highlight(button, in_button);
    draw_control(button);
    draw_control(bar);
    EXPECT_EQ(track_control(button, Point{20, 50}, nullptr), 0);
    // Freed when the program lets go of them; a handle let go of twice is passed over.
    dispose_control(button);
    dispose_control(bar);
    dispose_control(bar);
    EXPECT_EQ(next_control(next, nullptr), nullptr);
    // The window the fixture keeps is not touched by any of it.
    ControlHandle own = new_control(window_, &button_box, nullptr, true, 0, 0, 1, check_box_definition, 9);
    EXPECT_EQ(next_control(window_, nullptr), own);
    dispose_window(next);
    kill_controls(window_);
}

} // namespace

namespace {

// What the pop-up's list showed while it was open: its height and the rows of its one item that hold ink.
struct shown_list {
    int height = 0, ink_top = -1, ink_bottom = -1;
    int ink_height() const { return ink_top < 0 ? 0 : ink_bottom - ink_top + 1; }
};
shown_list g_shown;

bool look_at_list(Point) {
    WindowPtr list = get_front_window();
    win32_surface s{};
    if (!list || !win32_get_surface(list->native, &s)) return true;
    g_shown = shown_list{};
    g_shown.height = s.client_height;
    // Inside the list's one-pixel frame.
    for (int y = 1; y < s.client_height - 1; ++y)
        for (int x = 1; x < s.client_width - 1; ++x) {
            const uint32_t c = s.pixels[(s.client_y + y) * s.stride + s.client_x + x];
            if ((c & 0xFF) < 0x80 && ((c >> 8) & 0xFF) < 0x80 && ((c >> 16) & 0xFF) < 0x80) {
                if (g_shown.ink_top < 0) g_shown.ink_top = y;
                g_shown.ink_bottom = y;
            }
        }
    return true; // closes the list
}

shown_list pop_up(MenuHandle menu) {
    g_shown = shown_list{};
    set_popup_mouse_hook(look_at_list);
    EXPECT_EQ(track_popup_menu(menu, 40, 40, 0), 0); // no item lit: only the text is dark
    set_popup_mouse_hook(nullptr);
    return g_shown;
}

} // namespace

// A menu given a font shows its items in that font and size when it pops up, its rows taller when the size
// needs; a size of 0 gives it back the layer's own text.
TEST_F(ControlsTest, APopUpMenuDrawsItsItemsInTheMenusFont) {
    MenuHandle menu = create_menu(9301, reinterpret_cast<ConstStringPtr>("\x01M"));
    ASSERT_NE(menu, nullptr);
    append_menu(menu, reinterpret_cast<ConstStringPtr>("\x04HgHg"));
    int16_t font = -1, size = -1;
    EXPECT_FALSE(get_menu_font(menu, &font, &size)) << "a new menu keeps the layer's font";
    const shown_list plain = pop_up(menu);
    EXPECT_EQ(plain.height, popup_list_row_height + 2);
    EXPECT_GT(plain.ink_height(), 0);

    set_menu_font(menu, application_font, 10);
    ASSERT_TRUE(get_menu_font(menu, &font, &size));
    EXPECT_EQ(font, application_font);
    EXPECT_EQ(size, 10);
    const shown_list small = pop_up(menu);
    EXPECT_EQ(small.height, popup_list_row_height + 2) << "rows no lower than the layer's";
    EXPECT_GT(small.ink_height(), 0);
    EXPECT_LE(small.ink_height(), 12) << "the text is drawn at 10 pixels";

    set_menu_font(menu, application_font, 24);
    const shown_list large = pop_up(menu);
    EXPECT_EQ(large.height, 24 + 6 + 2);
    EXPECT_GT(large.ink_height(), small.ink_height() + 6);

    set_menu_font(menu, application_font, 0);
    EXPECT_FALSE(get_menu_font(menu, &font, &size));
    EXPECT_EQ(pop_up(menu).height, plain.height);
    set_menu_font(nullptr, application_font, 10); // ignored
    EXPECT_FALSE(get_menu_font(nullptr, &font, &size));
    free_menu(menu);
}
