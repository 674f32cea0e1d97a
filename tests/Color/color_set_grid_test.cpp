// The Color Set card's swatch grid: its rows, columns and sizes for the set's layout (a damaged layout
// divides by no 0), which swatch a point falls on, the frame colours, the scroll range and page step, the
// selection that scrolls its row into view, the grid drawn into a port (swatches, grid lines, the selected
// swatch's frame, the names layout), and clicks given as a user's events: a pick, a Ctrl-click store,
// a store refused by the lock, a click beside the last column. And the colour set window's list layout and
// the Find Swatch dialog's search by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "Color/color_set_edit.h"
#include "Color/color_set_file.h"
#include "Color/color_set_grid.h"
#include "Color/color_set_options.h"
#include "Color/color_set_window.h"
#include "Color/current_color_set.h"
#include "Color/current_colors.h"
#include "Controls/alerts.h"
#include "Controls/element_ids.h"
#include "Palettes/palette_obj.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_volumes.h"
#include "support/port_window_fixture.h"
#include "support/pstring.h"
#include "support/recording_widget.h"
#include "support/saved_globals.h"

namespace color_set_grid_test {

color_variability g_variability;

// A set of `count` swatches, colour i * 0x0A0B0C + 0x101010 unless given, laid out as asked.
void make_set(int count, int16_t width, int16_t height, int16_t text_height = 0, int16_t spacing = 0) {
    free_handle(g_color_set.entries);
    g_color_set = color_set{};
    ASSERT_TRUE(new_color_set());
    for (int i = 0; i < count; ++i)
        add_named_color_to_color_set(uint32_t(0x101010 + i * 0x0A0B0C) & 0xFFFFFF,
                                     P("c" + std::to_string(i)));
    g_color_set.square_width = width;
    g_color_set.square_height = height;
    g_color_set.text_height = text_height;
    g_color_set.spacing = spacing;
    g_color_set.modified = 0;
    reset_palette_swatch_grid();
}

uint32_t colour_of(int32_t i) {
    color_set_entry e;
    EXPECT_TRUE(color_set_entry_at(i, &e)) << i;
    return e.color;
}

class SwatchGrid : public ::testing::Test {
  protected:
    void SetUp() override {
        kept_.keep(g_color_set, color_set_display_names, color_set_show_grid, color_set_first_visible_row,
                   color_set_current_swatch, paint_colors);
        g_color_set = color_set{};
        set_alerts_silenced(true);
        kept_access_ = installed_color_variability_access();
        set_color_variability_access(
            {[] { return g_variability; }, [](const color_variability& v) { g_variability = v; }});
    }
    void TearDown() override {
        set_color_variability_access(kept_access_);
        set_alerts_silenced(false);
        free_handle(g_color_set.entries);
        kept_.put_back();
    }
    saved_globals kept_;
    // The access the shell installed, put back afterwards: later tests read the brush's variability through
    // it.
    color_variability_access kept_access_{};
};

TEST_F(SwatchGrid, LayoutOfTheGridFromTheSetAndTheWidth) {
    const struct {
        int32_t w;
        int16_t width, height, text_height;
        int16_t row_height, column_width, columns;
    } cases[] = {
        {100, 20, 10, 0, 10, 20, 5},     // 101 pixels wide, squares of 20: 5 columns
        {100, 20, 10, 5, 10, 20, 5},     // a text height of 5 still lays out squares
        {100, 20, 10, 6, 16, 100, 1},    // names: one column of rows 16 high
        {100, 0, 0, 0, 1, 1, 100},       // a layout without its checks: sizes count as 1
        {100, -7, -3, 0, 1, 1, 100},     // negative sizes too
        {100, 256, 256, 0, 256, 256, 1}, // wider than the grid: still one column
        {0, 20, 10, 0, 10, 20, 1},       // no width at all
        {-1, 20, 10, 0, 10, 20, 1},      {100, 32767, 32767, 0, 32767, 32767, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " " + std::to_string(c.width) + "x" + std::to_string(c.height) +
                     " text " + std::to_string(c.text_height));
        g_color_set.square_width = c.width;
        g_color_set.square_height = c.height;
        g_color_set.text_height = c.text_height;
        const swatch_grid_layout g = swatch_grid_layout_for(c.w);
        EXPECT_EQ(g.row_height, c.row_height);
        EXPECT_EQ(g.column_width, c.column_width);
        EXPECT_EQ(g.columns, c.columns);
    }
    EXPECT_EQ(swatches_per_row(20, 100, false), 5);
    EXPECT_EQ(swatches_per_row(0, 100, false), 1);
    EXPECT_EQ(swatches_per_row(20, 100, true), 1);
}

TEST_F(SwatchGrid, PointsFallOnTheSwatchOfTheirCell) {
    make_set(25, 20, 10);
    const Rect grid{10, 20, 111, 131}; // w 110: five columns of 20 and 10 pixels to spare
    const struct {
        int16_t first_row, v, h;
        int32_t index;
    } cases[] = {
        {0, 11, 21, 0},   {0, 11, 40, 0},   {0, 11, 41, 1},   {0, 20, 21, 0}, {0, 21, 21, 5},
        {0, 11, 120, 4},  {0, 11, 121, 25}, {0, 60, 125, 25}, // right of the last column: no swatch
        {0, 110, 21, 45},                                     // below the set: an index past it
        {2, 11, 21, 10},  {2, 31, 61, 22},
    };
    for (const auto& c : cases) {
        color_set_first_visible_row = c.first_row;
        EXPECT_EQ(swatch_index_at(grid, Point{c.v, c.h}), c.index) << c.first_row << " " << c.v << "," << c.h;
    }
    color_set_first_visible_row = 2;
    const Rect cell = swatch_cell_rect(grid, 22);
    EXPECT_EQ(cell.top, 31);
    EXPECT_EQ(cell.left, 61);
    EXPECT_EQ(cell.bottom, 41);
    EXPECT_EQ(cell.right, 81);
}

TEST_F(SwatchGrid, FrameIsDarkOnLightColoursAndLightOnDark) {
    const struct {
        uint32_t colour, frame;
    } cases[] = {{0x808080, 0x202020}, {0x7F7F7F, 0xE0E0E0}, {0xFFFFFF, 0x202020}, {0x000000, 0xE0E0E0},
                 {0xFF0000, 0xE0E0E0}, {0xFF8001, 0x202020}, {0xFF7F01, 0xE0E0E0}};
    for (const auto& c : cases)
        EXPECT_EQ(swatch_frame_color(c.colour), c.frame) << std::hex << c.colour;
}

TEST_F(SwatchGrid, PageStepIsNeverBelowTwoRows) {
    const struct {
        int16_t visible, maximum, step;
    } cases[] = {{10, 100, 9}, {2, 100, 2}, {1, 100, 2}, {0, 0, 2}, {10, 3, 2}, {50, 40, 20}, {30, 100, 29}};
    for (const auto& c : cases)
        EXPECT_EQ(palette_grid_page_step(c.visible, c.maximum), c.step) << c.visible << " " << c.maximum;
}

class SwatchGridPort : public PortWindowTest {
  protected:
    void SetUp() override {
        PortWindowTest::SetUp();
        kept_.keep(g_color_set, color_set_display_names, color_set_show_grid, color_set_first_visible_row,
                   color_set_current_swatch, paint_colors);
        g_color_set = color_set{};
        set_alerts_silenced(true);
        kept_access_ = installed_color_variability_access();
        set_color_variability_access(
            {[] { return g_variability; }, [](const color_variability& v) { g_variability = v; }});
        g_variability = color_variability{};
        reset_colors();
        widget_.bounds = Rect{0, 0, 41, 101}; // w 100, h 40
    }
    void TearDown() override {
        set_color_variability_access(kept_access_);
        set_alerts_silenced(false);
        free_handle(g_color_set.entries);
        g_color_set.entries = nullptr;
        kept_.put_back();
        PortWindowTest::TearDown();
    }
    void draw() {
        clear();
        draw_palette_swatch_grid(&widget_, nullptr);
    }
    // A press at a local point of the port, as the palette hands it (global).
    bool press(int16_t v, int16_t h, uint16_t modifiers = 0, uint32_t when = 1000) {
        event_record e{};
        e.kind = mouse_down_event;
        e.when = when;
        e.where = Point{v, h};
        local_to_global(&e.where);
        e.modifiers = modifiers;
        return click_palette_swatch_grid(&widget_, &e);
    }
    saved_globals kept_;
    // The access the shell installed, put back afterwards: later tests read the brush's variability through
    // it.
    color_variability_access kept_access_{};
    palette_obj widget_{palette_kind_quickdraw_rect};
};

TEST_F(SwatchGridPort, ScrollRangeAndSelectionFollowTheLastDrawnRectangle) {
    make_set(100, 20, 10);
    widget_.bounds = Rect{0, 0, 101, 101}; // w, h 100: five columns, ten rows show
    draw();
    int16_t minimum = -1, total = -1, current = -1, visible = -1;
    color_set_first_visible_row = 3;
    get_palette_grid_scroll_range(&widget_, &minimum, &total, &current, &visible);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(total, 20);
    EXPECT_EQ(current, 3);
    EXPECT_EQ(visible, 10);

    const struct {
        int32_t index;
        int16_t first_row_before, first_row;
    } selects[] = {{73, 0, 5}, {3, 5, 0}, {-1, 3, 3}, {100, 3, 3}, {99, 0, 10}, {10, 9, 2}, {45, 0, 0}};
    for (const auto& s : selects) {
        color_set_first_visible_row = s.first_row_before;
        select_palette_swatch(s.index);
        EXPECT_EQ(color_set_first_visible_row, s.first_row) << s.index;
        if (s.index >= 0 && s.index < 100) {
            EXPECT_EQ(color_set_current_swatch, s.index);
        }
    }
}

TEST_F(SwatchGridPort, ScrollingStopsAtTheBarsMaximum) {
    make_set(100, 20, 10);
    widget_.bounds = Rect{0, 0, 101, 101}; // twenty rows of five, ten show: the bar goes to 10
    draw();
    const Rect r{0, 101, 101, 117};
    ControlHandle bar = new_control(window_, &r, nullptr, true, 0, 0, 10, scroll_bar_definition, 0);
    ASSERT_NE(bar, nullptr);
    const struct {
        int16_t part, value;
    } steps[] = {{in_down_button, 1}, {in_page_down, 3}, {in_page_down, 5},  {in_up_button, 4},
                 {in_page_down, 6},   {in_page_down, 8}, {in_page_down, 10}, {in_down_button, 10},
                 {in_page_down, 10},  {0, 10},           {in_page_up, 8}};
    for (const auto& step : steps) {
        scroll_palette_grid(bar, step.part);
        EXPECT_EQ(get_control_value(bar), step.value) << step.part;
        EXPECT_EQ(color_set_first_visible_row, step.value) << step.part;
    }
    dispose_control(bar);
}

TEST_F(SwatchGridPort, DrawsSwatchesGridLinesAndTheSelectedFrame) {
    make_set(7, 20, 20, 0, 1);
    color_set_current_swatch = 1;
    draw();
    EXPECT_EQ(at(0, 0), 0u); // the grid's black frame
    EXPECT_EQ(at(100, 40), 0u);
    EXPECT_EQ(at(5, 5), colour_of(0)); // cell 0: 1..20 each way
    EXPECT_EQ(at(20, 5), 0xFFFFFFu);   // its white grid line on the right
    EXPECT_EQ(at(5, 20), 0xFFFFFFu);   // and along the bottom
    EXPECT_EQ(at(30, 10), colour_of(1));
    EXPECT_EQ(at(21, 10), swatch_frame_color(colour_of(1))); // the selected swatch's frame, 2 wide
    EXPECT_EQ(at(22, 10), swatch_frame_color(colour_of(1)));
    EXPECT_EQ(at(23, 10), colour_of(1));
    EXPECT_EQ(at(5, 30), colour_of(5)); // second row: entries 5 and 6
    EXPECT_EQ(at(30, 30), colour_of(6));
    EXPECT_EQ(at(50, 30), 0xFFFFFFu);    // past the set: erased
    EXPECT_EQ(at(83, 10), colour_of(4)); // the fifth column; 15 pixels to spare beside it
    EXPECT_EQ(at(92, 30), 0xFFFFFFu);

    // Scrolled by a row: entry 5 is at the top.
    color_set_first_visible_row = 1;
    draw();
    EXPECT_EQ(at(5, 5), colour_of(5));
}

TEST_F(SwatchGridPort, NamesLayoutShowsOneSwatchARowWithItsRule) {
    make_set(3, 20, 20, 14, 0);
    color_set_current_swatch = 2;
    draw();
    EXPECT_EQ(at(5, 5), colour_of(0)); // a 32-pixel swatch at the left of each 16-pixel row
    EXPECT_EQ(at(31, 5), colour_of(0));
    EXPECT_EQ(at(5, 21), colour_of(1));
    EXPECT_EQ(at(33, 8), 0x000020u);  // the rule down the name area's left edge
    EXPECT_EQ(at(60, 16), 0x000020u); // and along its bottom
    EXPECT_EQ(at(10, 33), 0x9090A0u); // the selected row's frame (row 3: 33..48, cut at the grid)
    EXPECT_EQ(at(10, 40), 0u);        // where the grid's own frame lies over it
}

TEST_F(SwatchGridPort, ClickPicksCtrlClickStoresAndTheLockRefuses) {
    make_set(6, 20, 20, 0, 1);
    widget_.bounds = Rect{0, 0, 41, 111}; // w 110: five columns and 10 pixels beside them
    ASSERT_TRUE(color_set_add_entry("varied", 0x336699, 0xFFFFFFFF, true, true, 0x4000, 0x8000, 0x1000));
    const int32_t varied = g_color_set.count - 1; // entry 6: second row, second column
    element_listener hue(kElementColorVariabilityHue), saturation(kElementColorVariabilitySaturation),
        value(kElementColorVariabilityValue);
    g_color_set.modified = 0;

    EXPECT_TRUE(press(30, 30)); // row 1, column 1
    EXPECT_EQ(color_set_current_swatch, varied);
    EXPECT_EQ(primary_color(), 0x336699u);
    EXPECT_FLOAT_EQ(g_variability.hue, 0.25f);
    EXPECT_FLOAT_EQ(g_variability.saturation, 0.5f);
    EXPECT_FLOAT_EQ(g_variability.value, 1.0f / 16);
    EXPECT_EQ(hue.heard().value32, 0x4000);
    EXPECT_EQ(saturation.heard().value32, 0x8000);
    EXPECT_EQ(value.heard().value32, 0x1000);
    EXPECT_EQ(at(22, 30), swatch_frame_color(0x336699)); // drawn selected at once
    EXPECT_EQ(g_color_set.modified, 0);

    // Ctrl-click stores the current colour and its variability into the swatch.
    set_current_color(0xABCDEF, false);
    g_variability = color_variability{};
    EXPECT_TRUE(press(5, 50, command_key, 2000));
    EXPECT_EQ(colour_of(2), 0xABCDEFu);
    EXPECT_EQ(g_color_set.modified, 1);
    EXPECT_EQ(at(22, 30), 0x336699u); // the former selection lost its frame

    // Locked: the swatch keeps its colour, but the set is marked modified.
    g_color_set.locked = 1;
    g_color_set.modified = 0;
    set_current_color(0x010203, false);
    EXPECT_TRUE(press(5, 70, command_key, 3000));
    EXPECT_NE(colour_of(3), 0x010203u);
    EXPECT_EQ(g_color_set.modified, 1);

    // Beside the last column (105 of 110): no swatch, and the former one's frame goes.
    EXPECT_TRUE(press(5, 105, 0, 4000));
    EXPECT_EQ(color_set_current_swatch, g_color_set.count);
    EXPECT_EQ(at(62, 10), colour_of(3));
    EXPECT_EQ(primary_color(), 0x010203u);
}

TEST_F(SwatchGridPort, DamagedLayoutsReadFromAFileDrawAndClick) {
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("grid_" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(dir);
    int16_t volume = 0;
    int32_t folder = 0;
    ASSERT_EQ(path_to_folder(dir, &volume, &folder), noErr);
    const char* layouts[] = {
        "ROWS 0\r\nCOLS 0\r\nWIDTH 0\r\nHEIGHT 0\r\nTEXTHEIGHT 0\r\nSPACING 0\r\n",
        "ROWS -5\r\nCOLS 99999\r\nWIDTH 99999\r\nHEIGHT -99999\r\nTEXTHEIGHT 99999\r\nSPACING 99999\r\n",
        "ROWS 1\r\nCOLS 1\r\nWIDTH 256\r\nHEIGHT 256\r\nTEXTHEIGHT 3\r\nSPACING 1\r\n",
    };
    for (const char* layout : layouts) {
        SCOPED_TRACE(layout);
        free_handle(g_color_set.entries);
        g_color_set = color_set{};
        std::ofstream(dir + "/damaged.pcs", std::ios::binary)
            << layout << "R: 255, G:000, B:000 Red\r\nR: 000, G:255, B:000 Green\r\n";
        (void)read_color_set(P("damaged.pcs"), volume, folder);
        ASSERT_EQ(g_color_set.count, 2);
        EXPECT_GE(g_color_set.square_width, 1);
        EXPECT_GE(g_color_set.square_height, 1);
        draw();
        int16_t minimum = 0, total = 0, current = 0, visible = 0;
        get_palette_grid_scroll_range(&widget_, &minimum, &total, &current, &visible);
        EXPECT_GE(total, 1);
        EXPECT_TRUE(press(1, 1));
        EXPECT_EQ(color_set_current_swatch, 0);
        EXPECT_EQ(primary_color(), 0xFF0000u);
        select_palette_swatch(1);
        const color_set_list_layout l = color_set_list_layout_for(1264);
        EXPECT_GE(l.columns, 1);
        EXPECT_GE(l.rows, 1);
    }
    std::filesystem::remove_all(dir);
}

TEST_F(SwatchGrid, WindowListLayoutFitsTheScreen) {
    const struct {
        int16_t count, columns, width, spacing, text_height, height;
        int32_t screen;
        int16_t list_columns, rows, cell_width, cell_height;
    } cases[] = {
        {100, 50, 9, 1, 0, 9, 216, 20, 5, 10, 10}, // the screen holds 20 cells
        {100, 8, 9, 1, 14, 9, 1264, 8, 13, 10, 24}, {7, 3, 20, 2, 0, 20, 1264, 3, 3, 22, 22},
        {5, 10, 0, 0, 0, 0, 1264, 10, 1, 1, 1},     // no cell size: one pixel
        {5, 10, 256, 0, 0, 16, 100, 1, 5, 256, 16}, // a screen narrower than a cell: one column
        {0, 10, 16, 0, 0, 16, 1264, 10, 0, 16, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        make_set(c.count, c.width, c.height, c.text_height, c.spacing);
        g_color_set.columns = c.columns;
        const color_set_list_layout l = color_set_list_layout_for(c.screen);
        EXPECT_EQ(l.columns, c.list_columns);
        EXPECT_EQ(l.rows, c.rows);
        EXPECT_EQ(l.cell_width, c.cell_width);
        EXPECT_EQ(l.cell_height, c.cell_height);
    }
}

TEST_F(SwatchGrid, FindByNameTakesTheNameWithFewestOtherCharacters) {
    make_set(0, 16, 16);
    for (const char* name : {"Red", "Reddish", "Bed", "Cadmium Red Deep"})
        add_named_color_to_color_set(0x112233, P(name));
    const struct {
        const char* text;
        int32_t found;
    } cases[] = {{"ed", 0},   {"Red", 0},  {"dish", 1},
                 {"Bed", 2},  {"Deep", 3}, {"red", -1},
                 {"xyz", -1}, {"", 0},     {"Cadmium Red Deeper", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(find_swatch_by_name(c.text), c.found) << '"' << c.text << '"';
}

} // namespace color_set_grid_test
