#pragma once
// The frame's menus found on the X server's screen: the drop-down hanging from a title, and an item chosen
// by a click on its row, as a person chooses it. Where the titles and rows lie comes from the bar of a
// started program (its titles' rectangles and each menu's rows), written to a file by a program started in
// a test process and read back by a test that drives the program as a process of its own.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/frame_menu_items.h"
#include "support/x_input.h"
#include "support/x_screen.h"

namespace menu_on_screen {

// The drop-down hanging from the title on the screen: its border's corner under the title's left edge,
// its face inside; measured along its inner edges. False while it is not there.
inline bool find_drop(const x_screen::screen& s, const RECT& title, uint32_t face, uint32_t border,
                      RECT* drop) {
    const int left = title.left, top = title.bottom;
    if (s.at(left, top) != border || s.at(left + 1, top + 1) != face) return false;
    int right = left + 1, bottom = top + 1;
    while (s.at(right, top + 1) == face)
        ++right;
    while (s.at(left + 1, bottom) == face)
        ++bottom;
    if (s.at(right, top + 1) != border || s.at(left + 1, bottom) != border) return false;
    *drop = RECT{left, top, right + 1, bottom + 1};
    return right - left >= 100 && bottom - top >= frame_menu_items::kItemHeight;
}

struct menu_entry {
    std::string title;
    RECT title_rect{}; // screen
    std::vector<frame_menu_items::item_row> rows;
};
using bar_layout = std::vector<menu_entry>;

// The started program's bar (each title's rectangle and shown text, each menu's rows, item texts up to
// their key text),
// one line each: "menu left top right bottom title", then "item top separator submenu text".
inline bool write_bar_layout(const std::string& path) {
    draw_menu_bar();
    HMENU bar = GetMenu(g_shell.frame_window);
    std::ofstream out(path);
    for (int i = 0; bar && i < GetMenuItemCount(bar); ++i) {
        char title[128] = {};
        GetMenuStringA(bar, UINT(i), title, sizeof title, MF_BYPOSITION);
        RECT r{};
        if (!win32_menu_bar_title_rect(g_shell.frame_window, i, &r)) return false;
        // The title as shown: a mnemonic's mark is not drawn.
        std::string shown;
        for (const char* c = title; *c; ++c)
            if (*c != '&' || c[1] == '&') shown += *c == '&' ? *++c : *c;
        out << "menu " << r.left << ' ' << r.top << ' ' << r.right << ' ' << r.bottom << ' ' << shown << '\n';
        for (const frame_menu_items::item_row& row : frame_menu_items::rows_of(GetSubMenu(bar, i)))
            out << "item " << row.top << ' ' << row.separator << ' ' << row.submenu << ' '
                << row.text.substr(0, row.text.find('\t')) << '\n';
    }
    return bool(bar) && bool(out);
}

inline bool read_bar_layout(const std::string& path, bar_layout* out) {
    std::ifstream in(path);
    std::string line;
    out->clear();
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "menu") {
            menu_entry m;
            words >> m.title_rect.left >> m.title_rect.top >> m.title_rect.right >> m.title_rect.bottom;
            words.get();
            std::getline(words, m.title);
            out->push_back(m);
        } else if (kind == "item" && !out->empty()) {
            frame_menu_items::item_row row;
            words >> row.top >> row.separator >> row.submenu;
            words.get();
            std::getline(words, row.text);
            out->back().rows.push_back(row);
        }
    }
    return !out->empty();
}

// The started program's bar as a test driving it by X input needs it: written to "bar.txt" in the folder
// and read back.
inline bool take_bar_layout(const std::string& folder, bar_layout* out) {
    const std::string path = folder + "/bar.txt";
    return write_bar_layout(path) && read_bar_layout(path, out);
}

// Opens the menu by a click on its title and chooses the first item whose text starts with `item`, by a
// click on its row once the drop-down is on the screen; false, with the reason, when the menu or item is
// not in the bar, the drop-down never shows, or the item is greyed. clicked, when given, receives the
// row clicked (screen coordinates), from whose right edge a submenu hangs.
template <typename Pause>
bool choose(x_input::connection& x, const bar_layout& bar, const std::string& title, const std::string& item,
            Pause pause, std::string* why, RECT* clicked = nullptr) {
    const menu_entry* menu = nullptr;
    for (const menu_entry& m : bar)
        if (m.title == title) menu = &m;
    if (!menu) {
        *why = "no menu " + title + " in the bar";
        return false;
    }
    const frame_menu_items::item_row* row = nullptr;
    for (const frame_menu_items::item_row& r : menu->rows)
        if (!row && !r.separator && r.text.rfind(item, 0) == 0) row = &r;
    if (!row) {
        *why = "no item " + item + " in " + title;
        return false;
    }
    const uint32_t face = x_screen::rgb_of(COLOR_MENU), border = x_screen::rgb_of(COLOR_3DDKSHADOW);
    const RECT& t = menu->title_rect;
    x.click((t.left + t.right) / 2, (t.top + t.bottom) / 2);
    x_screen::screen s;
    RECT drop{};
    bool opened = false;
    for (int i = 0; i < 300 && !opened; ++i) {
        pause();
        opened = s.grab() && find_drop(s, t, face, border, &drop);
    }
    if (!opened || drop.bottom - drop.top < row->top + frame_menu_items::kItemHeight) {
        *why = title + ": no drop-down on the screen holding " + item;
        x.key("Escape");
        return false;
    }
    // Its items come in the frame presented once tracking runs.
    s.grab_settled(pause);
    // Items the program adds while it runs (recent documents, open windows) come before a menu's last
    // item (Quit, a list's end) or after the items of the layout: the last item stays the drop-down's last.
    const bool last = row == &menu->rows.back();
    const int top = last ? drop.bottom - 2 - frame_menu_items::kItemHeight : drop.top + row->top,
              bottom = top + frame_menu_items::kItemHeight;
    const uint32_t grey = x_screen::rgb_of(COLOR_GRAYTEXT);
    int greyed_ink = 0;
    for (int y = top; y < bottom; ++y)
        for (int h = drop.left + 2; h < drop.right - 2; ++h)
            greyed_ink += s.at(h, y) == grey;
    if (greyed_ink > 3) {
        *why = title + " > " + item + " is greyed";
        x.key("Escape");
        return false;
    }
    if (clicked) *clicked = RECT{drop.left, top, drop.right, bottom};
    x.click(drop.left + 30, (top + bottom) / 2);
    return true;
}

// Chooses title > item, an item that opens a submenu, then the submenu's item at index (0 the first; the
// submenu has no separator before it) once the submenu is on the screen beside the item; false, with the
// reason, as choose, or when the submenu never shows.
template <typename Pause>
bool choose_submenu_item(x_input::connection& x, const bar_layout& bar, const std::string& title,
                         const std::string& item, int index, Pause pause, std::string* why) {
    RECT row{};
    if (!choose(x, bar, title, item, pause, why, &row)) return false;
    const uint32_t face = x_screen::rgb_of(COLOR_MENU), border = x_screen::rgb_of(COLOR_3DDKSHADOW);
    // The submenu's frame starts where the item's drop-down ends, its top level with the item's row.
    const RECT hang{row.right - 2, 0, row.right, row.top - 2};
    x_screen::screen s;
    RECT sub{};
    bool opened = false;
    for (int i = 0; i < 300 && !opened; ++i) {
        pause();
        opened = s.grab() && find_drop(s, hang, face, border, &sub);
    }
    if (!opened) {
        *why = title + " > " + item + ": no submenu on the screen";
        x.key("Escape");
        return false;
    }
    s.grab_settled(pause);
    const int first_top = bar.empty() || bar.front().rows.empty() ? 2 : bar.front().rows.front().top;
    x.click(sub.left + 30, sub.top + first_top + index * frame_menu_items::kItemHeight +
                               frame_menu_items::kItemHeight / 2);
    return true;
}

template <typename Pause>
bool choose_first_of_submenu(x_input::connection& x, const bar_layout& bar, const std::string& title,
                             const std::string& item, Pause pause, std::string* why) {
    return choose_submenu_item(x, bar, title, item, 0, pause, why);
}

} // namespace menu_on_screen
