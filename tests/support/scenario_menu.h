#pragma once
// A frame menu item chosen in a started program as the bar sends it, by its path of shown texts or (one
// text) the first item whose text starts with it; the loop runs until the program has taken the choice.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "AppShell/menu_choice.h"
#include "Base/menu_state.h"
#include "support/frame_menu_items.h"
#include "support/program_scenario.h"

namespace program_scenario {

inline void choose_menu_item(const std::vector<std::string>& path) {
    update_edit_menu(); // as the bar does when a menu opens
    const UINT command =
        path.size() == 1 ? frame_menu_items::command_of(path[0]) : frame_menu_items::command_at(path);
    ASSERT_NE(command, 0u) << path.back() << " is not on the bar";
    const uint32_t choices = menu_choice_count();
    SendMessageA(g_shell.frame_window, WM_COMMAND, command, 0);
    // The choice waits in the event queue for the loop.
    event_loop_state state{};
    run_until(state, [&] { return menu_choice_count() != choices; }, 100);
}

} // namespace program_scenario
