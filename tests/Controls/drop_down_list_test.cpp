// Drop-down selectors: the list opens in the shared drop-down window below, right or left of its control
// by where it fits, a clicked cell is chosen, the grid style sizes its rows, a resting mouse shows the
// item's name after 10 ticks, the layout comes from the preferences file (damaged ones give defaults),
// and short or damaged thumbnails draw nothing.
#include "AppShell/main_loop.h"
#include "Controls/drop_down_list.h"

#include <cstring>
#include <string>
#include <vector>

#include "Base/general_prefs.h"
#include "Controls/preference_resources.h"
#include "Palettes/palette_windows.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "support/pstring.h"
#include "Platform/Win32/win32.h"
#include "support/selector_fixture.h"

namespace {

const uint32_t kColours[] = {0xE03020, 0x20A040, 0x2050E0, 0xE0C020, 0x9030C0, 0x20C0C0,
                             0xF08020, 0x606060, 0xC02080, 0x80C020, 0x2080C0, 0xC08060};

// A selector of n coloured items named "Item 1", "Item 2", ...
class TestSelector : public CDropDownListControl {
  public:
    explicit TestSelector(int16_t n) : CDropDownListControl(0), wanted(n) { LoadItems(); }
    void LoadItems() override {
        DeleteItems();
        for (int16_t i = 0; i < wanted; ++i) {
            const std::string name = "Item " + std::to_string(i + 1);
            unsigned char p[256];
            p[0] = uint8_t(name.size());
            std::memcpy(p + 1, name.data(), name.size());
            AppendItem(new CellInfo(solid_thumbnail(kColours[i % 12]), p));
        }
        count = int16_t(items.size());
        if (current >= count) current = 0;
    }
    void ItemChosen() override { chosen.push_back(current); }
    // Puts a thumbnail of its own on item n.
    void ReplaceThumbnail(int16_t n, pixel_handle h) {
        free_handle(items[size_t(n)]->thumbnail);
        items[size_t(n)]->thumbnail = h;
    }
    int16_t wanted;
    std::vector<int16_t> chosen;
};

struct DropDownListTest : SelectorFixture {
    int16_t scroll_width() const { return int16_t(GetSystemMetrics(SM_CXVSCROLL)); }

    // Opens the selector under a control of those global bounds.
    void open_under(TestSelector& s, Rect control) {
        s.Popup(Point{control.top, control.left}, Point{control.bottom, control.right}, nullptr);
        run_events();
    }
    // A click at a local point of the shared window.
    void click_popup(Point local) {
        dialog_input::click_at(popup, local);
        run_events();
    }
    uint32_t screen_pixel(Point global) {
        win32_present();
        int width = 0, height = 0;
        const uint32_t* frame = display::frame(&width, &height);
        return frame[size_t(global.v) * size_t(width) + size_t(global.h)] & 0xFFFFFF;
    }
};

TEST_F(DropDownListTest, TheListOpensBelowRightOrLeftOfItsControlByWhereItFits) {
    TestSelector s(6);
    const int16_t width = int16_t(s.View().right + scroll_width() + 5);
    const int16_t height = int16_t(s.View().bottom + 5);
    struct row {
        const char* where;
        Rect control;
        int16_t top, left; // expected; -1 for "above the control's bottom"
    };
    const row rows[] = {
        {"below", {100, 100, 130, 300}, 133, 103},
        {"right", {900, 100, 990, 300}, -1, 303},
        {"left", {900, 1100, 990, 1270}, -1, int16_t(1100 - 3 - width)},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.where);
        open_under(s, r.control);
        ASSERT_TRUE(s.IsOpen());
        ASSERT_TRUE(popup->visible);
        const Rect b = popup_bounds();
        EXPECT_EQ(b.right - b.left, width);
        EXPECT_EQ(b.bottom - b.top, height);
        EXPECT_EQ(b.left, r.left);
        if (r.top >= 0) {
            EXPECT_EQ(b.top, r.top);
        } else {
            EXPECT_LT(b.top, r.control.bottom);
        }
        EXPECT_LE(b.bottom, 1000);
        if (r.top >= 0) {
            EXPECT_FALSE(dialog_input::write_window_png(popup, "drop_down_list.png").empty());
        }
        // A deactivation closes it and frees the list.
        event_record e{};
        e.kind = activate_event;
        e.modifiers = 0;
        popup_record->activate(popup_record, &e);
        EXPECT_FALSE(s.IsOpen());
        EXPECT_EQ(s.List(), nullptr);
        EXPECT_FALSE(popup->visible);
    }
}

TEST_F(DropDownListTest, AClickedCellIsChosenAndAClickBesideTheCellsNeitherChoosesNorCloses) {
    TestSelector s(6);
    open_under(s, Rect{100, 100, 130, 300});
    ASSERT_TRUE(s.IsOpen());
    // Right of the cells, inside the window: the scroll bar's gap.
    click_popup(Point{20, int16_t(s.View().right + 2)});
    EXPECT_TRUE(s.IsOpen());
    EXPECT_TRUE(s.chosen.empty());
    // The third row: item 2.
    click_popup(Point{int16_t(s.View().top + 2 * 21 + 10), int16_t(s.View().left + 40)});
    ASSERT_EQ(s.chosen.size(), 1u);
    EXPECT_EQ(s.chosen[0], 2);
    EXPECT_EQ(s.Current(), 2);
    EXPECT_FALSE(s.IsOpen());
    EXPECT_FALSE(popup->visible);
    EXPECT_EQ(s.List(), nullptr);
}

// Escape, handed to the shared window's record as the shell hands it keys while the list shows, closes
// the list and chooses nothing; another key leaves it open.
TEST_F(DropDownListTest, EscapeClosesTheOpenListWithoutAChoice) {
    TestSelector s(6);
    open_under(s, Rect{100, 100, 130, 300});
    ASSERT_TRUE(s.IsOpen());
    event_record key{};
    key.kind = key_down_event;
    key.message = 'a';
    EXPECT_EQ(pass_key_to_window_object(popup_record, &key), 0);
    EXPECT_TRUE(s.IsOpen());
    key.message = 27 | (0x35 << 8);
    EXPECT_NE(pass_key_to_window_object(popup_record, &key), 0) << "the list takes Escape";
    EXPECT_FALSE(s.IsOpen());
    EXPECT_FALSE(popup->visible);
    EXPECT_EQ(s.List(), nullptr);
    EXPECT_TRUE(s.chosen.empty());
}

TEST_F(DropDownListTest, TheGridStyleShowsAtLeastItsVisibleRowsAndChoosesByColumnAndRow) {
    struct row {
        int16_t items, rows;
    };
    for (const row r : {row{7, 4}, row{23, 5}, row{3, 4}}) {
        SCOPED_TRACE(r.items);
        TestSelector s(r.items);
        open_under(s, Rect{100, 100, 130, 300});
        EXPECT_EQ(s.Rows(), r.items); // opened in the list style: one item a row
        EXPECT_EQ(s.SetStyle(kDropDownGridStyle), kDropDownGridStyle);
        EXPECT_EQ(s.Rows(), r.rows);
        EXPECT_EQ(s.Columns(), 5);
        EXPECT_EQ(get_list_data_bounds(s.List()).bottom, r.rows);
        EXPECT_EQ(popup_bounds().right - popup_bounds().left, 35 * 5 + 4 + scroll_width() + 5);
        if (r.items == 7) {
            run_events();
            EXPECT_FALSE(dialog_input::write_window_png(popup, "drop_down_grid.png").empty());
            // Item 7 lies in the second row, second column.
            click_popup(Point{int16_t(4 + 35 + 10), int16_t(4 + 35 + 10)});
            ASSERT_EQ(s.chosen.size(), 1u);
            EXPECT_EQ(s.chosen[0], 6);
        }
        s.Activate(nullptr);
        s.FreeList();
    }
    // A style the list does not know gives 0; an empty list keeps its style.
    TestSelector s(4);
    open_under(s, Rect{100, 100, 130, 300});
    EXPECT_EQ(s.SetStyle(7), 0);
    TestSelector none(0);
    open_under(none, Rect{100, 100, 130, 300});
    EXPECT_EQ(none.SetStyle(kDropDownGridStyle), kDropDownListStyle);
}

TEST_F(DropDownListTest, OpeningSelectsAndScrollsToTheCurrentItem) {
    TestSelector s(40);
    ASSERT_TRUE(s.SetCurrentItem(17));
    open_under(s, Rect{100, 100, 130, 300});
    Point cell{0, 0};
    ASSERT_TRUE(get_list_selection(&cell, s.List()));
    EXPECT_EQ(cell.v, 17);
    EXPECT_EQ(cell.h, 0);
    EXPECT_EQ(get_list_visible(s.List()).top, 17);
    // The first visible row is the current one, so its cell is the top one.
    EXPECT_EQ(s.ItemAtPoint(Point{10, 40}), 17);
    EXPECT_FALSE(s.SetCurrentItem(40));
    EXPECT_FALSE(s.SetCurrentItem(-1));
}

TEST_F(DropDownListTest, ItemsAreFoundByIndexAndByTheirExactName) {
    TestSelector s(3);
    EXPECT_TRUE(s.SelectItemByName(P("Item 3")));
    EXPECT_EQ(s.Current(), 2);
    EXPECT_FALSE(s.SelectItemByName(P("item 3")));
    EXPECT_FALSE(s.SelectItemByName(nullptr));
    EXPECT_EQ(s.Current(), 2);
    for (int16_t n : {int16_t(-1), int16_t(3), int16_t(200)}) {
        EXPECT_EQ(s.GetItemData(n), nullptr) << n;
        EXPECT_EQ(s.GetItemName(n), nullptr) << n;
    }
    ASSERT_NE(s.GetItemName(0), nullptr);
    EXPECT_EQ(pstring_text(s.GetItemName(0)), "Item 1");
    // A clone owns its own copy of the thumbnail.
    CDropDownListControl::CellInfo original(solid_thumbnail(0x123456), P("Copy me"));
    CDropDownListControl::CellInfo* copy = original.Clone();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->thumbnail, nullptr);
    EXPECT_NE(copy->thumbnail, original.thumbnail);
    EXPECT_EQ(std::memcmp(*copy->thumbnail, *original.thumbnail, 8 + 4 * 900), 0);
    EXPECT_EQ(pstring_text(copy->name), "Copy me");
    delete copy;
}

TEST_F(DropDownListTest, AMouseRestingOnACellForMoreThanTenTicksShowsItsName) {
    // Tooltips are on, as the preferences have them by default.
    general_prefs.set_u8(prefs_offset::palette_tooltips, 1);
    TestSelector s(6);
    open_under(s, Rect{100, 100, 130, 300});
    const Point on_item_1{int16_t(4 + 21 + 10), 60};
    event_record idle{};
    idle.kind = null_event;
    idle.where = on_item_1;
    dar_input::set_ticks_for_testing(1000);
    s.Hover(&idle); // a new position: remembered
    s.Hover(&idle); // resting: the timer starts at 1000
    dar_input::set_ticks_for_testing(1010);
    s.Hover(&idle);
    EXPECT_EQ(get_tooltip_window(), nullptr) << "10 ticks are not more than 10";
    dar_input::set_ticks_for_testing(1011);
    s.Hover(&idle);
    WindowPtr tip = get_tooltip_window();
    ASSERT_NE(tip, nullptr);
    Rect b{};
    get_window_bounds(tip, window_bounds_content, &b);
    const Point g = global_of(popup, on_item_1);
    // 20 pixels below the mouse and 5 to its right.
    EXPECT_EQ(b.left, g.h + 5);
    EXPECT_EQ(b.top, g.v + 20);
    EXPECT_FALSE(dialog_input::write_window_png(tip, "drop_down_tooltip.png").empty());
    // Any move hides it.
    idle.where.h = int16_t(idle.where.h + 1);
    s.Hover(&idle);
    EXPECT_EQ(get_tooltip_window(), nullptr);

    // A press where the mouse rests starts no timer and shows nothing.
    event_record press = idle;
    press.kind = mouse_down_event;
    s.Hover(&press);
    s.Hover(&press);
    dar_input::set_ticks_for_testing(1100);
    s.Hover(&press);
    EXPECT_EQ(get_tooltip_window(), nullptr);

    // With tooltips switched off nothing is shown however long the mouse rests.
    toggle_tooltips();
    ASSERT_FALSE(tooltips_enabled());
    idle.where.v = int16_t(idle.where.v + 21);
    for (uint32_t t : {1200u, 1201u, 1300u}) {
        dar_input::set_ticks_for_testing(t);
        s.Hover(&idle);
    }
    EXPECT_EQ(get_tooltip_window(), nullptr);
    toggle_tooltips();
    dar_input::reset_ticks_for_testing();
}

TEST_F(DropDownListTest, TheClosedControlShowsTheCurrentThumbnailAndTheArrow) {
    TestSelector s(3);
    ASSERT_TRUE(s.SetCurrentItem(1));
    GrafPtr port = host;
    const Rect r{20, 20, 50, 90};
    s.DrawAt(&port, &r);
    const Point inside = global_of(host, Point{35, 35});
    EXPECT_EQ(screen_pixel(inside), kColours[1]);
    EXPECT_EQ(screen_pixel(global_of(host, Point{20, 20})), 0x7F9DB9u) << "the square's frame";
    // The button look of a toolbox selector.
    const Rect b{20, 120, 60, 160};
    s.Draw(host, &b, true);
    EXPECT_EQ(screen_pixel(global_of(host, Point{20, 120})), 0u) << "black frame";
    EXPECT_EQ(screen_pixel(global_of(host, Point{40, 140})), kColours[1]);
    // An empty selector draws its frame and arrow without a picture.
    TestSelector none(0);
    const Rect e{70, 20, 100, 90};
    none.DrawAt(&port, &e);
    EXPECT_EQ(screen_pixel(global_of(host, Point{85, 35})), 0xFFFFFFu);
    EXPECT_FALSE(dialog_input::write_window_png(host, "drop_down_closed.png").empty());
}

// Thumbnails whose bytes do not hold their Rect are skipped, never read past their end.
TEST_F(DropDownListTest, ShortOrDamagedThumbnailsDrawNothing) {
    struct row {
        const char* what;
        int32_t bytes; // -1: keep the full size
        Rect bounds;
    };
    const row rows[] = {
        {"sound", -1, {0, 0, 30, 30}},         {"short by one pixel", 8 + 4 * 899, {0, 0, 30, 30}},
        {"only a Rect", 8, {0, 0, 30, 30}},    {"shorter than a Rect", 5, {0, 0, 30, 30}},
        {"reversed Rect", -1, {30, 30, 0, 0}}, {"huge Rect", -1, {0, 0, 30000, 30000}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        TestSelector s(2);
        pixel_handle h = solid_thumbnail(0x00FF00);
        if (r.bytes >= 0) {
            ASSERT_TRUE(set_handle_size(h, r.bytes));
        }
        if (r.bytes < 0 || r.bytes >= 8) {
            std::memcpy(*h, &r.bounds, 8);
        }
        s.ReplaceThumbnail(0, h);
        set_port(host);
        Rect all = host->port_rect;
        erase_rect(&all);
        GrafPtr port = host;
        const Rect c{20, 20, 50, 90};
        s.DrawAt(&port, &c);
        const bool sound = std::string(r.what) == "sound";
        EXPECT_EQ(screen_pixel(global_of(host, Point{35, 35})), sound ? 0x00FF00u : 0xFFFFFFu);
        // The open list draws its cells through the same check.
        open_under(s, Rect{100, 100, 130, 300});
        EXPECT_EQ(screen_pixel(global_of(popup, Point{int16_t(4 + 10), int16_t(4 + 10)})) == 0x00FF00u,
                  sound);
        s.Activate(nullptr);
        s.FreeList();
    }
}

// The layout stored in the preferences file: only a whole 12-byte 'DDSS' with a style of 1 to 3 and a view
// that could lie on a screen counts.
TEST_F(DropDownListTest, TheStoredLayoutIsUsedOnlyWhenWholeAndOfAKnownStyle) {
    struct row {
        const char* what;
        int32_t bytes; // 0: no resource
        int32_t style;
        int32_t expected_style;
        bool stored_view;
        Rect view = {4, 4, 214, 314};
    };
    const row rows[] = {
        {"missing", 0, 2, 1, false},
        {"grid", 12, 2, 2, true},
        {"pictures", 12, 3, 3, true},
        {"style 4", 12, 4, 1, false},
        {"style 0", 12, 0, 1, false},
        {"style -1", 12, -1, 1, false},
        {"11 bytes", 11, 2, 1, false},
        {"only a style", 4, 2, 1, false},
        {"empty", 1, 2, 1, false},
        {"longer", 16, 2, 2, true},
        {"reversed view", 12, 2, 1, false, {214, 314, 4, 4}},
        {"empty view", 12, 2, 1, false, {4, 4, 4, 314}},
        {"negative view", 12, 2, 1, false, {-20, 4, 214, 314}},
        {"view wider than any screen", 12, 2, 1, false, {4, 4, 214, 30000}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        Handle old = nullptr;
        set_current_resource_file(prefs_ref);
        while ((old = get_current_file_resource(kDropDownLayoutType, 5)))
            delete_resource(old);
        if (r.bytes > 0) {
            unsigned char bytes[16] = {};
            std::memcpy(bytes, &r.style, 4);
            std::memcpy(bytes + 4, &r.view, 8);
            Handle h = NewHandle(r.bytes);
            std::memcpy(*h, bytes, size_t(r.bytes));
            AddResource(h, kDropDownLayoutType, 5, P("DDSS"));
            write_resource(h);
            release_resource(h);
        }
        set_current_resource_file(files.back());
        TestSelector s(8);
        const Rect defaults = s.View();
        s.SetLayoutId(5);
        s.LoadLayout();
        EXPECT_EQ(s.Style(), r.expected_style);
        const Rect v = s.View();
        const Rect& want = r.stored_view ? r.view : defaults;
        EXPECT_EQ(v.top, want.top);
        EXPECT_EQ(v.left, want.left);
        EXPECT_EQ(v.bottom, want.bottom);
        EXPECT_EQ(v.right, want.right);
        EXPECT_EQ(get_current_resource_file(), files.back()) << "the previous file is current again";
    }
    // An accepted layout is written back whole.
    unsigned char back[12];
    ASSERT_TRUE(read_preference_resource(kDropDownLayoutType, 5, back, 12));
    int32_t style = 0;
    std::memcpy(&style, back, 4);
    EXPECT_EQ(style, 2);
}

TEST_F(DropDownListTest, AnotherControlTakingTheSharedWindowFreesTheFirstOnesList) {
    TestSelector a(3), b(4);
    open_under(a, Rect{100, 100, 130, 300});
    ASSERT_NE(a.List(), nullptr);
    open_under(b, Rect{100, 400, 130, 600});
    EXPECT_EQ(a.List(), nullptr);
    ASSERT_NE(b.List(), nullptr);
    EXPECT_EQ(popup_record->window_object, static_cast<window_object*>(&b));
    // A click on b's first cell chooses in b only.
    click_popup(Point{int16_t(4 + 10), 60});
    EXPECT_TRUE(a.chosen.empty());
    ASSERT_EQ(b.chosen.size(), 1u);
    EXPECT_EQ(b.chosen[0], 0);
}

} // namespace
