// The palette layout of a started program: a first start builds the default layout's two card palettes;
// quitting writes the layout into the preferences file and the next start puts the palettes back where
// they were, shown or hidden as they were, with the cards open, closed and hidden as they were. Each run is
// a fresh process sharing one private user folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppShell/main_loop.h"
#include "Base/app_globals.h"
#include "CommandRegistry/command_state.h"
#include "Palettes/card_palettes.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_manager.h"
#include "Palettes/palette_obj.h"
#include "Palettes/palette_window_events.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Win32/win32.h"
#include "support/program_scenario.h"

namespace {

using program_scenario::run_until;
using program_scenario::start_shell;

// The shown cards of the palette, in order (cards kept hidden until a command shows them are left out).
std::vector<int16_t> card_numbers(const palette_record* p) {
    std::vector<int16_t> out;
    for (palette_obj* o : p->objects)
        if (o->kind == palette_kind_score_card && o->display_state == 0)
            out.push_back(static_cast<score_card_object*>(o)->card_index);
    return out;
}

Rect content_of(const palette_record* p) {
    Rect r{};
    get_window_bounds(p->window, window_bounds_content, &r);
    return r;
}

TEST(LayoutProgramScenario, DISABLED_AFirstStartBuildsTheCardPalettesAndQuitKeepsTheLayout) {
    ASSERT_TRUE(start_shell());
    score_card_object* guide = card_by_number(7);
    score_card_object* brushes = card_by_number(5);
    ASSERT_TRUE(guide && guide->palette && brushes && brushes->palette);
    EXPECT_EQ(card_numbers(guide->palette), (std::vector<int16_t>{7, 1, 4}));
    EXPECT_EQ(card_numbers(brushes->palette), (std::vector<int16_t>{5, 8, 6}));
    EXPECT_TRUE(guide->palette->window->visible);
    // The Window menu's item for the Colors card names what choosing it does.
    unsigned char text[64] = {};
    command_group_text(command_group_first_card, text);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text) + 1, text[0]), "Hide Colors");
    toggle_card(1);
    command_group_text(command_group_first_card, text);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text) + 1, text[0]), "Show Colors");
    toggle_card(1);
    EXPECT_EQ(card_by_number(1)->display_state, 0);

    palette_record* toolbox = palette_by_id(1);
    ASSERT_NE(toolbox, nullptr);
    set_palette_window_shown(toolbox, true);
    move_window(toolbox->window, 333, 222, false);
    move_window(brushes->palette->window, 640, 300, false);
    collapse_card(card_by_number(1), true);
    hide_card(card_by_number(6), true);
    // Cards moved from one palette to the other stay there.
    card_description into_second[] = {{5, 1, 1, -1, 0}, {8, 1, 1, -1, 0}, {4, 1, 1, -1, 0}, {0, 0, 0, 0, 0}};
    restore_cards(brushes->palette, into_second, 4);
    layout_cards(guide->palette, true, true);
    layout_cards(brushes->palette, true, true);

    PostMessageA(g_shell.frame_window, WM_SYSCOMMAND, SC_CLOSE, 0);
    event_loop_state state{};
    EXPECT_TRUE(run_until(
        state, [] { return g_app.quit != 0; }, 60));
}

TEST(LayoutProgramScenario, DISABLED_TheNextStartPutsThePalettesBack) {
    ASSERT_TRUE(start_shell());
    palette_record* toolbox = palette_by_id(1);
    ASSERT_NE(toolbox, nullptr);
    EXPECT_TRUE(toolbox->window->visible);
    EXPECT_EQ(content_of(toolbox).left, 333);
    EXPECT_EQ(content_of(toolbox).top, 222);
    score_card_object* brushes = card_by_number(5);
    ASSERT_TRUE(brushes && brushes->palette);
    EXPECT_EQ(content_of(brushes->palette).left, 640);
    EXPECT_EQ(content_of(brushes->palette).top, 300);
    // Restoring moved 5, 8 and 4 behind card 6 (hidden), in that order.
    EXPECT_EQ(card_numbers(brushes->palette), (std::vector<int16_t>{5, 8, 4}));
    EXPECT_EQ(card_by_number(6)->palette, brushes->palette);
    ASSERT_TRUE(card_by_number(7) && card_by_number(7)->palette);
    EXPECT_EQ(card_numbers(card_by_number(7)->palette), (std::vector<int16_t>{7, 1}));
    EXPECT_TRUE(card_by_number(1)->collapsed);
    EXPECT_FALSE(card_by_number(4)->collapsed);
    EXPECT_NE(card_by_number(6)->display_state, 0) << "card 6 stays hidden";
}

TEST(LayoutProgram, QuitWritesTheLayoutAndTheNextStartRestoresIt) {
    program_scenario::private_environment();
    program_scenario::run("LayoutProgramScenario", "AFirstStartBuildsTheCardPalettesAndQuitKeepsTheLayout");
    program_scenario::run("LayoutProgramScenario", "TheNextStartPutsThePalettesBack");
}

} // namespace
