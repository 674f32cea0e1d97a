#include "Platform/DAR32_14/dar_menus.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_high_level_events.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_start.h"
#include "Platform/Win32/win32.h"

namespace {

int16_t highlighted_menu = 0;
int16_t modal_menu_state = 1;

void show_highlight();

// Commands posted and not yet taken by menu_select. Each posted press carries its slot in its point (a
// point no screen reaches), so a press removed from the queue unanswered leaves the others intact.
constexpr int posted_slots = 64;
constexpr int16_t posted_row = -32768;
struct posted_choice {
    int32_t choice = 0;
    bool pending = false;
};
posted_choice posted[posted_slots];
int next_slot = 0;

int slot_of(Point global) {
    int slot = global.h - posted_row;
    if (global.v != posted_row || slot < 0 || slot >= posted_slots || !posted[slot].pending) return -1;
    return slot;
}

// Native commands of items whose menu id or item number does not fit the packed form.
constexpr uint32_t kTableBase = 0xF000;
constexpr size_t kTableSize = 0xF00;
constexpr int16_t kFirstTableMenuId = 0xF0;
std::vector<std::pair<int16_t, int16_t>>& command_table() {
    static auto* table = new std::vector<std::pair<int16_t, int16_t>>;
    return *table;
}

// The native copies of the layer's menus: one native drop-down per layer menu (by reference), and the
// layer's titles at the front of the frame's native bar.
struct native_copies {
    std::map<uint32_t, HMENU> popups;
    std::map<HMENU, uint32_t> menus;
    HMENU bar = nullptr;
    int layer_titles = 0;
    uint32_t synced_changes = 0;
    bool synced = false;
};

native_copies& natives() {
    static auto* n = new native_copies;
    return *n;
}

HMENU popup_for(MenuHandle menu) {
    native_copies& n = natives();
    const uint32_t ref = get_menu_reference(menu);
    auto it = n.popups.find(ref);
    if (it != n.popups.end() && IsMenu(it->second)) return it->second;
    HMENU popup = CreatePopupMenu();
    n.popups[ref] = popup;
    n.menus[popup] = ref;
    return popup;
}

// A layer menu's text as a native item's: the native menu reads "&" as the mark of a mnemonic, which layer
// menus do not have, so each ampersand is doubled to stand for itself.
std::string native_text(const std::string& text) {
    std::string out;
    for (char ch : text) {
        out += ch;
        if (ch == '&') out += '&';
    }
    return out;
}

void clear_native(HMENU native) {
    while (GetMenuItemCount(native) > 0)
        RemoveMenu(native, 0, MF_BYPOSITION);
}

// Fills the native drop-down of a layer menu from its items, and those of its submenus.
void fill_native(MenuHandle menu, std::set<MenuHandle>& done) {
    if (!done.insert(menu).second) return;
    HMENU native = popup_for(menu);
    clear_native(native);
    const bool whole = is_menu_item_enabled(menu, 0);
    const int16_t count = count_menu_items(menu);
    for (int16_t item = 1; item <= count; ++item) {
        if (is_menu_item_separator(menu, item)) {
            AppendMenuA(native, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        Str255 text, key;
        get_menu_item_text(menu, item, text);
        get_menu_item_shown_key(menu, item, key);
        std::string label = native_text(pstring_text(text));
        if (key[0]) label += "\t" + pstring_text(key);
        UINT flags = whole && is_menu_item_enabled(menu, item) ? MF_ENABLED : MF_GRAYED;
        if (MenuHandle sub = get_menu_item_submenu(menu, item)) {
            fill_native(sub, done);
            AppendMenuA(native, MF_POPUP | flags, reinterpret_cast<UINT_PTR>(popup_for(sub)), label.c_str());
            continue;
        }
        if (get_menu_item_mark(menu, item) && get_menu_item_command_char(menu, item) != kSubmenuCommandChar)
            flags |= MF_CHECKED;
        AppendMenuA(native, MF_STRING | flags, native_command_of_item(get_menu_id(menu), item),
                    label.c_str());
    }
}

// Drops the native copies of menus that have been freed.
void prune_natives() {
    native_copies& n = natives();
    for (auto it = n.popups.begin(); it != n.popups.end();) {
        if (menu_from_reference(it->first)) {
            ++it;
            continue;
        }
        if (IsMenu(it->second)) {
            clear_native(it->second); // its submenus may belong to live menus
            DestroyMenu(it->second);
        }
        n.menus.erase(it->second);
        it = n.popups.erase(it);
    }
}

// Puts the layer's bar menus at the front of the frame's native bar, ahead of the frame's own titles.
void sync_bar() {
    HWND frame = layer_frame_window();
    if (!frame) return;
    native_copies& n = natives();
    HMENU bar = GetMenu(frame);
    if (bar != n.bar || !bar) {
        n.layer_titles = 0;
        n.synced = false;
    }
    if (n.synced && n.synced_changes == menu_change_count()) return;
    if (!bar && count_bar_menus() == 0) return;
    if (!bar) {
        bar = CreateMenu();
        SetMenu(frame, bar);
    }
    for (int i = 0; i < n.layer_titles; ++i)
        RemoveMenu(bar, 0, MF_BYPOSITION);
    n.layer_titles = 0;
    prune_natives();
    std::set<MenuHandle> done;
    for (int16_t i = 0; i < count_bar_menus(); ++i) {
        MenuHandle menu = get_bar_menu(i);
        fill_native(menu, done);
        Str255 title;
        get_menu_title(menu, title);
        const UINT flags =
            MF_BYPOSITION | MF_POPUP | (is_menu_item_enabled(menu, 0) ? MF_ENABLED : MF_GRAYED);
        if (InsertMenuA(bar, UINT(i), flags, reinterpret_cast<UINT_PTR>(popup_for(menu)),
                        native_text(pstring_text(title)).c_str()))
            ++n.layer_titles;
    }
    n.bar = bar;
    n.synced = true;
    n.synced_changes = menu_change_count();
    show_highlight();
}

// Draws the highlighted menu's title pressed on the frame's bar, and no other layer title.
void show_highlight() {
    HWND frame = layer_frame_window();
    if (!frame) return;
    native_copies& n = natives();
    HMENU bar = GetMenu(frame);
    if (bar != n.bar) return;
    for (int i = 0; i < n.layer_titles; ++i) {
        const bool on = highlighted_menu != 0 && get_menu_id(get_bar_menu(int16_t(i))) == highlighted_menu;
        HiliteMenuItem(frame, bar, UINT(i), MF_BYPOSITION | (on ? MF_HILITE : MF_UNHILITE));
    }
}

} // namespace

uint32_t native_command_of_item(int16_t menu_id, int16_t item) {
    if (menu_id >= 1 && menu_id < kFirstTableMenuId && item >= 1 && item <= 0xFF)
        return (uint32_t(menu_id) << 8) | uint32_t(item);
    auto& table = command_table();
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].first == menu_id && table[i].second == item) return kTableBase + uint32_t(i);
    if (table.size() >= kTableSize) return 0;
    table.emplace_back(menu_id, item);
    return kTableBase + uint32_t(table.size() - 1);
}

int32_t menu_choice_of_command(uint32_t command) {
    command &= 0xFFFF;
    if (command == 0) return (1 << 16) | 1;
    if (command == 0xFFFF) return 0xFFFF;
    const auto& table = command_table();
    if (command >= kTableBase && command - kTableBase < table.size()) {
        const auto& [menu_id, item] = table[command - kTableBase];
        return int32_t((uint32_t(uint16_t(menu_id)) << 16) | uint16_t(item));
    }
    return int32_t(((command >> 8) << 16) | (command & 0xFF));
}

void post_menu_command(uint32_t command) {
    const int slot = next_slot;
    next_slot = (next_slot + 1) % posted_slots;
    posted[slot] = posted_choice{menu_choice_of_command(command), true};
    event_queue_entry* entry = nullptr;
    post_event(mouse_down_event, 0, &entry);
    if (entry) entry->where = Point{posted_row, int16_t(posted_row + slot)};
}

bool is_posted_menu_point(Point global) {
    return slot_of(global) >= 0;
}

int32_t menu_select(Point global) {
    if (int slot = slot_of(global); slot >= 0) {
        posted[slot].pending = false;
        return posted[slot].choice;
    }
    HWND frame = layer_frame_window();
    if (!frame) return 0;
    sync_bar();
    int title = -1;
    UINT command = win32_track_menu_bar(frame, POINT{global.h, global.v}, &title, nullptr);
    // The release that ended the tracking is the menu's, not the program's.
    event_record up;
    get_next_event(event_mask(mouse_up_event), &up);
    if (!command) return 0;
    // The chosen menu's title stays pressed while the program runs the choice, until highlight_menu(0).
    if (title >= 0 && title < natives().layer_titles && GetMenu(frame) == natives().bar)
        highlight_menu(get_menu_id(get_bar_menu(int16_t(title))));
    return menu_choice_of_command(command);
}

void highlight_menu(int16_t menu_id) {
    highlighted_menu = menu_id;
    sync_bar();
    show_highlight();
}

int16_t get_highlighted_menu() {
    return highlighted_menu;
}

void draw_menu_bar() {
    sync_bar();
    if (HWND frame = layer_frame_window()) DrawMenuBar(frame);
}

void notify_modal_menu_state(int16_t state) {
    modal_menu_state = state;
}

int16_t get_modal_menu_state() {
    return modal_menu_state;
}

void layer_menu_opening(HMENU native) {
    native_copies& n = natives();
    auto it = n.menus.find(native);
    if (it == n.menus.end()) return;
    const uint32_t ref = it->second;
    if (!menu_from_reference(ref)) return;
    const layer_event_parameter direct{kEventParamDirectObject, typeMenuRef, sizeof ref, &ref};
    send_layer_event(kEventClassMenu, kEventMenuOpening, &direct, 1);
    // The handler may have changed states, texts, or freed the menu.
    if (MenuHandle menu = menu_from_reference(ref)) {
        std::set<MenuHandle> done;
        fill_native(menu, done);
    }
    // The bar's titles follow too (a whole menu greyed or enabled).
    natives().synced = false;
}

HMENU native_menu_of(MenuHandle menu) {
    const auto& popups = natives().popups;
    auto it = popups.find(get_menu_reference(menu));
    return it == popups.end() ? nullptr : it->second;
}

void forget_native_menus() {
    natives() = native_copies{};
}
