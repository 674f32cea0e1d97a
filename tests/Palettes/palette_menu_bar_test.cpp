// The palette menu bar under input injected into the headless presenter: which title a press opens
// (the bar's own left edge counted), titles whose menus are missing, a choice stored while a custom
// palette waits for one, moving the mouse to a neighbouring title switching menus, and the record read
// back as written.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Base/app_globals.h"
#include "support/dialog_fixture.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_drawing.h"
#include "Palettes/palette_manager.h"
#include "Palettes/palette_menu_bar.h"
#include "Palettes/palette_window_drawing.h"
#include "Palettes/palette_window_events.h"
#include "Palettes/picked_menu_item.h"
#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_regions.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"

namespace {

struct PaletteMenuBar : DialogFixture {
    int16_t file = -1;
    palette_record* p = nullptr;
    menu_bar_object* bar = nullptr;

    void SetUp() override {
        DialogFixture::SetUp();
        file = open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr",
                                       fsRdPerm);
        ASSERT_GE(file, 0);
        ASSERT_TRUE(init_palette_drawing());
        for (int16_t id : {192, 2150, 2151}) {
            MenuHandle m = get_menu_by_id(id) ? get_menu_by_id(id) : load_menu(id);
            ASSERT_NE(m, nullptr) << id;
            insert_menu(m, -1);
        }
        p = new palette_record;
        p->palette_id = 11;
        p->width = 260;
        p->full_height = 60;
        const Rect r{0, 0, 20, 240};
        bar = new menu_bar_object(1, 0, p, nullptr, &r,
                                  reinterpret_cast<ConstStringPtr>("\x03"
                                                                   "Bar"),
                                  192);
        bar->menu_count = 3;
        bar->menu_ids[1] = 2150;
        bar->menu_ids[2] = 2151;
        bar->slot_width = 60;
        p->objects.push_back(bar);
        ASSERT_TRUE(make_palette_window(p));
        add_palette_to_list(p);
        link_palette_objects(p);
        resize_palette_content(p, false);
        move_window(p->window, 200, 200, false);
        set_palette_window_shown(p, true);
    }
    void TearDown() override {
        g_app.menu_capture_mode = 0;
        record_picked_menu_item(0, 0);
        dispose_all_palettes();
        for (int16_t id : {192, 2150, 2151})
            if (MenuHandle m = get_menu_by_id(id)) free_menu(m);
        close_resource_file(file);
        DialogFixture::TearDown();
    }
    POINT screen(Point local) const {
        const Point o = port_global_origin(p->window);
        return POINT{o.h + local.h, o.v + local.v};
    }
    // A press and release on a title, then what follows while its menu is open, then the click handed to
    // the palette as the main loop hands it.
    void click_title(Point local, const std::vector<POINT>& then_moves, const POINT* then_click) {
        const POINT a = screen(local);
        display::inject_mouse_move(a.x, a.y, 0, 0);
        display::inject_mouse_down(a.x, a.y, display::button_left, 0);
        display::inject_mouse_up(a.x, a.y, display::button_left, 0);
        event_record down{};
        ASSERT_TRUE(wait_next_event(event_mask(mouse_down_event), &down, 0, nullptr));
        event_record up{};
        (void)get_next_event(event_mask(mouse_up_event), &up);
        for (const POINT& m : then_moves)
            display::inject_mouse_move(m.x, m.y, 0, 0);
        if (then_click) {
            display::inject_mouse_down(then_click->x, then_click->y, display::button_left, 0);
            display::inject_mouse_up(then_click->x, then_click->y, display::button_left, 0);
        }
        dialog_input::make_local(p->window, &down.where);
        validate_all();
        palette_window_click(palette_window_record(p), &down);
    }
    void validate_all() {
        Rect all{};
        get_window_port_rect(p->window, &all);
        validate_window_rect(p->window, &all);
    }
    // The title whose highlight was left to be redrawn: the last one opened.
    int last_lit_title() {
        RgnHandle rgn = new_region();
        get_window_update_region(p->window, rgn);
        Rect box{};
        get_region_bounds(rgn, &box);
        dispose_region(rgn);
        if (box.right <= box.left) return -1;
        const int centre = (box.left + box.right) / 2;
        return (centre - bar->extent.left - bar->title_margin) / int(bar->slot_width);
    }
    // The screen point of item n of the list a title opens.
    POINT list_item(int title, int16_t n) const {
        const Point o = port_global_origin(p->window);
        const int h = o.h + bar->slot_left(title) - 2 + 1 + 12;
        const int v =
            o.v + bar->extent.bottom + 1 + (n - 1) * popup_list_row_height + popup_list_row_height / 2;
        return POINT{h, v};
    }
};

TEST_F(PaletteMenuBar, APressOpensTheTitleUnderItCountingFromTheBarsLeftEdge) {
    const struct {
        int16_t bar_left, h;
        int title;
    } rows[] = {
        {0, 70, 1}, {0, 5, 0}, {0, 128, 2}, {0, 230, 2}, {100, 170, 1}, {100, 105, 0}, {100, 20, 0},
    };
    for (const auto& r : rows) {
        bar->move_by(int16_t(r.bar_left - bar->extent.left), 0);
        EXPECT_EQ(bar->title_at(r.h), r.title) << "bar at " << r.bar_left << ", press at " << r.h;
    }
    bar->move_by(int16_t(-bar->extent.left), 0);
    // Only the titles whose menus exist can be reached.
    bar->menu_ids[2] = 9999;
    EXPECT_EQ(bar->usable_titles(), 2);
    EXPECT_EQ(bar->title_at(230), 1);
    for (int16_t& id : bar->menu_ids)
        id = 9996;
    EXPECT_EQ(bar->usable_titles(), 0);
    event_record e{};
    EXPECT_FALSE(bar->click(e)) << "no menu: the press is not taken";
    // A 'MENU' name that is not a number shifts nothing.
    EXPECT_EQ(menu_bar_object::title_offset(192), 0);
}

TEST_F(PaletteMenuBar, AChoiceIsStoredWhileACustomPaletteWaitsAndMovingToAnotherTitleSwitchesMenus) {
    const Point first{10, int16_t(bar->slot_left(0) + 10)};
    g_app.menu_capture_mode = 1;
    const POINT item2 = list_item(0, 2);
    click_title(first, {}, &item2);
    int16_t menu = 0, item = 0;
    get_picked_menu_item(&menu, &item);
    EXPECT_EQ(menu, 192);
    EXPECT_EQ(item, 2);
    EXPECT_EQ(last_lit_title(), 0);

    // Into the next title's column above the bar's bottom: its menu opens.
    record_picked_menu_item(0, 0);
    const POINT over_second = screen(Point{8, int16_t(bar->slot_left(1) + 20)});
    click_title(first, {over_second}, nullptr);
    EXPECT_EQ(last_lit_title(), 1);
    // Straight down below the bar the menu stays.
    const POINT below = screen(Point{int16_t(bar->extent.bottom + 200), int16_t(bar->slot_left(2) + 20)});
    click_title(first, {below}, nullptr);
    EXPECT_EQ(last_lit_title(), 0);
    get_picked_menu_item(&menu, &item);
    EXPECT_EQ(menu, 0) << "nothing chosen";
}

TEST_F(PaletteMenuBar, TheRecordReadsBackAsWritten) {
    std::vector<uint8_t> bytes(size_t(kObjectHeaderSize + kMenuBarPart), 0);
    record_cursor out{bytes.data(), bytes.data() + bytes.size()};
    bar->title_margin = 12;
    bar->label_size = 10;
    ASSERT_TRUE(bar->write_header(&out, 1));
    EXPECT_EQ(out.at, bytes.data() + bytes.size());
    record_cursor in{bytes.data(), bytes.data() + bytes.size()};
    menu_bar_object back(&in);
    EXPECT_EQ(back.title_margin, 12);
    EXPECT_EQ(back.slot_width, 60);
    EXPECT_EQ(back.menu_count, 3);
    EXPECT_EQ(back.menu_ids[1], 2150);
    EXPECT_EQ(back.reserved_color, 0xFFFFFFu);
    EXPECT_EQ(back.label_size, 10);
    // A record cut short of its class part keeps the defaults and reads nothing past the bytes.
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + kObjectHeaderSize + 10);
    record_cursor short_in{cut.data(), cut.data() + cut.size()};
    menu_bar_object partial(&short_in);
    EXPECT_EQ(partial.menu_count, 0);

    // Built from its record by the definition loader; title slots without width are damage.
    record_cursor again{bytes.data(), bytes.data() + bytes.size()};
    std::vector<radio_group*> groups;
    bool damaged = true;
    std::string reason;
    palette_obj* built = build_palette_object(&again, p, &groups, &damaged, &reason);
    ASSERT_NE(built, nullptr) << reason;
    EXPECT_FALSE(damaged);
    ASSERT_NE(dynamic_cast<menu_bar_object*>(built), nullptr);
    EXPECT_EQ(static_cast<menu_bar_object*>(built)->menu_ids[2], 2151);
    delete built;
    bytes[size_t(kObjectHeaderSize) + 2] = 0;
    bytes[size_t(kObjectHeaderSize) + 3] = 0;
    record_cursor zero{bytes.data(), bytes.data() + bytes.size()};
    EXPECT_EQ(build_palette_object(&zero, p, &groups, &damaged, &reason), nullptr);
    EXPECT_TRUE(damaged);
    EXPECT_NE(reason.find("width"), std::string::npos);
}

} // namespace
