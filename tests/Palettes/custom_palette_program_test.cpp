// Custom palettes in the started program, driven by input injected into the headless presenter: the Tear
// Off Menu command opens its dialog, a menu item carrying a command's 'GUID' property is picked on the
// menu bar and confirmed, and the button on the new custom palette runs that command in the document.
// The scenario runs in a process of its own, since start-up fills process-wide state.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "AppShell/main_loop.h"
#include "Base/command_guids.h"
#include "CommandRegistry/guid_commands.h"
#include "Controls/dialog_numbers.h"
#include "DocumentWindows/document_window_open.h"
#include "DocumentWindows/grid_overlay.h"
#include "Palettes/custom_palette_menu.h"
#include "Palettes/custom_palettes.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_window_events.h"
#include "Palettes/shortcut_manager.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_menus.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/program_scenario.h"

namespace {

using program_scenario::run_until;
using program_scenario::start_shell;

constexpr int16_t kTestMenu = 3900;

} // namespace

TEST(CustomPaletteProgram, DISABLED_ATornOffCommandRunsFromItsPalette) {
    program_scenario::private_environment();
    ASSERT_TRUE(start_shell());
    event_loop_state state{};
    ASSERT_TRUE(create_new_document(300, 200, 72.0, unit_pixels, unit_pixels, unit_pixels, 0x00F0F0E8u, 0));
    run_until(state, [] { return first_window_needing_update() == nullptr; });

    // A bar menu whose item carries the grid command's 'GUID' property, as the menus keep it.
    CommandItemData* grid = find_command_by_guid(kGuidViewShowGrid);
    if (!grid) {
        add_command_item_data(new CommandItemData{kGuidViewShowGrid, ""});
        grid = find_command_by_guid(kGuidViewShowGrid);
    }
    ASSERT_NE(grid, nullptr);
    MenuHandle menu = create_menu(kTestMenu, reinterpret_cast<const unsigned char*>("\x04View"));
    append_menu(menu, reinterpret_cast<const unsigned char*>("\x04Grid"));
    const uint32_t reference = command_item_reference(grid);
    ASSERT_EQ(set_menu_item_property(menu, 1, four_cc("RUVI"), four_cc("GUID"), 4, &reference), 0);
    insert_menu(menu, 0);
    draw_menu_bar();

    // Tear Off Menu, as its menu item runs it: the grid item picked on the bar, then OK.
    const uint8_t grid_before = grid_shown;
    dialog_answers::when_shown(526, [](WindowPtr dialog) {
        post_menu_command(native_command_of_item(kTestMenu, 1));
        dialog_input::click_item(dialog, 1);
    });
    menu_item_record record;
    record.active = 1;
    run_command_by_guid(kGuidWindowTearOffMenu, &record);
    EXPECT_EQ(dialog_answers::unanswered(), 0u);
    EXPECT_EQ(grid_shown, grid_before) << "picking runs nothing";

    score_card_object* card = nth_custom_palette(0);
    ASSERT_NE(card, nullptr);
    ASSERT_NE(card->children, nullptr);
    auto* button = static_cast<push_btn_object*>(card->children);
    EXPECT_EQ(pstring_text(button->command_name), kGuidViewShowGrid);
    palette_record* p = card->palette;
    ASSERT_TRUE(p && p->window && p->window->visible);

    // A click on the button toggles the grid of the document.
    const Point o = port_global_origin(p->window);
    const int h = o.h + (button->bounds.left + button->bounds.right) / 2;
    const int v = o.v + (button->bounds.top + button->bounds.bottom) / 2;
    // The press is handed to the palette window's click handler as the other palette scenarios hand it.
    display::inject_mouse_move(h, v, 0, 0);
    display::inject_mouse_down(h, v, display::button_left, 0);
    display::inject_mouse_up(h, v, display::button_left, 0);
    event_record down{};
    ASSERT_TRUE(wait_next_event(event_mask(mouse_down_event), &down, 0, nullptr));
    dialog_input::make_local(p->window, &down.where);
    palette_window_click(palette_window_record(p), &down);
    EXPECT_NE(grid_shown, grid_before);
}

TEST(CustomPaletteProgram, ATornOffCommandRunsFromItsPalette) {
    program_scenario::run("CustomPaletteProgram", "ATornOffCommandRunsFromItsPalette");
}
