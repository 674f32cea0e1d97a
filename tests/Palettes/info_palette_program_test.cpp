// The Info palette of a started program, under the headless presenter: hidden at start and placed beside
// the card palettes, shown and hidden again by Window > Info, holding the six read-outs under a menu bar
// whose menus, chosen by clicks, set the colour units and the preview (the chosen item marked), and kept
// with the palette layout. Written to info_palette.png in the build folder for a person to look at. Runs
// in a child process of its own, since start-up fills process-wide state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "Base/app_globals.h"
#include "Controls/dialog_numbers.h"
#include "DocumentWindows/document_window_open.h"
#include "AppShell/main_loop.h"
#include "Controls/ui_elements.h"
#include "Palettes/info_palette_modes.h"
#include "Palettes/layout_records.h"
#include "Palettes/palette_commands.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_manager.h"
#include "Palettes/palette_menu_bar.h"
#include "Palettes/palette_obj.h"
#include "Palettes/palette_window_drawing.h"
#include "Palettes/palette_window_events.h"
#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"
#include "Platform/Display/headless_presenter.h"
#include "Platform/Win32/win32.h"
#include "support/frame_menu_items.h"
#include "support/program_scenario.h"
#include "support/window_png.h"

namespace {

using program_scenario::click_at;
using program_scenario::private_environment;
using program_scenario::run_until;
using program_scenario::start_shell;

constexpr int16_t kFirstReadout = 370; // "Info Preview" .. 375 "Info BR"
constexpr int16_t kUnitsMenu = 35;
constexpr int16_t kPreviewMenu = 27;

menu_bar_object* bar_of(palette_record* p) {
    for (palette_obj* o : p->objects)
        if (o && o->kind == kMenuBarKind) return static_cast<menu_bar_object*>(o);
    return nullptr;
}

Rect frame_of(WindowPtr w) {
    Rect r{};
    get_window_bounds(w, window_bounds_with_frame, &r);
    return r;
}

// A title of the bar pressed, then item n of the list it opens, as a user clicks them; the main loop
// runs until the choice has done its work.
void choose(palette_record* p, menu_bar_object* bar, int title, int16_t n,
            const std::function<bool()>& done) {
    const Point o = port_global_origin(p->window);
    const int title_h = o.h + bar->slot_left(title) + 6;
    const int title_v = o.v + (bar->extent.top + bar->extent.bottom) / 2;
    click_at(title_h, title_v);
    const int item_h = o.h + bar->slot_left(title) - 2 + 1 + 12;
    const int item_v =
        o.v + bar->extent.bottom + 1 + (n - 1) * popup_list_row_height + popup_list_row_height / 2;
    click_at(item_h, item_v);
    event_loop_state loop{};
    ASSERT_TRUE(run_until(loop, done)) << "title " << title << ", item " << n;
}

TEST(InfoPaletteProgram, DISABLED_WindowInfoShowsTheReadoutsAndItsMenusSetTheirUnits) {
    private_environment();
    ASSERT_TRUE(start_shell());
    palette_record* info = palette_by_id(kInfoPaletteId);
    ASSERT_TRUE(info && info->window);
    EXPECT_FALSE(info->window->visible) << "hidden until the user asks for it";

    // Its place waits beside the card palettes, inside the frame and clear of every shown palette.
    RECT client{};
    GetClientRect(g_shell.frame_window, &client);
    POINT tl{client.left, client.top}, br{client.right, client.bottom};
    ClientToScreen(g_shell.frame_window, &tl);
    ClientToScreen(g_shell.frame_window, &br);
    const Rect place = frame_of(info->window);
    EXPECT_GE(place.left, tl.x);
    EXPECT_GE(place.top, tl.y);
    EXPECT_LE(place.right, br.x);
    EXPECT_LE(place.bottom, br.y);
    for (palette_record* p : palette_list()) {
        if (p == info || !p->window || !p->window->visible) continue;
        Rect other = frame_of(p->window), both{};
        EXPECT_FALSE(rect_intersect(place, other, &both)) << "palette " << p->palette_id;
    }

    ASSERT_TRUE(create_new_document(300, 200, 72.0, unit_pixels, unit_pixels, unit_pixels, 0x00FFFFFFu, 0));
    const UINT item = frame_menu_items::command_of("Info");
    ASSERT_NE(item, 0u) << "Window > Info";
    event_loop_state loop{};
    SendMessageA(g_shell.frame_window, WM_COMMAND, item, 0);
    ASSERT_TRUE(run_until(loop, [&] { return info->window->visible; }));

    // The six read-outs are its widgets, each found by its element.
    for (int16_t id = kFirstReadout; id <= kFirstReadout + 5; ++id) {
        const element_slot& slot = element_registry[id];
        bool on_info = false;
        for (int16_t i = 0; slot.instances && i < slot.count; ++i)
            if (reinterpret_cast<palette_obj**>(*slot.instances)[i]->palette == info) on_info = true;
        EXPECT_TRUE(on_info) << "element " << id;
    }

    // Its menu bar's menus were loaded with it; their items run the Info commands, the chosen one marked.
    menu_bar_object* bar = bar_of(info);
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->usable_titles(), 2);
    MenuHandle units = get_menu_by_id(kUnitsMenu);
    MenuHandle preview = get_menu_by_id(kPreviewMenu);
    ASSERT_TRUE(units && preview);
    choose(info, bar, 0, 3, [] { return info_unit_mode == 2; });
    EXPECT_NE(get_menu_item_mark(units, 3), 0) << "Hex";
    EXPECT_EQ(get_menu_item_mark(units, 1), 0) << "Actual";
    choose(info, bar, 0, 2, [] { return info_unit_mode == 1; });
    EXPECT_NE(get_menu_item_mark(units, 2), 0) << "Percentage";
    EXPECT_EQ(get_menu_item_mark(units, 3), 0) << "Hex";
    choose(info, bar, 1, 2, [] { return info_preview_mode == 1; });
    choose(info, bar, 1, 1, [] { return info_preview_mode == 0; });

    draw_palette_rect(info, nullptr, 0);
    EXPECT_FALSE(window_png::write_window(info->window, "", "info_palette.png").empty());

    // The layout kept at quit holds it shown where it stands; a layout read back puts it there again.
    palette_layout kept = fill_palette_layout();
    layout_entry* entry = nullptr;
    for (layout_entry& e : kept.entries)
        if (e.id == kInfoPaletteId) entry = &e;
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->visible, 1);
    Rect content{};
    get_window_bounds(info->window, window_bounds_content, &content);
    EXPECT_EQ(entry->bounds.top, content.top);
    EXPECT_EQ(entry->bounds.left, content.left);
    move_window(info->window, int16_t(content.left - 40), int16_t(content.top - 30), false);
    set_palette_window_shown(info, false);
    apply_palette_layout(kept);
    EXPECT_TRUE(info->window->visible);
    get_window_bounds(info->window, window_bounds_content, &content);
    EXPECT_EQ(content.top, entry->bounds.top);
    EXPECT_EQ(content.left, entry->bounds.left);

    // Window > Info again puts it away.
    SendMessageA(g_shell.frame_window, WM_COMMAND, item, 0);
    EXPECT_TRUE(run_until(loop, [&] { return !info->window->visible; }));
}

TEST(InfoPaletteProgram, WindowInfoShowsTheReadoutsAndItsMenusSetTheirUnits) {
    program_scenario::run("InfoPaletteProgram", "WindowInfoShowsTheReadoutsAndItsMenusSetTheirUnits");
}

} // namespace
