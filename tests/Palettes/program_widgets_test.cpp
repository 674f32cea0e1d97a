// Palette widgets that take their look and behaviour from the procedures of their names: a program
// rectangle without a procedure or picture is white, one named for a colour draws its swatch; presses
// within 15 ticks and 2 pixels are a double click, 16 ticks apart two single clicks; a scroll bar without
// a state procedure is inactive with maximum 0; a pop-up's menu set-up runs only without a menu resource
// or for a copy.
#include "Palettes/element_proc_owners.h"
#include "Palettes/program_widgets.h"

#include <gtest/gtest.h>

#include <cstring>

#include "Color/current_colors.h"
#include "support/dialog_fixture.h"
#include "DocumentWindows/view_setting_commands.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/Win32/win32.h"

namespace {

void name(palette_obj& w, const char* element) {
    w.element_name[0] = uint8_t(std::strlen(element));
    std::memcpy(w.element_name + 1, element, w.element_name[0]);
}

void command(rect_program_object& w, const char* text) {
    w.command_name[0] = uint8_t(std::strlen(text));
    std::memcpy(w.command_name + 1, text, w.command_name[0]);
}

struct ProgramWidgetsTest : DialogFixture {
    WindowPtr window = nullptr;
    void SetUp() override {
        DialogFixture::SetUp();
        register_element_procedures();
        const Rect bounds{100, 100, 200, 300};
        window = new_window(&bounds, reinterpret_cast<ConstStringPtr>("\007Palette"), true, 1,
                            window_in_front(), false, nullptr);
        ASSERT_NE(window, nullptr);
        set_port(window);
        set_fore_color24(0x336699);
        const Rect all{0, 0, 100, 200};
        paint_rect(&all);
    }
    uint32_t at(int16_t h, int16_t v) {
        win32_present();
        int width = 0, height = 0;
        const uint32_t* frame = display::frame(&width, &height);
        const Point o = port_global_origin(window);
        return frame[size_t(o.v + v) * size_t(width) + size_t(o.h + h)] & 0xFFFFFF;
    }
};

TEST_F(ProgramWidgetsTest, ProgramRectanglesDrawTheirProcedureOrWhite) {
    const uint32_t primary = primary_color(), secondary = secondary_color();
    set_primary_and_secondary_colors(0xC02040, 0x20C040);
    const struct {
        const char* element;
        int16_t picture;
        int16_t phase;
        uint32_t want;
    } cases[] = {
        {"Background Color", -1, 2, 0x20C040}, // its swatch
        {"Background Color", 200, 3, 0x20C040},
        {"Brush Opacity", -1, 2, 0xFFFFFF},  // no procedure, no picture: white
        {"Brush Opacity", -1, 3, 0x336699},  // only in phase 2
        {"Brush Opacity", 200, 2, 0x336699}, // a picture of its own is left to it
    };
    for (const auto& c : cases) {
        set_fore_color24(0x336699);
        const Rect r{10, 10, 40, 60};
        paint_rect(&r);
        rect_program_object w;
        name(w, c.element);
        w.picture_id = c.picture;
        w.frame = r;
        w.Draw(window, c.phase);
        EXPECT_EQ(at(30, 20), c.want) << c.element << " picture " << c.picture << " phase " << c.phase;
    }
    EXPECT_FALSE(dialog_input::write_window_png(window, "program_rect.png").empty());
    set_primary_and_secondary_colors(primary, secondary);
}

TEST_F(ProgramWidgetsTest, ASecondPressSoonAndNearIsADoubleClick) {
    const struct {
        uint32_t gap;
        int16_t dh, dv;
        ProgramRectPress second;
    } cases[] = {
        {15, 0, 0, program_press_double},
        {10, 2, -2, program_press_double},
        // Set Current Color takes a single press: it makes the primary colour the edited one.
        {16, 0, 0, program_press_single},
        {5, 3, 0, program_press_single},
        {5, 0, 3, program_press_single},
    };
    for (const auto& c : cases) {
        rect_program_object w;
        command(w, "Set Current Color");
        event_record first{};
        first.kind = mouse_down_event;
        first.when = 1000;
        first.where = Point{20, 20};
        event_record second = first;
        second.when = first.when + c.gap;
        second.where = Point{int16_t(20 + c.dv), int16_t(20 + c.dh)};
        EXPECT_NE(w.Click(&first), program_press_double);
        EXPECT_EQ(w.Click(&second), c.second) << c.gap << " ticks, " << c.dh << "," << c.dv;
    }
    // A third press after a double click starts afresh.
    rect_program_object w;
    command(w, "Set Current Color");
    event_record e{};
    e.when = 50;
    w.Click(&e);
    e.when = 55;
    EXPECT_EQ(w.Click(&e), program_press_double);
    e.when = 60;
    EXPECT_NE(w.Click(&e), program_press_double);
}

TEST_F(ProgramWidgetsTest, ScrollBarsWithoutStateStayInactive) {
    for (const char* element : {"Image List", "Tracker", "Palette Scroll", "Nothing"}) {
        scroll_bar_object w;
        name(w, element);
        const Rect r{10, 180, 90, 196};
        w.bar = new_control(window, &r, nullptr, true, 3, 0, 10, scroll_bar_definition, 0);
        ASSERT_NE(w.bar, nullptr);
        w.Redraw(true);
        EXPECT_EQ(get_control_maximum(w.bar), 0) << element;
        EXPECT_EQ(get_control_highlight(w.bar), control_inactive) << element;
        dispose_control(w.bar);
    }
}

TEST_F(ProgramWidgetsTest, APopupsMenuSetUpRunsWithoutAMenuResourceOrForACopy) {
    const int16_t saved = zoom_popup_index();
    set_zoom_popup_index(4);
    const struct {
        int16_t menu_id;
        bool copy;
        int16_t want;
    } cases[] = {{-1, false, 5}, {-1, true, 5}, {300, true, 5}, {300, false, 1}};
    for (const auto& c : cases) {
        popup_object w;
        name(w, "Zoom Factor");
        w.menu_id = c.menu_id;
        MenuHandle menu = create_menu(int16_t(900), reinterpret_cast<ConstStringPtr>("\004Zoom"));
        ASSERT_NE(menu, nullptr);
        for (int i = 0; i < 8; ++i)
            append_menu(menu, reinterpret_cast<ConstStringPtr>("\001x"));
        insert_menu(menu, kHierarchicalMenu);
        const Rect r{10, 10, 30, 120};
        w.popup = new_control(window, &r, nullptr, true, 1, 1, 8, popup_menu_definition, 0);
        ASSERT_NE(w.popup, nullptr);
        w.Built(c.copy);
        EXPECT_EQ(get_control_value(w.popup), c.want) << c.menu_id << " copy " << c.copy;
        dispose_control(w.popup);
        free_menu(menu);
    }
    set_zoom_popup_index(saved);
}

} // namespace

namespace {

// A pop-up whose element bound its value elsewhere (the font menu's pop-ups share the current font entry)
// reads back and sets that value: a choice written there by the menu is the index its command is given.
TEST_F(ProgramWidgetsTest, APopupBoundToAnotherValueReadsAndSetsThatValue) {
    popup_object w;
    EXPECT_EQ(w.GetIndex(), 0) << "its own value at first";
    int16_t shared = 3;
    w.item_record.value = &shared;
    EXPECT_EQ(w.GetIndex(), 2);
    w.SetValue16(4, false);
    EXPECT_EQ(shared, 5);
    EXPECT_EQ(w.current, 1) << "its own value is left alone";
    w.item_record.value = nullptr;
}

} // namespace
