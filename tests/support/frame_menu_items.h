#pragma once
// The command of a frame menu item found by the start of its text, as the started program's bar shows it:
// for the tests that choose a menu item without a click on the bar; and the rows of a menu as its drop-down
// lays them out, for the tests that find an item on the screen.
#include <string>
#include <vector>

#include "Base/app_globals.h"
#include "Platform/DAR32_14/dar_menus.h"
#include "Platform/Win32/win32.h"
#include "Platform/Win32/win32_constants.h"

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

// An item's text as the bar shows it, without its key and its '&' marks.
inline std::string shown_text(HMENU menu, int index) {
    char text[128] = {};
    GetMenuStringA(menu, UINT(index), text, sizeof text, MF_BYPOSITION);
    std::string s = text, out;
    s = s.substr(0, s.find('\t'));
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i] != '&' || i + 1 == s.size() || s[i + 1] == '&') out += s[i];
    return out;
}

// The command of the frame menu item at a path of shown texts, the bar's title first, then the items down
// to it: {"Window", "Brush Control Palettes", "General"}; 0 when the bar has none there.
inline UINT command_at(const std::vector<std::string>& path) {
    draw_menu_bar();
    HMENU menu = GetMenu(g_shell.frame_window);
    for (size_t depth = 0; menu && depth < path.size(); ++depth) {
        int found = -1;
        for (int i = 0; found < 0 && i < GetMenuItemCount(menu); ++i)
            if (shown_text(menu, i) == path[depth]) found = i;
        if (found < 0) return 0;
        if (depth + 1 == path.size()) return GetSubMenu(menu, found) ? 0 : GetMenuItemID(menu, found);
        menu = GetSubMenu(menu, found);
    }
    return 0;
}

// The drop-down's layout as the window system draws it: a dark border, items 20 pixels high from 2 below
// its top, separators 8, key texts right-aligned 24 pixels from its right edge.
constexpr int kItemHeight = 20, kSeparatorHeight = 8, kFirstItem = 2, kKeyMargin = 24, kKeyColumn = 20;

struct item_row {
    std::string text;
    bool greyed = false, separator = false, submenu = false;
    int top = 0; // from the drop-down's top
};

inline std::vector<item_row> rows_of(HMENU menu) {
    std::vector<item_row> rows;
    int y = kFirstItem;
    for (int j = 0; menu && j < GetMenuItemCount(menu); ++j) {
        const UINT state = GetMenuState(menu, UINT(j), MF_BYPOSITION);
        item_row r;
        r.submenu = (state & MF_POPUP) != 0;
        r.separator = !r.submenu && (state & MF_SEPARATOR);
        r.greyed = !r.separator && (state & (MF_GRAYED | MF_DISABLED));
        char text[256] = {};
        GetMenuStringA(menu, UINT(j), text, sizeof text, MF_BYPOSITION);
        r.text = text;
        r.top = y;
        y += r.separator ? kSeparatorHeight : kItemHeight;
        rows.push_back(r);
    }
    return rows;
}

} // namespace frame_menu_items
