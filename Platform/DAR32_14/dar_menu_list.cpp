#include "Platform/DAR32_14/dar_menu_list.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_files.h" // paramErr
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace {

struct item_property {
    OSType creator = 0;
    OSType tag = 0;
    std::vector<uint8_t> data;
};

struct menu_item {
    std::string text;
    bool enabled = true;
    bool separator = false;
    int16_t mark = 0;
    uint8_t command_char = 0;
    uint8_t modifiers = 0;
    std::string key_text;
    std::vector<item_property> properties;
};

constexpr size_t kMaxKeyText = 31;
constexpr size_t kMaxItems = INT16_MAX;

} // namespace

struct dar_menu {
    int16_t id = 0;
    std::string title;
    bool enabled = true;
    std::vector<menu_item> items; // item n at n - 1
    bool listed = false;
    uint32_t reference = 0;
    int16_t font = 0, font_size = 0; // size 0: the layer's own font
};

namespace {

struct menu_state {
    std::vector<MenuHandle> list; // every listed menu, in order of insertion
    std::vector<MenuHandle> bar;  // the bar's menus, in bar order
    std::map<uint32_t, MenuHandle> live;
    uint32_t next_reference = 1;
    uint32_t changes = 0;
};

menu_state& state() {
    static menu_state* s = new menu_state;
    return *s;
}

void changed() {
    ++state().changes;
}

menu_item* item_of(MenuHandle menu, int16_t item) {
    if (!menu || item < 1 || static_cast<size_t>(item) > menu->items.size()) return nullptr;
    return &menu->items[static_cast<size_t>(item - 1)];
}

// An item from a text with markup: "-" or "(-..." is a separator line, a leading "(" disables the item.
menu_item item_of_markup(const std::string& text) {
    menu_item it;
    if (text == "-" || text.rfind("(-", 0) == 0) {
        it.separator = true;
        it.enabled = false;
        it.text.push_back('-'); // g++ 12 warns falsely (-Wrestrict) on assigning a literal here
    } else if (!text.empty() && text[0] == '(') {
        it.enabled = false;
        it.text.assign(text, 1);
    } else {
        it.text = text;
    }
    return it;
}

void insert_item(MenuHandle menu, size_t position, menu_item it) {
    if (!menu || menu->items.size() >= kMaxItems) return;
    position = std::min(position, menu->items.size());
    try {
        menu->items.insert(menu->items.begin() + static_cast<std::ptrdiff_t>(position), std::move(it));
    } catch (const std::bad_alloc&) {
        return; // memory refused: the menu stays as it was
    }
    changed();
}

void unlist(MenuHandle menu) {
    menu_state& s = state();
    s.list.erase(std::remove(s.list.begin(), s.list.end(), menu), s.list.end());
    s.bar.erase(std::remove(s.bar.begin(), s.bar.end(), menu), s.bar.end());
    menu->listed = false;
}

// Big-endian reader over a resource's bytes that refuses to run past the end.
struct reader {
    const uint8_t* p;
    size_t size;
    size_t at = 0;
    bool ok = true;
    uint8_t byte() {
        if (at >= size) {
            ok = false;
            return 0;
        }
        return p[at++];
    }
    uint16_t u16() {
        const uint16_t hi = byte();
        return static_cast<uint16_t>((hi << 8) | byte());
    }
    std::string pstring() {
        const size_t n = byte();
        if (!ok || n > size - at) {
            ok = false;
            return {};
        }
        std::string s(reinterpret_cast<const char*>(p + at), n);
        at += n;
        return s;
    }
};

} // namespace

MenuHandle create_menu(int16_t menu_id, ConstStringPtr title) {
    auto* menu = new (std::nothrow) dar_menu;
    if (!menu) return nullptr;
    menu_state& s = state();
    menu->id = menu_id;
    menu->title = pstring_text(title);
    menu->reference = s.next_reference++;
    if (s.next_reference == 0) s.next_reference = 1;
    try {
        s.live[menu->reference] = menu;
    } catch (const std::bad_alloc&) {
        delete menu;
        return nullptr;
    }
    changed();
    return menu;
}

MenuHandle load_menu(int16_t menu_id) {
    Handle h = get_resource(four_cc("MENU"), menu_id);
    if (!h || !*h) return nullptr;
    reader r{reinterpret_cast<const uint8_t*>(*h),
             static_cast<size_t>(std::max<int32_t>(get_handle_size(h), 0))};
    r.u16(); // the id stored in the resource; the menu takes the id it was asked for
    const std::string title = r.pstring();
    const uint16_t count = r.u16();
    if (!r.ok || count > kMaxItems) return nullptr;
    std::vector<menu_item> items;
    try {
        for (uint16_t i = 0; i < count && r.ok; ++i) {
            menu_item it = item_of_markup(r.pstring());
            it.command_char = r.byte();
            it.mark = r.byte();
            const uint8_t flags = r.byte();
            if (!it.separator) it.enabled = it.enabled && (flags & 1);
            if (flags & 2) it.mark = kCheckMark;
            items.push_back(std::move(it));
        }
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    if (!r.ok) return nullptr; // damaged: nothing half-built reaches the caller
    MenuHandle menu = create_menu(menu_id, nullptr);
    if (!menu) return nullptr;
    menu->title = title;
    menu->items = std::move(items);
    return menu;
}

void insert_menu(MenuHandle menu, int16_t position) {
    if (!menu || menu->listed) return;
    menu_state& s = state();
    s.list.push_back(menu);
    menu->listed = true;
    if (position != kHierarchicalMenu) {
        auto before = s.bar.end();
        if (position != 0)
            before = std::find_if(s.bar.begin(), s.bar.end(),
                                  [position](MenuHandle m) { return m->id == position; });
        s.bar.insert(before, menu);
    }
    changed();
}

void remove_menu(MenuHandle menu) {
    if (!menu || !menu->listed) return;
    unlist(menu);
    changed();
}

void free_menu(MenuHandle menu) {
    if (!menu) return;
    if (menu->listed) unlist(menu);
    state().live.erase(menu->reference);
    changed();
    delete menu;
}

void free_all_menus() {
    menu_state& s = state();
    std::vector<MenuHandle> all;
    for (const auto& [ref, menu] : s.live)
        all.push_back(menu);
    for (MenuHandle m : all)
        free_menu(m);
    s.list.clear();
    s.bar.clear();
}

MenuHandle get_menu_by_id(int16_t menu_id) {
    for (MenuHandle menu : state().list)
        if (menu->id == menu_id) return menu;
    return nullptr;
}

int16_t get_menu_id(MenuHandle menu) {
    return menu ? menu->id : 0;
}

void set_menu_font(MenuHandle menu, int16_t font, int16_t size) {
    if (!menu) return;
    menu->font = size > 0 ? font : 0;
    menu->font_size = size > 0 ? size : 0;
}

bool get_menu_font(MenuHandle menu, int16_t* font, int16_t* size) {
    if (!menu || menu->font_size <= 0) return false;
    if (font) *font = menu->font;
    if (size) *size = menu->font_size;
    return true;
}

void get_menu_title(MenuHandle menu, StringPtr out) {
    if (out) set_pstring(out, menu ? menu->title : std::string());
}

uint32_t get_menu_reference(MenuHandle menu) {
    return menu ? menu->reference : 0;
}

MenuHandle menu_from_reference(uint32_t reference) {
    auto it = state().live.find(reference);
    return it == state().live.end() ? nullptr : it->second;
}

bool is_menu_in_bar(MenuHandle menu) {
    const auto& bar = state().bar;
    return menu && std::find(bar.begin(), bar.end(), menu) != bar.end();
}

int16_t count_bar_menus() {
    return static_cast<int16_t>(state().bar.size());
}

MenuHandle get_bar_menu(int16_t index) {
    const auto& bar = state().bar;
    return index >= 0 && static_cast<size_t>(index) < bar.size() ? bar[static_cast<size_t>(index)] : nullptr;
}

int16_t count_menu_items(MenuHandle menu) {
    return menu ? static_cast<int16_t>(menu->items.size()) : 0;
}

void append_menu(MenuHandle menu, ConstStringPtr text) {
    if (menu) insert_item(menu, menu->items.size(), item_of_markup(pstring_text(text)));
}

void insert_menu_item_after(MenuHandle menu, ConstStringPtr text, int16_t after_item) {
    if (!menu) return;
    insert_item(menu, static_cast<size_t>(std::max<int16_t>(after_item, 0)),
                item_of_markup(pstring_text(text)));
}

void append_resource_menu(MenuHandle menu, ResType type) {
    if (!menu) return;
    const int16_t count = count_resources(type);
    for (int16_t i = 1; i <= count; ++i) {
        Handle h = get_indexed_resource(type, i);
        int16_t id = 0;
        ResType found = 0;
        Str255 name{};
        if (!h || !get_resource_info(h, &id, &found, name) || name[0] == 0) continue;
        menu_item it;
        it.text = pstring_text(name);
        insert_item(menu, menu->items.size(), std::move(it));
    }
}

void delete_menu_item(MenuHandle menu, int16_t item) {
    if (!item_of(menu, item)) return;
    menu->items.erase(menu->items.begin() + (item - 1));
    changed();
}

void get_menu_item_text(MenuHandle menu, int16_t item, StringPtr out) {
    const menu_item* it = item_of(menu, item);
    if (out) set_pstring(out, it ? it->text : std::string());
}

void set_menu_item_text(MenuHandle menu, int16_t item, ConstStringPtr text) {
    menu_item* it = item_of(menu, item);
    if (!it) return;
    it->text = pstring_text(text);
    it->separator = false;
    changed();
}

bool is_menu_item_separator(MenuHandle menu, int16_t item) {
    const menu_item* it = item_of(menu, item);
    return it && it->separator;
}

void enable_menu_item(MenuHandle menu, int16_t item) {
    if (menu && item == 0) {
        menu->enabled = true;
        changed();
    } else if (menu_item* it = item_of(menu, item); it && !it->separator) {
        it->enabled = true;
        changed();
    }
}

void disable_menu_item(MenuHandle menu, int16_t item) {
    if (menu && item == 0) {
        menu->enabled = false;
        changed();
    } else if (menu_item* it = item_of(menu, item)) {
        it->enabled = false;
        changed();
    }
}

bool is_menu_item_enabled(MenuHandle menu, int16_t item) {
    if (menu && item == 0) return menu->enabled;
    const menu_item* it = item_of(menu, item);
    return it && it->enabled;
}

void check_menu_item(MenuHandle menu, int16_t item, int16_t flag) {
    set_menu_item_mark(menu, item, flag ? kCheckMark : 0);
}

void set_menu_item_mark(MenuHandle menu, int16_t item, int16_t mark) {
    if (menu_item* it = item_of(menu, item)) {
        it->mark = mark;
        changed();
    }
}

int16_t get_menu_item_mark(MenuHandle menu, int16_t item) {
    const menu_item* it = item_of(menu, item);
    return it ? it->mark : 0;
}

void set_menu_item_command_char(MenuHandle menu, int16_t item, uint8_t ch) {
    menu_item* it = item_of(menu, item);
    if (!it) return;
    it->command_char = ch;
    if (ch == 0) it->key_text.clear();
    changed();
}

uint8_t get_menu_item_command_char(MenuHandle menu, int16_t item) {
    const menu_item* it = item_of(menu, item);
    return it ? it->command_char : 0;
}

void set_menu_item_modifiers(MenuHandle menu, int16_t item, uint8_t flags) {
    if (menu_item* it = item_of(menu, item)) {
        it->modifiers = flags;
        changed();
    }
}

uint8_t get_menu_item_modifiers(MenuHandle menu, int16_t item) {
    const menu_item* it = item_of(menu, item);
    return it ? it->modifiers : 0;
}

void set_menu_item_key_text(MenuHandle menu, int16_t item, ConstStringPtr text) {
    menu_item* it = item_of(menu, item);
    if (!it) return;
    it->key_text = pstring_text(text).substr(0, kMaxKeyText);
    changed();
}

MenuHandle get_menu_item_submenu(MenuHandle menu, int16_t item) {
    const menu_item* it = item_of(menu, item);
    if (!it || it->command_char != kSubmenuCommandChar) return nullptr;
    return get_menu_by_id(it->mark);
}

void get_menu_item_shown_key(MenuHandle menu, int16_t item, StringPtr out) {
    const menu_item* it = item_of(menu, item);
    std::string key;
    if (it && !it->separator && it->command_char != kSubmenuCommandChar) {
        if (!it->key_text.empty())
            key = it->key_text;
        else if (it->command_char > ' ')
            key = std::string(1, static_cast<char>(it->command_char));
    }
    if (!key.empty()) {
        std::string prefix;
        if (!(it->modifiers & kMenuNoCommandModifier)) prefix += "Ctrl+";
        if (it->modifiers & kMenuControlModifier) prefix += "Super+";
        if (it->modifiers & kMenuOptionModifier) prefix += "Alt+";
        if (it->modifiers & kMenuShiftModifier) prefix += "Shift+";
        key = prefix + key;
    }
    if (out) set_pstring(out, key);
}

OSErr set_menu_item_property(MenuHandle menu, int16_t item, OSType creator, OSType tag, uint32_t size,
                             const void* data) {
    menu_item* it = item_of(menu, item);
    if (!it) return menuItemNotFoundErr;
    if (size && !data) return paramErr;
    std::vector<uint8_t> bytes;
    try {
        bytes.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    } catch (const std::bad_alloc&) {
        return memFullErr;
    }
    for (item_property& p : it->properties)
        if (p.creator == creator && p.tag == tag) {
            p.data = std::move(bytes);
            return noErr;
        }
    it->properties.push_back(item_property{creator, tag, std::move(bytes)});
    return noErr;
}

OSErr get_menu_item_property(MenuHandle menu, int16_t item, OSType creator, OSType tag, uint32_t buffer_size,
                             uint32_t* actual_size, void* data) {
    if (actual_size) *actual_size = 0;
    const menu_item* it = item_of(menu, item);
    if (!it) return menuItemNotFoundErr;
    for (const item_property& p : it->properties)
        if (p.creator == creator && p.tag == tag) {
            if (actual_size) *actual_size = static_cast<uint32_t>(p.data.size());
            if (data) std::memcpy(data, p.data.data(), std::min<size_t>(buffer_size, p.data.size()));
            return noErr;
        }
    return menuPropertyNotFoundErr;
}

OSErr remove_menu_item_property(MenuHandle menu, int16_t item, OSType creator, OSType tag) {
    menu_item* it = item_of(menu, item);
    if (!it) return menuItemNotFoundErr;
    auto& props = it->properties;
    auto found = std::find_if(props.begin(), props.end(),
                              [&](const item_property& p) { return p.creator == creator && p.tag == tag; });
    if (found == props.end()) return menuPropertyNotFoundErr;
    props.erase(found);
    return noErr;
}

uint32_t menu_change_count() {
    return state().changes;
}
