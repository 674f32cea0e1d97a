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
    // The rows of the submenu each row opens (empty for an item without one), beside rows.
    std::vector<std::vector<frame_menu_items::item_row>> submenus;
};
using bar_layout = std::vector<menu_entry>;

// The started program's bar (each title's rectangle and shown text, each menu's rows, item texts up to
// their key text),
// one line each: "menu left top right bottom title", then "item top separator submenu text", each item
// that opens a submenu followed by its submenu's rows as "sub top separator submenu text".
inline bool write_bar_layout(const std::string& path) {
    draw_menu_bar();
    HMENU bar = GetMenu(g_shell.frame_window);
    std::ofstream out(path);
    const auto write_row = [&](const char* kind, const frame_menu_items::item_row& row) {
        out << kind << ' ' << row.top << ' ' << row.separator << ' ' << row.submenu << ' '
            << row.text.substr(0, row.text.find('\t')) << '\n';
    };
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
        HMENU menu = GetSubMenu(bar, i);
        const std::vector<frame_menu_items::item_row> rows = frame_menu_items::rows_of(menu);
        for (size_t j = 0; j < rows.size(); ++j) {
            write_row("item", rows[j]);
            if (!rows[j].submenu) continue;
            for (const frame_menu_items::item_row& sub : frame_menu_items::rows_of(GetSubMenu(menu, int(j))))
                write_row("sub", sub);
        }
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
        } else if ((kind == "item" || kind == "sub") && !out->empty()) {
            frame_menu_items::item_row row;
            words >> row.top >> row.separator >> row.submenu;
            words.get();
            std::getline(words, row.text);
            menu_entry& m = out->back();
            if (kind == "item") {
                m.rows.push_back(row);
                m.submenus.emplace_back();
            } else if (!m.submenus.empty()) {
                m.submenus.back().push_back(row);
            }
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

// The row of the rows that is no separator and whose text is `item`, else the first whose text starts
// with it ("Clone Source" is not "Clone Source File..." above it); -1 when none is.
inline int row_starting(const std::vector<frame_menu_items::item_row>& rows, const std::string& item) {
    int first = -1;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].separator || rows[i].text.rfind(item, 0) != 0) continue;
        if (rows[i].text == item) return int(i);
        if (first < 0) first = int(i);
    }
    return first;
}

// Whether the row of a drop-down on the screen from `top` down shows its text greyed.
inline bool row_greyed(const x_screen::screen& s, const RECT& drop, int top) {
    const uint32_t grey = x_screen::rgb_of(COLOR_GRAYTEXT);
    int greyed_ink = 0;
    for (int y = top; y < top + frame_menu_items::kItemHeight; ++y)
        for (int h = drop.left + 2; h < drop.right - 2; ++h)
            greyed_ink += s.at(h, y) == grey;
    return greyed_ink > 3;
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
    const int index = row_starting(menu->rows, item);
    if (index < 0) {
        *why = "no item " + item + " in " + title;
        return false;
    }
    const frame_menu_items::item_row* row = &menu->rows[size_t(index)];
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
    if (row_greyed(s, drop, top)) {
        *why = title + " > " + item + " is greyed";
        x.key("Escape");
        return false;
    }
    if (clicked) *clicked = RECT{drop.left, top, drop.right, bottom};
    x.click(drop.left + 30, (top + bottom) / 2);
    return true;
}

// The submenu hanging from a clicked row once it is on the screen, its frame starting where the row's
// drop-down ends, its top level with the row; false, with the reason, when it never shows. s holds the
// screen with it drawn.
template <typename Pause>
bool wait_hanging_submenu(x_input::connection& x, const RECT& row, const std::string& what, Pause pause,
                          x_screen::screen* s, RECT* sub, std::string* why) {
    const uint32_t face = x_screen::rgb_of(COLOR_MENU), border = x_screen::rgb_of(COLOR_3DDKSHADOW);
    const RECT hang{row.right - 2, 0, row.right, row.top - 2};
    bool opened = false;
    for (int i = 0; i < 300 && !opened; ++i) {
        pause();
        opened = s->grab() && find_drop(*s, hang, face, border, sub);
    }
    if (!opened) {
        *why = what + ": no submenu on the screen";
        x.key("Escape");
        return false;
    }
    s->grab_settled(pause);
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
    x_screen::screen s;
    RECT sub{};
    if (!wait_hanging_submenu(x, row, title + " > " + item, pause, &s, &sub, why)) return false;
    const int first_top = bar.empty() || bar.front().rows.empty() ? 2 : bar.front().rows.front().top;
    x.click(sub.left + 30,
            sub.top + first_top + index * frame_menu_items::kItemHeight + frame_menu_items::kItemHeight / 2);
    return true;
}

template <typename Pause>
bool choose_first_of_submenu(x_input::connection& x, const bar_layout& bar, const std::string& title,
                             const std::string& item, Pause pause, std::string* why) {
    return choose_submenu_item(x, bar, title, item, 0, pause, why);
}

// Chooses a menu item by its path of shown texts: "Canvas > Canvas Size...", or through a submenu,
// "Effects > Objects > Auto Mask" (each item the first whose text starts so); false, with the reason, as
// choose, or when the path is not two or three steps, the submenu never shows, lacks the item or shows it
// greyed.
template <typename Pause>
bool choose_path(x_input::connection& x, const bar_layout& bar, const std::string& path, Pause pause,
                 std::string* why) {
    std::vector<std::string> steps;
    for (size_t from = 0;;) {
        const size_t at = path.find(" > ", from);
        steps.push_back(path.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) break;
        from = at + 3;
    }
    if (steps.size() == 2) return choose(x, bar, steps[0], steps[1], pause, why);
    if (steps.size() != 3) {
        *why = "a menu path is a title and one or two items: " + path;
        return false;
    }
    const menu_entry* menu = nullptr;
    for (const menu_entry& m : bar)
        if (m.title == steps[0]) menu = &m;
    const int index = menu ? row_starting(menu->rows, steps[1]) : -1;
    const std::vector<frame_menu_items::item_row>* rows =
        index >= 0 && size_t(index) < menu->submenus.size() ? &menu->submenus[size_t(index)] : nullptr;
    const int sub_index = rows ? row_starting(*rows, steps[2]) : -1;
    if (menu && index >= 0 && sub_index < 0) {
        *why = "no item " + steps[2] + " in the submenu " + steps[0] + " > " + steps[1];
        return false;
    }
    RECT row{};
    if (!choose(x, bar, steps[0], steps[1], pause, why, &row)) return false;
    x_screen::screen s;
    RECT sub{};
    if (!wait_hanging_submenu(x, row, steps[0] + " > " + steps[1], pause, &s, &sub, why)) return false;
    const int top = sub.top + (*rows)[size_t(sub_index)].top;
    if (row_greyed(s, sub, top)) {
        *why = path + " is greyed";
        x.key("Escape");
        x.key("Escape");
        return false;
    }
    x.click(sub.left + 30, top + frame_menu_items::kItemHeight / 2);
    return true;
}

// Chooses title > item > sub > entry through two hanging submenus by clicks on their rows; the bar holds
// the first submenu's rows, `deepest` the rows of the second (from the program's own menu, or as its
// layout gives them); false, with the reason, as choose_path.
template <typename Pause>
bool choose_four_deep(x_input::connection& x, const bar_layout& bar, const std::vector<std::string>& path,
                      const std::vector<frame_menu_items::item_row>& deepest, Pause pause, std::string* why) {
    const menu_entry* menu = nullptr;
    for (const menu_entry& m : bar)
        if (path.size() == 4 && m.title == path[0]) menu = &m;
    const int index = menu ? row_starting(menu->rows, path[1]) : -1;
    if (index < 0 || size_t(index) >= menu->submenus.size()) {
        *why = "no submenu at " + (path.empty() ? std::string() : path[0]);
        return false;
    }
    const std::vector<frame_menu_items::item_row>& rows = menu->submenus[size_t(index)];
    const int second = row_starting(rows, path[2]), third = row_starting(deepest, path[3]);
    if (second < 0 || third < 0) {
        *why = "no " + path[2] + " > " + path[3];
        return false;
    }
    RECT row{};
    if (!choose(x, bar, path[0], path[1], pause, why, &row)) return false;
    x_screen::screen s;
    RECT sub{};
    if (!wait_hanging_submenu(x, row, path[1], pause, &s, &sub, why)) return false;
    const int top = sub.top + rows[size_t(second)].top;
    x.click(sub.left + 30, top + frame_menu_items::kItemHeight / 2);
    RECT deep{};
    if (!wait_hanging_submenu(x, RECT{sub.left, top, sub.right, top + frame_menu_items::kItemHeight}, path[2],
                              pause, &s, &deep, why))
        return false;
    x.click(deep.left + 30, deep.top + deepest[size_t(third)].top + frame_menu_items::kItemHeight / 2);
    return true;
}

} // namespace menu_on_screen
