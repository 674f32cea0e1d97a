// The colour set in a started program, under the headless presenter, by a user's clicks and keys: Window >
// Color Palettes > Color Sets shows the Color Sets card with the set's swatch grid; a click on a swatch
// picks its colour, a Ctrl-click stores the current colour into it, a double click renames it through
// dialog 115; Find Swatch... (dialog 133) finds the renamed swatch by part of its name and makes its colour
// current; the colour set window (dialog 117) shows the set, a click in it picks, an Alt-click stores, a
// swatch with colour variability is speckled anew at each redraw. The
// card, the window and the dialog are written to color/ in the build folder. Runs in a child process of
// its own, since start-up fills process-wide state.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "AppShell/main_loop.h"
#include "AppShell/menu_choice.h"
#include "Base/app_globals.h"
#include "Color/color_set_edit.h"
#include "Color/color_set_grid.h"
#include "Color/color_set_window.h"
#include "Color/current_color_set.h"
#include "Color/current_colors.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Palettes/layout_records.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_obj.h"
#include "Palettes/palette_window_drawing.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/frame_menu_items.h"
#include "support/program_scenario.h"
#include "support/window_png.h"

namespace color_set_card_program_test {

using program_scenario::run_until;

uint32_t colour_of(int32_t i) {
    color_set_entry e;
    return color_set_entry_at(i, &e) ? e.color : 0xFFFFFFFFu;
}

// A click at the middle of a rectangle of a window, the modifier keys (display's bits) held around it.
void click_in(GrafPtr window, const Rect& r, uint32_t modifiers = 0) {
    const Point o = port_global_origin(window);
    const int h = o.h + (r.left + r.right) / 2, v = o.v + (r.top + r.bottom) / 2;
    if (modifiers & display::modifier_control) display::inject_key_down(VK_CONTROL, 0, modifiers);
    if (modifiers & display::modifier_alt) display::inject_key_down(VK_MENU, 0, modifiers);
    display::inject_mouse_move(h, v, 0, modifiers);
    display::inject_mouse_down(h, v, display::button_left, modifiers);
    display::inject_mouse_up(h, v, display::button_left, modifiers);
    if (modifiers & display::modifier_alt) display::inject_key_up(VK_MENU, 0);
    if (modifiers & display::modifier_control) display::inject_key_up(VK_CONTROL, 0);
}

TEST(ColorSetCardProgram, DISABLED_GridWindowAndFindSwatchByAUsersInput) {
    program_scenario::private_environment();
    ASSERT_TRUE(program_scenario::start_shell());
    ASSERT_GE(g_color_set.count, 8) << "start-up read the shipped set";
    std::filesystem::create_directories("color");
    event_loop_state loop{};

    const UINT item = frame_menu_items::command_at({"Window", "Color Palettes", "Color Sets"});
    ASSERT_NE(item, 0u);
    SendMessageA(g_shell.frame_window, WM_COMMAND, item, 0);
    palette_obj* grid = nullptr;
    ASSERT_TRUE(run_until(loop, [&] {
        grid = find_element_quickdraw_rect(kElementColorSetList);
        return grid && grid->palette && grid->palette->window && grid->palette->window->visible &&
               grid->display_state == 0;
    })) << "the Color Sets card shows";
    WindowPtr palette = grid->palette->window;
    program_scenario::run_passes(loop, 5);

    // A click picks; the swatch shows selected.
    click_in(palette, swatch_cell_rect(grid->bounds, 2));
    EXPECT_TRUE(run_until(loop, [] { return primary_color() == (colour_of(2) & 0xFFFFFF); }));
    EXPECT_EQ(color_set_current_swatch, 2);
    program_scenario::run_passes(loop, 5);
    draw_palette_rect(grid->palette, nullptr, 0);
    EXPECT_FALSE(window_png::write_window(palette, "color", "color_set_card.png").empty());

    // Ctrl-click stores the current colour.
    set_primary_color(0x123456, false);
    click_in(palette, swatch_cell_rect(grid->bounds, 3), display::modifier_control);
    EXPECT_TRUE(run_until(loop, [] { return colour_of(3) == 0x123456u; }));
    EXPECT_EQ(g_color_set.modified, 1);

    // Two quick clicks on neighbouring swatches pick twice and rename nothing; a double click renames.
    dialog_answers::when_shown(115, [](WindowPtr) {
        dialog_input::type_text("Sea Green");
        dialog_input::press_return();
    });
    const std::string fifth = color_set_entry_name(5), sixth = color_set_entry_name(6);
    click_in(palette, swatch_cell_rect(grid->bounds, 5));
    click_in(palette, swatch_cell_rect(grid->bounds, 6));
    EXPECT_TRUE(run_until(loop, [] { return primary_color() == (colour_of(6) & 0xFFFFFF); }));
    program_scenario::run_passes(loop, 10);
    EXPECT_EQ(dialog_answers::unanswered(), 1u) << "no rename dialog";
    EXPECT_EQ(color_set_entry_name(5), fifth);
    EXPECT_EQ(color_set_entry_name(6), sixth);
    click_in(palette, swatch_cell_rect(grid->bounds, 4));
    click_in(palette, swatch_cell_rect(grid->bounds, 4));
    EXPECT_TRUE(run_until(loop, [] { return color_set_entry_name(4) == "Sea Green"; }));
    EXPECT_EQ(dialog_answers::unanswered(), 0u);

    // The card's menu button holds the colour set's commands: Sort by LHS sorts by lightness first.
    palette_obj* menu = nullptr;
    // The card's widgets form a ring through their next links.
    for (palette_obj* o = grid->next; o && o != grid && !menu; o = o->next)
        if (o->kind == palette_kind_rect_picture_menu) menu = o;
    ASSERT_NE(menu, nullptr);
    const uint32_t renamed = colour_of(4);
    // Its choice goes where a choice of its list goes: Sort by LHS is its row 14.
    constexpr int32_t kColorSetsMenu = 23, kSortByLhsRow = 14;
    do_menu_choice(kColorSetsMenu << 16 | kSortByLhsRow, 0, menu);
    EXPECT_TRUE(run_until(loop, [] { return g_color_set.sort_type == 2; }));
    // The saved order again, so that the swatches are where the steps below expect them.
    sort_color_set(0);
    ASSERT_EQ(colour_of(4), renamed);

    // Find Swatch by part of the name: the renamed swatch's colour becomes current, the grid selects it.
    set_primary_color(0x000001, false);
    dialog_answers::when_shown(133, [](WindowPtr d) {
        dialog_input::draw_pending_updates();
        window_png::write_window(d, "color", "find_swatch_dialog.png");
        dialog_input::click_item(d, 3);
        dialog_input::type_text("a Gr");
        dialog_input::click_item(d, 6);
        dialog_input::press_return();
    });
    color_set_current_swatch = -1;
    find_swatch_dialog();
    EXPECT_EQ(dialog_answers::unanswered(), 0u);
    EXPECT_EQ(primary_color(), colour_of(4) & 0xFFFFFF);
    EXPECT_EQ(color_set_current_swatch, 4);
    // By colour (the default), the nearest swatch to the current colour.
    set_primary_color(colour_of(6) ^ 0x010001, false);
    dialog_answers::when_shown(133, [](WindowPtr d) {
        dialog_input::click_item(d, 6);
        dialog_input::press_return();
    });
    find_swatch_dialog();
    EXPECT_EQ(color_set_current_swatch, 6);
    EXPECT_EQ(primary_color(), colour_of(6) & 0xFFFFFF);
    // Cancel changes nothing.
    dialog_answers::when_shown(133, [](WindowPtr d) {
        dialog_input::click_item(d, 6);
        dialog_input::press_escape();
    });
    set_primary_color(0x000001, false);
    find_swatch_dialog();
    EXPECT_EQ(primary_color(), 0x000001u);

    // The colour set window: shown, a click picks, an Alt-click stores.
    show_color_set_window();
    WindowPtr window = color_set_window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->visible);
    program_scenario::run_passes(loop, 5);
    click_in(window, color_set_window_cell_rect(1));
    EXPECT_TRUE(run_until(loop, [] { return primary_color() == (colour_of(1) & 0xFFFFFF); }));
    EXPECT_EQ(color_set_window_selection(), 1);
    program_scenario::run_passes(loop, 5);
    dialog_input::draw_pending_updates();
    EXPECT_FALSE(window_png::write_window(window, "color", "color_set_window.png").empty());
    set_primary_color(0x654321, false);
    click_in(window, color_set_window_cell_rect(0), display::modifier_alt);
    EXPECT_TRUE(run_until(loop, [] { return colour_of(0) == 0x654321u; }));

    // A swatch with colour variability is speckled anew at every redraw; one without is flat.
    ASSERT_TRUE(color_set_add_entry("Speckled", 0x4080C0, 0xFFFFFFFF, true, true, 0x2000, 0x2000, 0x2000));
    const int32_t speckled = g_color_set.count - 1;
    const auto cell_pixels = [&](int32_t index) {
        const Rect c = color_set_window_cell_rect(index);
        Rect content{};
        get_window_bounds(window, window_bounds_content, &content);
        const int width = content.right - content.left;
        const std::vector<uint32_t> all = window_png::window_content(window);
        std::vector<uint32_t> out;
        for (int y = c.top + 1; y < c.top + g_color_set.square_height - 1; ++y)
            for (int x = c.left + 1; x < c.left + g_color_set.square_width - 1; ++x)
                out.push_back(all[size_t(y) * size_t(width) + size_t(x)]);
        return out;
    };
    rebuild_color_set_window_list();
    const std::vector<uint32_t> once = cell_pixels(speckled);
    rebuild_color_set_window_list();
    const std::vector<uint32_t> again = cell_pixels(speckled);
    EXPECT_NE(once, again);
    for (uint32_t p : cell_pixels(2))
        ASSERT_EQ(p, colour_of(2) & 0xFFFFFF) << "a swatch without variability is flat";

    // The layout kept at quit has the window's place and shows it at the next start.
    const palette_layout shown = fill_palette_layout();
    EXPECT_EQ(shown.color_set_visible, 1);
    EXPECT_GT(shown.color_set.right, shown.color_set.left);

    close_color_set_window();
    EXPECT_FALSE(window->visible);
    EXPECT_EQ(fill_palette_layout().color_set_visible, 0);
}

TEST(ColorSetCardProgram, GridWindowAndFindSwatchByAUsersInput) {
    program_scenario::run("ColorSetCardProgram", "GridWindowAndFindSwatchByAUsersInput");
}

} // namespace color_set_card_program_test
