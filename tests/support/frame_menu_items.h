#pragma once
// The command of a frame menu item found by the start of its text, as the started program's bar shows it:
// for the tests that choose a menu item without a click on the bar.
#include <string>

#include "AppShell/app_globals.h"
#include "Platform/DAR32_14/dar_menus.h"
#include "Platform/Win32/win32.h"

namespace frame_menu_items {

// The position of the first item of the menu whose text starts with prefix; -1 when there is none.
inline int item_index(HMENU menu, const std::string& prefix) {
    for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
        char text[128] = {};
        GetMenuStringA(menu, UINT(i), text, sizeof text, MF_BYPOSITION);
        if (std::string(text).rfind(prefix, 0) == 0) return i;
    }
    return -1;
}

// The command of the first frame menu item whose text starts with prefix; 0 when there is none.
inline UINT command_of(const std::string& prefix) {
    draw_menu_bar();
    HMENU bar = GetMenu(g_shell.frame_window);
    for (int m = 0; bar && m < GetMenuItemCount(bar); ++m) {
        HMENU menu = GetSubMenu(bar, m);
        const int i = item_index(menu, prefix);
        if (i >= 0) return GetMenuItemID(menu, i);
    }
    return 0;
}

} // namespace frame_menu_items
