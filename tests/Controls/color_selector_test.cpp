// Colour selectors: the closed swatch and button, the current colour set opened as a grid in the shared
// drop-down window by a press on the hosting widget, a clicked swatch chosen (the main selector makes it
// the current colour), and colour set blocks too small for an entry or its name read nowhere past their end.
#include "Controls/color_selectors.h"

#include <cstring>
#include <string>
#include <vector>

#include "Color/current_colors.h"
#include "Controls/element_names.h"
#include "Effects/grid_line_colors.h"
#include "Shapes/shape_colors.h"
#include "support/recording_widget.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/Win32/win32.h"
#include "support/selector_fixture.h"

namespace {

struct swatch {
    uint32_t color;
    const char* name;
};
const swatch kSet[] = {{0xD02020, "Cadmium Red"}, {0xF0A000, "Orange"},      {0xF0E030, "Lemon"},
                       {0x30A040, "Sap Green"},   {0x2040C0, "Ultramarine"}, {0x602080, "Violet"},
                       {0x804020, "Umber"},       {0x202020, "Ivory Black"}, {0xF8F8F8, "Titanium White"},
                       {0x20A0A0, "Teal"},        {0xC06080, "Rose"},        {0x808000, "Olive"}};

// A colour set block of the entries: the table, then the zero-terminated names.
Handle make_color_set(const std::vector<swatch>& entries) {
    std::vector<unsigned char> bytes(entries.size() * kColorSetEntrySize);
    for (size_t i = 0; i < entries.size(); ++i) {
        const uint32_t offset = uint32_t(bytes.size());
        std::memcpy(&bytes[i * kColorSetEntrySize + kColorSetEntryColor], &entries[i].color, 4);
        std::memcpy(&bytes[i * kColorSetEntrySize + kColorSetEntryNameOffset], &offset, 4);
        bytes.insert(bytes.end(), entries[i].name, entries[i].name + std::strlen(entries[i].name) + 1);
    }
    Handle h = NewHandle(int32_t(bytes.size()));
    if (h && !bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
    return h;
}

struct ColorSelectorTest : SelectorFixture {
    Handle set = nullptr;
    void SetUp() override {
        SelectorFixture::SetUp();
        set = make_color_set(std::vector<swatch>(std::begin(kSet), std::end(kSet)));
        set_current_color_set(set, 12);
    }
    void TearDown() override {
        set_current_color_set(nullptr, 0);
        free_handle(set);
        SelectorFixture::TearDown();
    }
    uint32_t screen_pixel(Point global) {
        win32_present();
        int width = 0, height = 0;
        const uint32_t* frame = display::frame(&width, &height);
        return frame[size_t(global.v) * size_t(width) + size_t(global.h)] & 0xFFFFFF;
    }
    // The hosting widget's press: the selector opens under its rectangle of the host window.
    void press_widget(CColorSelector& s, const Rect& r) {
        GrafPtr port = host;
        EXPECT_TRUE(static_cast<CPalettedBuddy&>(s).Click(
            &port, &r, Point{int16_t(r.top + 5), int16_t(r.left + 5)}, 0, 0));
        run_events();
    }
};

TEST_F(ColorSelectorTest, APressOpensTheSetAsAGridAndAClickedSwatchBecomesTheCurrentColour) {
    CMainColorSelector& s = *get_main_color_selector();
    s.SetColor(0x000000);
    const Rect widget{30, 20, 50, 70};
    GrafPtr port = host;
    static_cast<CPalettedBuddy&>(s).Draw(&port, &widget);
    EXPECT_EQ(screen_pixel(global_of(host, Point{40, 30})), 0x000000u);
    press_widget(s, widget);
    ASSERT_TRUE(s.IsOpen());
    EXPECT_EQ(s.Style(), kDropDownGridStyle);
    EXPECT_EQ(s.Count(), 12);
    EXPECT_EQ(s.Columns(), 10);
    EXPECT_EQ(s.Rows(), 8) << "at least the grid's visible rows";
    // The list opens below the widget.
    const Point below = global_of(host, Point{widget.bottom, widget.left});
    EXPECT_EQ(popup_bounds().top, below.v + 3);
    EXPECT_EQ(popup_bounds().left, below.h + 3);
    // The swatches of the first row, inset by 2 in 17-pixel cells from (4, 4).
    EXPECT_EQ(screen_pixel(global_of(popup, Point{4 + 8, 4 + 17 * 4 + 8})), kSet[4].color);
    // Past the last colour the cells are erased.
    EXPECT_EQ(screen_pixel(global_of(popup, Point{4 + 17 + 8, 4 + 17 * 5 + 8})), 0xFFFFFFu);
    EXPECT_FALSE(dialog_input::write_window_png(popup, "color_selector.png").empty());
    // Entry 11 lies in the second row, second column.
    dialog_input::click_at(popup, Point{4 + 17 + 8, 4 + 17 + 8});
    run_events();
    EXPECT_FALSE(s.IsOpen());
    EXPECT_FALSE(popup->visible);
    EXPECT_EQ(s.Current(), 11);
    EXPECT_EQ(s.Color(), kSet[11].color);
    EXPECT_EQ(primary_color(), kSet[11].color);
    static_cast<CPalettedBuddy&>(s).Draw(&port, &widget);
    EXPECT_EQ(screen_pixel(global_of(host, Point{40, 30})), kSet[11].color);
    EXPECT_FALSE(dialog_input::write_window_png(host, "color_selector_closed.png").empty());
}

TEST_F(ColorSelectorTest, TheListStyleNamesEachSwatch) {
    CColorSelector s;
    const Rect widget{30, 20, 50, 70};
    press_widget(s, widget);
    ASSERT_EQ(s.SetStyle(kDropDownListStyle), kDropDownListStyle);
    run_events();
    EXPECT_EQ(s.Rows(), 12);
    EXPECT_EQ(screen_pixel(global_of(popup, Point{4 + 21 + 10, 4 + 10})), kSet[1].color);
    EXPECT_FALSE(dialog_input::write_window_png(popup, "color_selector_list.png").empty());
    // The plain selector only stores its choice.
    const uint32_t before = primary_color();
    dialog_input::click_at(popup, Point{4 + 21 * 2 + 10, 4 + 60});
    run_events();
    EXPECT_EQ(s.Color(), kSet[2].color);
    EXPECT_EQ(primary_color(), before);
}

TEST_F(ColorSelectorTest, AnEmptySetOpensErasedCellsAndChoosesNothing) {
    set_current_color_set(nullptr, 0);
    CColorSelector s;
    s.SetColor(0x123456);
    press_widget(s, Rect{30, 20, 50, 70});
    EXPECT_EQ(s.Count(), 0);
    dialog_input::click_at(popup, Point{4 + 8, 4 + 8});
    run_events();
    EXPECT_EQ(s.Color(), 0x123456u);
}

// Each widget's selector shows the colour it stands for, applies a chosen swatch to it and redraws its
// element; the bucket's own only keeps the choice.
TEST_F(ColorSelectorTest, WidgetSelectorsShowAndApplyTheColourTheyStandFor) {
    struct row {
        const char* element;
        uint32_t (*shown)();
        void (*set)(uint32_t);
    };
    const row rows[] = {
        {"PB Shape Stroke Color", current_shape_stroke_color, set_selected_shapes_stroke_color},
        {"PB Shape Fill Color", current_shape_fill_color, set_selected_shapes_fill_color},
        {"PB Default Shape Stroke Color", default_shape_stroke_color, set_default_shape_stroke_color},
        {"PB Default Shape Fill Color", default_shape_fill_color, set_default_shape_fill_color},
        {"Grid Vertical Color", grid_vertical_color, set_grid_vertical_color},
        {"Grid Horizontal Color", grid_horizontal_color, set_grid_horizontal_color},
        {"PB Text Color Selector", primary_color, nullptr}, // no text layer: the current colour
        {"Color Bucket Tool", nullptr, nullptr},
    };
    const Rect widget{30, 20, 50, 70};
    GrafPtr port = host;
    for (const row& r : rows) {
        SCOPED_TRACE(r.element);
        if (r.set) r.set(0x445566);
        CColorSelector* s = new_color_selector_for_element(r.element);
        ASSERT_NE(s, nullptr);
        static_cast<CPalettedBuddy&>(*s).Draw(&port, &widget);
        if (r.shown) {
            EXPECT_EQ(screen_pixel(global_of(host, Point{40, 30})), r.shown());
        }
        element_listener listener(find_element_id(r.element));
        press_widget(*s, widget);
        dialog_input::click_at(popup, Point{4 + 8, 4 + 17 * 3 + 8}); // the fourth swatch
        run_events();
        EXPECT_EQ(s->Color(), kSet[3].color);
        EXPECT_FALSE(s->IsOpen());
        if (r.shown) {
            EXPECT_EQ(r.shown(), kSet[3].color);
        }
        const bool applied = std::string(r.element) != "Color Bucket Tool";
        EXPECT_EQ(listener.heard().redraw_requests, applied ? 1 : 0);
        delete s;
    }
    EXPECT_EQ(new_color_selector_for_element("Current Color"), nullptr);
    EXPECT_EQ(new_color_selector_for_element(nullptr), nullptr);
}

// Entries are read only when the block holds the entry and the whole of its name.
TEST(ColorSetEntries, ABlockTooSmallForAnEntryOrItsNameGivesNothing) {
    Handle whole = make_color_set({{0x112233, "One"}, {0x445566, "Two"}});
    const int32_t size = get_handle_size(whole); // two entries of table, "One\0Two\0"
    const int32_t table = 2 * kColorSetEntrySize, first_name_end = table + 4;
    struct row {
        const char* what;
        int32_t bytes;
        int32_t count;
        int32_t entry;
        bool read;
        const char* name;
    };
    const row rows[] = {
        {"whole, first", size, 2, 0, true, "One"},
        {"whole, second", size, 2, 1, true, "Two"},
        {"past the count", size, 2, 2, false, ""},
        {"negative", size, 2, -1, false, ""},
        {"second name cut", size - 1, 2, 1, false, ""},
        {"second name gone", first_name_end, 2, 1, false, ""},
        {"first name intact", first_name_end, 2, 0, true, "One"},
        {"table cut", kColorSetEntrySize + 12, 2, 1, false, ""},
        {"count beyond the table", size, 40, 5, false, ""},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        Handle h = NewHandle(r.bytes);
        std::memcpy(*h, *whole, size_t(r.bytes));
        uint32_t color = 0;
        unsigned char name[256] = {};
        EXPECT_EQ(read_color_set_entry(color_set_block{h, r.count}, r.entry, &color, name), r.read);
        if (r.read) {
            EXPECT_EQ(pstring_text(name), r.name);
        }
        free_handle(h);
    }
    // A name offset past the block.
    uint32_t far = 4000;
    std::memcpy(*whole + kColorSetEntryNameOffset, &far, 4);
    EXPECT_FALSE(read_color_set_entry(color_set_block{whole, 2}, 0, nullptr, nullptr));
    free_handle(whole);
}

TEST_F(ColorSelectorTest, ACellWhoseNameIsCutFromTheBlockIsLeftUndrawn) {
    Handle cut = NewHandle(get_handle_size(set) - 3); // the last name loses its end
    std::memcpy(*cut, *set, size_t(get_handle_size(cut)));
    set_current_color_set(cut, 12);
    CColorSelector s;
    press_widget(s, Rect{30, 20, 50, 70});
    // The twelfth swatch (second row, second column) is not painted; the first is.
    EXPECT_EQ(screen_pixel(global_of(popup, Point{4 + 8, 4 + 8})), kSet[0].color);
    EXPECT_NE(screen_pixel(global_of(popup, Point{4 + 17 + 8, 4 + 17 + 8})), kSet[11].color);
    set_current_color_set(set, 12);
    free_handle(cut);
}

} // namespace
