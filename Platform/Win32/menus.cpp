// Menus: menu objects and items, the frame's menu bar (layout and drawing), and the modal tracking
// of the menu bar with its drop-down drawn over the composed frame.
#include "Platform/Win32/win32_internal.h"
#include "Platform/Display/display.h"

#include <algorithm>
#include <cstring>

namespace win32 {

namespace {
// Keyed by handle id. Map nodes do not move, so a menu pointer stays good while other menus come
// and go; a menu_item pointer does not survive an insertion or removal in its own menu.
std::map<uint32_t, menu> g_menus;

// Layout, drawing and hit testing all use these heights, through item_y and item_at, so a change
// here keeps them in step.
constexpr int item_height = 20;
constexpr int separator_height = 8;
constexpr int title_padding = 8;

// One open drop-down: level 0 hangs from a bar title, each further level from an item of the level
// before it that opens a submenu.
struct drop_level {
    HMENU popup = nullptr;
    int highlighted = -1;
    RECT rect{}; // screen
};
// State of the one menu being tracked. It can be open with no levels at all, when the title is
// greyed or has no popup; code that uses levels.back() must check for that first.
struct drop_down {
    bool open = false;
    HWND frame = nullptr;
    int title = -1;
    std::vector<drop_level> levels;
};
drop_down g_drop;

// Finds an item by command (searching popups, to a depth that a popup opening its own ancestor cannot
// turn into endless recursion) or by position.
menu_item* locate(HMENU h, UINT item, UINT flags, int depth = 0) {
    menu* m = find_menu(h);
    if (!m || depth > 16) return nullptr;
    // A position counts only within h itself. A command search goes on into the submenus below.
    if (flags & MF_BYPOSITION) return item < m->items.size() ? &m->items[item] : nullptr;
    for (menu_item& it : m->items) {
        // An item with a popup is never matched by its own id; only the contents of its popup are
        // searched.
        if (it.popup) {
            if (menu_item* found = locate(it.popup, item, flags, depth + 1)) return found;
        } else if (it.id == item && !(it.flags & MF_SEPARATOR)) {
            return &it;
        }
    }
    return nullptr;
}

// Gives the top of an item measured from the top of the drop-down, after a 2 pixel margin. For
// item, separator, item the tops are 2, 22 and 30. Passing the item count gives the end of the
// last item, here 50, which drop_rect_at uses for the height.
int item_y(const menu& m, int index) {
    int y = 2;
    for (int i = 0; i < index; ++i)
        y += (m.items[size_t(i)].flags & MF_SEPARATOR) ? separator_height : item_height;
    return y;
}

// A menu text as it is drawn: "&&" is one ampersand; a single "&" marks the next character as the item's
// mnemonic and is not drawn.
std::string strip_mnemonics(const std::string& s) {
    std::string shown;
    // "R&&D" is shown as "R&D" and "&File" as "File". A single "&" at the very end has nothing to
    // mark and is dropped.
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '&') {
            shown += s[i];
        } else if (i + 1 < s.size() && s[i + 1] == '&') {
            shown += '&';
            ++i;
        }
    }
    return shown;
}

int title_width(const menu_item& it) {
    return text_width(strip_mnemonics(it.text)) + 2 * title_padding;
}

// The widest label and the widest key text (after the tab) of a drop-down.
int drop_width(const menu& m) {
    int label = 0, key = 0;
    for (const menu_item& it : m.items) {
        std::string text = it.text;
        if (size_t tab = text.find('\t'); tab != std::string::npos) {
            key = std::max(key, text_width(text.substr(tab + 1)));
            text.resize(tab);
        }
        label = std::max(label, text_width(strip_mnemonics(text)));
    }
    // The sum is the left margin for the tick (20), the label, a gap of 24 before any key text,
    // and the right margin for the submenu arrow (24). A label of 60 and key text of 30 give 158;
    // a label of 40 alone gives 84, raised to 120. draw_menu_overlay places its text by the same
    // margins.
    return std::max(120, 20 + label + (key ? 24 + key : 0) + 24);
}

// A drop-down's rectangle with its top-left at (x, y), moved back onto the screen; `flip_x` is where its
// right edge goes when it would leave the screen on the right (a submenu then opens to the left).
RECT drop_rect_at(HMENU popup, int x, int y, int flip_x) {
    menu* m = find_menu(popup);
    int width = m ? drop_width(*m) : 120;
    int height = m ? item_y(*m, int(m->items.size())) + 2 : 4;
    RECT r{x, y, x + width, y + height};
    int sw = screen_width(), sh = screen_height();
    if (r.right > sw) {
        // On an 800 wide screen, a submenu 150 wide at x 700 would end at 850. With flip_x 552 it
        // becomes 402 to 552, left of its parent. A negative flip_x, as a bar title passes, only
        // pushes it back to 650 to 800.
        int right = flip_x >= 0 ? std::min(flip_x, sw) : sw;
        r.left = right - width;
        r.right = right;
    }
    // A drop-down taller than the screen is left where it is and runs off the bottom;
    // draw_menu_overlay clips it.
    if (r.bottom > sh && height <= sh) {
        r.top = sh - height;
        r.bottom = sh;
    }
    return r;
}

int item_at(const drop_level& level, POINT p) {
    menu* m = find_menu(level.popup);
    const RECT& drop = level.rect;
    if (!m || p.x < drop.left || p.x >= drop.right || p.y < drop.top || p.y >= drop.bottom) return -1;
    // Points in the 2 pixel margins match no item and give -1. Separators are returned like other
    // items, so callers have to test whether the result can be chosen.
    int y = p.y - drop.top;
    for (size_t i = 0; i < m->items.size(); ++i) {
        int top = item_y(*m, int(i));
        int h = (m->items[i].flags & MF_SEPARATOR) ? separator_height : item_height;
        if (y >= top && y < top + h) return int(i);
    }
    return -1;
}

const menu_item* item_of(HMENU popup, int index) {
    menu* m = find_menu(popup);
    // An index of -1 is accepted and gives null, so the highlight of a level can be passed in even
    // when nothing is highlighted.
    if (!m || index < 0 || size_t(index) >= m->items.size()) return nullptr;
    return &m->items[size_t(index)];
}

bool item_greyed(const menu_item& it) {
    // Separators count as greyed, which keeps item_choosable and item_submenu from ever accepting
    // one.
    return it.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED);
}

bool item_choosable(HMENU popup, int index) {
    const menu_item* it = item_of(popup, index);
    return it && !item_greyed(*it) && !it->popup;
}

// An item that opens a submenu, enabled.
HMENU item_submenu(HMENU popup, int index) {
    const menu_item* it = item_of(popup, index);
    return it && it->popup && !item_greyed(*it) ? it->popup : nullptr;
}

void open_drop(HWND frame, int title) {
    HMENU bar = GetMenu(frame);
    HMENU popup = GetSubMenu(bar, title);
    g_drop.open = true;
    g_drop.frame = frame;
    g_drop.title = title;
    g_drop.levels.clear();
    // Sent before the drop-down is measured, since the handler may add, remove or grey items; the
    // rectangle and the greyed test below use the menu as it left it.
    if (popup) send(frame, WM_INITMENUPOPUP, WPARAM(popup), MAKELPARAM(WORD(title), 0));
    RECT tr{};
    win32_menu_bar_title_rect(frame, title, &tr);
    // A greyed title shows no drop-down: the title is pressed, nothing can be chosen.
    const menu* m = find_menu(bar);
    bool greyed = m && size_t(title) < m->items.size() && item_greyed(m->items[size_t(title)]);
    if (popup && !greyed)
        g_drop.levels.push_back(drop_level{popup, -1, drop_rect_at(popup, tr.left, tr.bottom, -1)});
    // The frame is looked up only now, because the WM_INITMENUPOPUP handler may have destroyed it.
    if (window* w = find_live_window(frame)) {
        w->nc_dirty = true; // the title is drawn pressed
        draw_menu_bar(*w);
    }
    mark_frame_dirty();
}

// Opens the submenu of the highlighted item of level `depth` as level depth + 1, closing deeper levels.
void open_submenu(size_t depth) {
    if (depth >= g_drop.levels.size()) return;
    g_drop.levels.resize(depth + 1);
    const drop_level& parent = g_drop.levels[depth];
    HMENU sub = item_submenu(parent.popup, parent.highlighted);
    if (!sub) return;
    // These values are copied out because the message below may change g_drop and the push_back
    // may move the levels, after which parent would dangle.
    const int index = parent.highlighted;
    const RECT parent_rect = parent.rect;
    // Taking off the 2 pixel margin lines the submenu's first item up with the item that opens it.
    // With the parent at 100 and the item at 22, the submenu starts at 120 and its first item at
    // 122, level with the parent item.
    const int top = parent.rect.top + item_y(*find_menu(parent.popup), index) - 2;
    send(g_drop.frame, WM_INITMENUPOPUP, WPARAM(sub), MAKELPARAM(WORD(index), 0));
    // The handler may have destroyed the submenu while preparing it, in which case no level is
    // added.
    if (!find_menu(sub)) return;
    // The submenu overlaps its parent by 2 pixels on either side it opens to, so the pointer
    // crosses no gap between them.
    g_drop.levels.push_back(
        drop_level{sub, -1, drop_rect_at(sub, parent_rect.right - 2, top, parent_rect.left + 2)});
    mark_frame_dirty();
}

// The first item of a level that can be highlighted (not a separator), or -1.
int first_item(const drop_level& level) {
    menu* m = find_menu(level.popup);
    if (!m) return -1;
    for (size_t i = 0; i < m->items.size(); ++i)
        if (!(m->items[i].flags & MF_SEPARATOR)) return int(i);
    return -1;
}
} // namespace

menu* find_menu(HMENU h) {
    // The pointer leads into g_menus itself, so it must not be kept past a DestroyMenu of this
    // handle.
    auto it = g_menus.find(handle_id(h));
    return it == g_menus.end() ? nullptr : &it->second;
}

void reset_menus() {
    g_menus.clear();
    // Reset together with the menus, since the open levels hold handles into the map just cleared.
    g_drop = drop_down{};
}

int menu_bar_height(const window& w) {
    return metrics_of(w).menu_bar;
}

bool menu_bar_title_rect_window(const window& w, int index, RECT* r) {
    menu* m = find_menu(w.menu);
    nc_metrics nc = metrics_of(w);
    if (!m || !nc.menu_bar || index < 0 || size_t(index) >= m->items.size()) return false;
    // Coordinates are relative to the window's corner. Titles stand side by side: with a border of
    // 1 and widths of 46 and 40, the second one spans 49 to 89.
    int x = nc.border + 2;
    for (int i = 0; i < index; ++i)
        x += title_width(m->items[size_t(i)]);
    int top = nc.border + nc.caption;
    *r = RECT{x, top, x + title_width(m->items[size_t(index)]), top + nc.menu_bar};
    return true;
}

void draw_menu_bar(window& w) {
    nc_metrics nc = metrics_of(w);
    if (!nc.menu_bar) return;
    int width = w.rect.right - w.rect.left, height = w.rect.bottom - w.rect.top;
    int top = nc.border + nc.caption;
    fill_rect(w, RECT{nc.border, top, width - nc.border, top + nc.menu_bar}, sys_pixel(COLOR_MENU));
    menu* m = find_menu(w.menu);
    if (!m) return;
    text_target t{w.surface.data(), width, height, width,
                  RECT{nc.border, top, width - nc.border, top + nc.menu_bar}};
    // Centres the text in the bar: with a bar of 20, a text height of 14 and an ascent of 11, the
    // baseline lies 3 + 11 = 14 below the top.
    int baseline = top + (nc.menu_bar - text_height()) / 2 + text_ascent();
    for (size_t i = 0; i < m->items.size(); ++i) {
        RECT r;
        if (!menu_bar_title_rect_window(w, int(i), &r)) break;
        // A title looks pressed either while its drop-down is tracked or while HiliteMenuItem has
        // set its flag; the two are independent.
        bool pressed = (g_drop.open && g_drop.frame == to_handle<HWND>(w.id) && g_drop.title == int(i)) ||
                       (m->items[i].flags & MF_HILITE);
        if (pressed) fill_rect(w, r, sys_pixel(COLOR_HIGHLIGHT));
        uint32_t ink = pressed                                           ? sys_pixel(COLOR_HIGHLIGHTTEXT)
                       : (m->items[i].flags & (MF_GRAYED | MF_DISABLED)) ? sys_pixel(COLOR_GRAYTEXT)
                                                                         : sys_pixel(COLOR_MENUTEXT);
        draw_text(t, r.left + title_padding, baseline, strip_mnemonics(m->items[i].text), ink);
    }
}

// The open drop-downs, drawn over the composed frame (pixels: top byte, red, green, blue).
void draw_menu_overlay(uint32_t* frame, int width, int height, int stride) {
    if (!g_drop.open) return;
    // Clips to the frame before writing, since a drop-down may reach past the screen and the loops
    // index the pixel buffer directly. The stride is in pixels and may differ from the width.
    auto fill = [&](RECT f, uint32_t pixel) {
        f.left = std::max<LONG>(f.left, 0);
        f.top = std::max<LONG>(f.top, 0);
        f.right = std::min<LONG>(f.right, width);
        f.bottom = std::min<LONG>(f.bottom, height);
        for (int y = f.top; y < f.bottom; ++y)
            for (int x = f.left; x < f.right; ++x)
                frame[size_t(y) * size_t(stride) + size_t(x)] = pixel;
    };
    for (const drop_level& level : g_drop.levels) {
        menu* m = find_menu(level.popup);
        if (!m) continue;
        RECT r = level.rect;
        // The whole rectangle is filled dark and its inside painted over, which leaves a one pixel
        // outline.
        fill(r, sys_pixel(COLOR_3DDKSHADOW));
        fill(RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, sys_pixel(COLOR_MENU));
        text_target t{frame, width, height, stride, r};
        for (size_t i = 0; i < m->items.size(); ++i) {
            const menu_item& it = m->items[i];
            int top = r.top + item_y(*m, int(i));
            if (it.flags & MF_SEPARATOR) {
                // A shadow line with a highlight line under it, at rows 3 and 4 of the 8 pixel
                // separator, makes an etched groove.
                fill(RECT{r.left + 4, top + 3, r.right - 4, top + 4}, sys_pixel(COLOR_BTNSHADOW));
                fill(RECT{r.left + 4, top + 4, r.right - 4, top + 5}, sys_pixel(COLOR_BTNHIGHLIGHT));
                continue;
            }
            bool hot = int(i) == level.highlighted;
            bool greyed = item_greyed(it);
            if (hot) fill(RECT{r.left + 2, top, r.right - 2, top + item_height}, sys_pixel(COLOR_HIGHLIGHT));
            // Grey wins over the highlight colour here, so a greyed item under the pointer gets
            // the highlight bar but still reads as disabled. In the menu bar the pressed colour
            // wins instead.
            uint32_t ink = greyed ? sys_pixel(COLOR_GRAYTEXT)
                           : hot  ? sys_pixel(COLOR_HIGHLIGHTTEXT)
                                  : sys_pixel(COLOR_MENUTEXT);
            if (it.flags & MF_CHECKED) {
                // A small tick in the left margin.
                for (int k = 0; k < 3; ++k)
                    fill(RECT{r.left + 6 + k, top + 9 + k, r.left + 7 + k, top + 11 + k}, ink);
                // The long stroke starts at the height where the short one ended, rows 11 and 12,
                // and climbs one pixel per column.
                for (int k = 0; k < 5; ++k)
                    fill(RECT{r.left + 9 + k, top + 11 - k, r.left + 10 + k, top + 13 - k}, ink);
            }
            int baseline = top + (item_height - text_height()) / 2 + text_ascent();
            // A tab separates the item's text from its shortcut, which is right-aligned.
            std::string label = it.text, shortcut;
            if (size_t tab = label.find('\t'); tab != std::string::npos) {
                shortcut = label.substr(tab + 1);
                label.resize(tab);
            }
            draw_text(t, r.left + 20, baseline, strip_mnemonics(label), ink);
            if (!shortcut.empty()) draw_text(t, r.right - 24 - text_width(shortcut), baseline, shortcut, ink);
            if (it.popup) {
                // A small arrow pointing right.
                int cx = r.right - 12, cy = top + item_height / 2;
                // The four columns are 7, 5, 3 and 1 pixels high, which narrows to a point at the
                // right.
                for (int k = 0; k < 4; ++k)
                    fill(RECT{cx + k, cy - 3 + k, cx + k + 1, cy + 4 - k}, ink);
            }
        }
    }
}

} // namespace win32

using namespace win32;

HMENU CreateMenu() {
    uint32_t id = new_handle_id();
    g_menus[id] = menu{false, {}};
    return to_handle<HMENU>(id);
}

HMENU CreatePopupMenu() {
    uint32_t id = new_handle_id();
    g_menus[id] = menu{true, {}};
    return to_handle<HMENU>(id);
}

BOOL DestroyMenu(HMENU h) {
    menu* m = find_menu(h);
    if (!m) return FALSE;
    // The submenu handles are gathered first, because erasing the menu frees its items. Erasing
    // before recursing also makes the recursion end when a popup contains one of its ancestors:
    // that one is already gone, and the call returns FALSE.
    std::vector<HMENU> popups;
    for (const menu_item& it : m->items)
        if (it.popup) popups.push_back(it.popup);
    g_menus.erase(handle_id(h));
    for (HMENU p : popups)
        DestroyMenu(p);
    // Windows are cleared of the dead handle, so their menu bar counts as absent from now on.
    for (auto& [id, w] : all_windows())
        if (w->menu == h) w->menu = nullptr;
    return TRUE;
}

BOOL IsMenu(HMENU h) {
    return find_menu(h) != nullptr;
}

BOOL AppendMenuA(HMENU h, UINT flags, UINT_PTR id_or_popup, LPCSTR text) {
    menu* m = find_menu(h);
    if (!m) return FALSE;
    menu_item it;
    // MF_BYPOSITION tells how a position argument is read and is no property of an item, so it is
    // not stored.
    it.flags = flags & ~MF_BYPOSITION;
    if (flags & MF_POPUP) {
        it.popup = reinterpret_cast<HMENU>(id_or_popup);
        // The popup has to exist already; otherwise the call fails with the menu unchanged.
        if (!find_menu(it.popup)) return FALSE;
    } else {
        it.id = UINT(id_or_popup);
    }
    if (text && !(flags & MF_SEPARATOR)) it.text = text;
    m->items.push_back(std::move(it));
    return TRUE;
}

BOOL ModifyMenuA(HMENU h, UINT position, UINT flags, UINT_PTR id_or_popup, LPCSTR text) {
    menu_item* it = locate(h, position, flags);
    if (!it) return FALSE;
    // The flags are replaced as a whole: a tick or greyed state from before survives only if the
    // caller passes it again.
    it->flags = flags & ~MF_BYPOSITION;
    if (flags & MF_POPUP)
        it->popup = reinterpret_cast<HMENU>(id_or_popup);
    else {
        it->popup = nullptr;
        it->id = UINT(id_or_popup);
    }
    it->text = (text && !(flags & MF_SEPARATOR)) ? text : "";
    return TRUE;
}

BOOL InsertMenuA(HMENU h, UINT position, UINT flags, UINT_PTR id_or_popup, LPCSTR text) {
    menu* m = find_menu(h);
    if (!m) return FALSE;
    // The end is the fallback: in a menu of three items, position 7 or an unmatched command gives
    // 3 and the item is appended.
    size_t at = m->items.size();
    if (flags & MF_BYPOSITION) {
        if (position < m->items.size()) at = position;
    } else {
        for (size_t i = 0; i < m->items.size(); ++i)
            if (!m->items[i].popup && m->items[i].id == position) {
                at = i;
                break;
            }
    }
    menu_item it;
    it.flags = flags & ~MF_BYPOSITION;
    if (flags & MF_POPUP) {
        it.popup = reinterpret_cast<HMENU>(id_or_popup);
        if (!find_menu(it.popup)) return FALSE;
    } else {
        it.id = UINT(id_or_popup);
    }
    if (text && !(flags & MF_SEPARATOR)) it.text = text;
    m->items.insert(m->items.begin() + std::ptrdiff_t(at), std::move(it));
    return TRUE;
}

BOOL RemoveMenu(HMENU h, UINT position, UINT flags) {
    menu* m = find_menu(h);
    if (!m) return FALSE;
    if (flags & MF_BYPOSITION) {
        if (position >= m->items.size()) return FALSE;
        // Only the item goes. A popup it referred to stays in g_menus with its handle valid, so it
        // can be attached elsewhere or destroyed by its owner.
        m->items.erase(m->items.begin() + std::ptrdiff_t(position));
        return TRUE;
    }
    // Searches this menu alone, not its submenus, and passes over popups and separators so that a
    // separator's id cannot match.
    for (size_t i = 0; i < m->items.size(); ++i)
        if (!m->items[i].popup && m->items[i].id == position && !(m->items[i].flags & MF_SEPARATOR)) {
            m->items.erase(m->items.begin() + std::ptrdiff_t(i));
            return TRUE;
        }
    return FALSE;
}

HMENU GetMenu(HWND h) {
    window* w = find_live_window(h);
    // A child window has no menu bar, so it reports null whatever its menu field holds.
    return w && !(w->style & WS_CHILD) ? w->menu : nullptr;
}

BOOL SetMenu(HWND h, HMENU m) {
    window* w = find_live_window(h);
    if (!w || (w->style & WS_CHILD) || (m && !find_menu(m))) return FALSE;
    bool had = w->menu != nullptr;
    w->menu = m;
    // Only going from no menu to one, or back, gets here. Swapping one menu for another skips the
    // resize and the WM_SIZE, and just has the frame redrawn.
    if (had != (m != nullptr)) {
        // The client area changes size with the menu bar.
        resize_surface(*w);
        invalidate_all(*w, true);
        RECT c;
        GetClientRect(h, &c);
        send(h, WM_SIZE, SIZE_RESTORED, MAKELPARAM(WORD(c.right), WORD(c.bottom)));
    }
    // The WM_SIZE handler may have destroyed the window, so the pointer is fetched again.
    if ((w = find_live_window(h))) w->nc_dirty = true;
    mark_frame_dirty();
    return TRUE;
}

BOOL DrawMenuBar(HWND h) {
    window* w = find_live_window(h);
    if (!w) return FALSE;
    w->nc_dirty = true;
    mark_frame_dirty();
    return TRUE;
}

BOOL EnableMenuItem(HMENU h, UINT item, UINT flags) {
    menu_item* it = locate(h, item, flags);
    if (!it) return -1;
    UINT old = it->flags & (MF_GRAYED | MF_DISABLED);
    // Both bits are cleared before the requested ones are set; MF_ENABLED is zero, so passing it
    // leaves the item enabled. The return value holds the old bits, 0 for an item that was
    // enabled.
    it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return BOOL(old);
}

DWORD CheckMenuItem(HMENU h, UINT item, UINT flags) {
    menu_item* it = locate(h, item, flags);
    if (!it) return DWORD(-1);
    DWORD old = it->flags & MF_CHECKED;
    it->flags = (it->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
    return old;
}

BOOL HiliteMenuItem(HWND frame, HMENU h, UINT item, UINT flags) {
    // Only MF_BYPOSITION matters for the search; the rest of the flags carry the highlight state.
    menu_item* it = locate(h, item, flags & MF_BYPOSITION);
    if (!it) return FALSE;
    it->flags = (it->flags & ~MF_HILITE) | (flags & MF_HILITE);
    if (window* w = find_live_window(frame)) {
        w->nc_dirty = true;
        mark_frame_dirty();
    }
    return TRUE;
}

int GetMenuItemCount(HMENU h) {
    menu* m = find_menu(h);
    return m ? int(m->items.size()) : -1;
}

HMENU GetSubMenu(HMENU h, int position) {
    menu* m = find_menu(h);
    if (!m || position < 0 || size_t(position) >= m->items.size()) return nullptr;
    return m->items[size_t(position)].popup;
}

UINT GetMenuItemID(HMENU h, int position) {
    menu* m = find_menu(h);
    if (!m || position < 0 || size_t(position) >= m->items.size()) return UINT(-1);
    const menu_item& it = m->items[size_t(position)];
    // An item with a submenu has no command of its own and answers -1, the same as a position out
    // of range.
    return it.popup ? UINT(-1) : it.id;
}

UINT GetMenuState(HMENU h, UINT item, UINT flags) {
    menu_item* it = locate(h, item, flags);
    if (!it) return UINT(-1);
    UINT state = it->flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_POPUP | MF_HILITE);
    // The submenu's item count goes into the second byte: five items add 0x500. The max turns the
    // -1 of a popup that no longer exists into 0, which would otherwise set all the upper bits.
    if (it->popup) state |= UINT(std::max(GetMenuItemCount(it->popup), 0)) << 8;
    return state;
}

int GetMenuStringA(HMENU h, UINT item, LPSTR buffer, int buffer_max, UINT flags) {
    menu_item* it = locate(h, item, flags);
    if (!it) return 0;
    // Without a usable buffer the call only reports the length, which leaves out the terminator.
    if (!buffer || buffer_max <= 0) return int(it->text.size());
    // One byte is kept for the terminator: "Open" into a buffer of 3 gives "Op" and returns 2. The
    // text is raw, with its "&" and tab.
    size_t n = std::min(it->text.size(), size_t(buffer_max - 1));
    std::memcpy(buffer, it->text.data(), n);
    buffer[n] = 0;
    return int(n);
}

int win32_menu_bar_title_at(HWND frame, POINT p) {
    window* w = find_live_window(frame);
    if (!w) return -1;
    menu* m = find_menu(w->menu);
    if (!m) return -1;
    POINT o = window_origin_on_screen(*w);
    for (size_t i = 0; i < m->items.size(); ++i) {
        RECT r;
        if (!menu_bar_title_rect_window(*w, int(i), &r)) break;
        if (p.x >= o.x + r.left && p.x < o.x + r.right && p.y >= o.y + r.top && p.y < o.y + r.bottom)
            return int(i);
    }
    return -1;
}

BOOL win32_menu_bar_title_rect(HWND frame, int index, LPRECT rect) {
    window* w = find_live_window(frame);
    RECT r;
    if (!w || !rect || !menu_bar_title_rect_window(*w, index, &r)) return FALSE;
    POINT o = window_origin_on_screen(*w);
    *rect = RECT{o.x + r.left, o.y + r.top, o.x + r.right, o.y + r.bottom};
    return TRUE;
}

namespace {

// The deepest open level whose drop-down holds the point, with the item under it; -1 when none.
int level_at(POINT p, int* item) {
    // Deepest first, because a submenu overlaps its parent and is drawn over it, so the point
    // belongs to the upper one.
    for (int d = int(g_drop.levels.size()) - 1; d >= 0; --d) {
        int over = item_at(g_drop.levels[size_t(d)], p);
        if (over >= 0) {
            *item = over;
            return d;
        }
    }
    *item = -1;
    return -1;
}

void announce_highlight(const drop_level& level) {
    const menu_item* it = item_of(level.popup, level.highlighted);
    if (!it) return;
    // The low word is the item's position when it opens a submenu and its command id otherwise.
    // With nothing highlighted no message is sent.
    send(g_drop.frame, WM_MENUSELECT,
         MAKEWPARAM(WORD(it->popup ? UINT(level.highlighted) : it->id), WORD(it->flags)),
         LPARAM(level.popup));
}

} // namespace

UINT win32_track_menu_bar(HWND frame, POINT screen_point, int* menu_index, int* item_index) {
    if (menu_index) *menu_index = -1;
    if (item_index) *item_index = -1;
    window* w = find_live_window(frame);
    // Only one menu can be tracked, as g_drop is shared, so a handler that calls this again during
    // tracking gets 0.
    if (!w || !w->menu || g_drop.open) return 0;
    int title = win32_menu_bar_title_at(frame, screen_point);
    if (title < 0) return 0;
    send(frame, WM_ENTERMENULOOP, FALSE, 0);
    send(frame, WM_INITMENU, WPARAM(GetMenu(frame)), 0);
    if (!find_live_window(frame)) return 0;
    open_drop(frame, title);
    display::presenter& p = display::current();
    // The press that opened the menu is still down: releasing it on the title keeps the menu open,
    // releasing it on an item chooses that item, and on an item that opens a submenu keeps both open.
    bool pressed = true;
    int chosen = -1, chosen_title = -1;
    HMENU chosen_popup = nullptr;
    bool done = false;
    // Handle and index are kept, not a pointer to the item, because handlers may change the menu
    // before the command is read after the loop.
    auto choose = [&](const drop_level& level, int index) {
        chosen = index;
        chosen_title = g_drop.title;
        chosen_popup = level.popup;
    };
    while (!done) {
        if (frame_dirty()) compose_and_present();
        display::input_event e;
        if (!p.poll_event(e)) {
            if (!p.wait(-1, -1, -1)) break; // nothing more can come (headless with an empty queue)
            continue;
        }
        POINT pt{e.x, e.y};
        switch (e.kind) {
        case display::input_kind::mouse_move:
        case display::input_kind::mouse_down:
        case display::input_kind::mouse_up: {
            int over_title = win32_menu_bar_title_at(frame, pt);
            // Merely moving over another title switches to its drop-down, with no click needed.
            if (over_title >= 0 && over_title != g_drop.title) open_drop(frame, over_title);
            int over_item = -1;
            int depth = level_at(pt, &over_item);
            if (depth >= 0) {
                drop_level& level = g_drop.levels[size_t(depth)];
                // Pointing at a level closes the submenus below it, unless at the item whose submenu is open.
                bool keeps_child = size_t(depth) + 1 < g_drop.levels.size() && over_item == level.highlighted;
                if (!keeps_child) g_drop.levels.resize(size_t(depth) + 1);
                if (over_item != level.highlighted) {
                    level.highlighted = over_item;
                    announce_highlight(level);
                    mark_frame_dirty();
                }
                if (!keeps_child && item_submenu(level.popup, over_item)) open_submenu(size_t(depth));
            } else if (!g_drop.levels.empty() && g_drop.levels.back().highlighted >= 0 &&
                       g_drop.levels.size() == 1) {
                // Leaving a lone drop-down clears its highlight. With a submenu open the
                // highlights stay, so the path to it remains visible.
                g_drop.levels.back().highlighted = -1;
                mark_frame_dirty();
            }
            if (e.kind == display::input_kind::mouse_down) {
                pressed = true;
                if (over_title < 0 && depth < 0) done = true; // a press outside closes the menu
            } else if (e.kind == display::input_kind::mouse_up && pressed) {
                pressed = false;
                if (depth >= 0) {
                    drop_level& level = g_drop.levels[size_t(depth)];
                    // This leaves the switch, not the loop, so tracking goes on.
                    if (item_submenu(level.popup, over_item)) break; // the submenu stays open
                    if (item_choosable(level.popup, over_item)) choose(level, over_item);
                    // Releasing on a greyed item or a separator also ends the menu, but with
                    // chosen still -1, so the result is 0.
                    done = true;
                } else if (over_title < 0) {
                    done = true;
                }
            }
            break;
        }
        case display::input_kind::key_down: {
            // A greyed title or one without a popup has no level to move in, so only Escape and
            // the left and right keys act here.
            if (g_drop.levels.empty()) {
                if (e.key == VK_ESCAPE) done = true;
                if (e.key == VK_LEFT || e.key == VK_RIGHT) {
                    int n = GetMenuItemCount(GetMenu(frame));
                    if (n > 0) open_drop(frame, (g_drop.title + (e.key == VK_RIGHT ? 1 : n - 1)) % n);
                }
                break;
            }
            drop_level& level = g_drop.levels.back();
            const size_t depth = g_drop.levels.size() - 1;
            if (e.key == VK_ESCAPE) {
                if (depth == 0)
                    done = true;
                else
                    g_drop.levels.pop_back();
                mark_frame_dirty();
            } else if (e.key == VK_RETURN) {
                if (item_submenu(level.popup, level.highlighted)) {
                    open_submenu(depth);
                    g_drop.levels.back().highlighted = first_item(g_drop.levels.back());
                } else if (item_choosable(level.popup, level.highlighted)) {
                    choose(level, level.highlighted);
                    done = true;
                }
            } else if (e.key == VK_DOWN || e.key == VK_UP) {
                menu* m = find_menu(level.popup);
                int n = m ? int(m->items.size()) : 0;
                int dir = e.key == VK_DOWN ? 1 : -1;
                // At most n steps, so a menu of nothing but separators ends the search. From no
                // highlight, down starts at the first item and up at the last. With a separator at
                // 1, down from 0 lands on 2. Greyed items can be highlighted.
                for (int step = 0, i = level.highlighted; n && step < n; ++step) {
                    i = i < 0 ? (dir > 0 ? 0 : n - 1) : (i + dir + n) % n;
                    if (!(m->items[size_t(i)].flags & MF_SEPARATOR)) {
                        level.highlighted = i;
                        announce_highlight(level);
                        break;
                    }
                }
                mark_frame_dirty();
            } else if (e.key == VK_RIGHT && item_submenu(level.popup, level.highlighted)) {
                open_submenu(depth);
                g_drop.levels.back().highlighted = first_item(g_drop.levels.back());
            } else if (e.key == VK_LEFT && depth > 0) {
                g_drop.levels.pop_back();
                mark_frame_dirty();
            } else if (e.key == VK_LEFT || e.key == VK_RIGHT) {
                int n = GetMenuItemCount(GetMenu(frame));
                // Adding n - 1 steps left without going negative: with three titles, left from 0
                // gives 2. Right gets here at any depth when the item opens no submenu.
                if (n > 0) open_drop(frame, (g_drop.title + (e.key == VK_RIGHT ? 1 : n - 1)) % n);
            }
            break;
        }
        case display::input_kind::quit:
            done = true;
            break;
        default:
            break;
        }
        // Handlers run while an event is processed and may destroy the frame, so it is checked
        // before the next round.
        if (!find_live_window(frame)) break;
    }
    UINT command = 0;
    if (chosen >= 0)
        if (const menu_item* it = item_of(chosen_popup, chosen)) command = it->id;
    // Reset before the redraw, as draw_menu_bar would otherwise still paint the title pressed.
    g_drop = drop_down{};
    if ((w = find_live_window(frame))) {
        w->nc_dirty = true;
        draw_menu_bar(*w);
        // Flags of 0xFFFF with a null menu are the standard sign that the menu has closed.
        send(frame, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
        send(frame, WM_EXITMENULOOP, FALSE, 0);
    }
    mark_frame_dirty();
    // The caller gets the command as the return value; no WM_COMMAND is sent here. An item whose
    // id is 0 looks like no choice, and both indexes stay -1.
    if (command) {
        if (menu_index) *menu_index = chosen_title;
        if (item_index) *item_index = chosen;
    }
    return command;
}
