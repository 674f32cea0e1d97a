/*
 * Keeps a fixed table of menus with a command name for every item. build_menu_item_table registers
 * a menu, splits each item text into display text and command name, stores the name and links the
 * item to its command's groups, which later enable and disable it. Choosing an item reads the
 * stored name and sends it to the named command dispatcher. Each name sits in a record of its own,
 * reached through a resizable block of pointers that also has one for item 0. Plug-in menus use
 * the same table but get their links directly from the plug-ins' flags.
 */
#include "CommandRegistry/menu_registry.h"

#include <cstring>

#include "Base/app_globals.h"
#include "Commands/command_links.h"
#include "CommandRegistry/guid_commands.h"
#include "CommandRegistry/menu_item_links.h"
#include "CommandRegistry/named_command_dispatcher.h"
#include "Controls/command_names.h"
#include "Palettes/picked_menu_item.h"
#include "Palettes/shortcut_manager.h"
#include "PlugIns/suite_plugins.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_text.h"

namespace {

// A fixed array, so entries do not move: command links hold pointers to them.
registered_menu g_registry[kRegisteredMenuCount];

constexpr int kMaxName = kItemNameSize - 1;

// Plug-in menu links: the item needs group 2 and, for a plug-in of flag bit 0, groups 3 and 27; it is
// barred by groups 13 and 33 and, with flag bit 0, by group 17.
constexpr int16_t kPluginNeedsGroups[] = {command_group_document};
constexpr int16_t kPluginFlaggedNeedsGroups[] = {command_group_layer_editable,
                                                 command_group_selection_or_layer};
constexpr int16_t kPluginBarredGroups[] = {command_group_in_session, command_group_groups_selected};
constexpr int16_t kPluginFlaggedBarredGroups[] = {command_group_several_selected};

// The result points into a block that resizing may move, so it must be fetched again after
// set_handle_size.
item_name_record** names_of(const registered_menu* entry) {
    return entry && entry->item_names ? reinterpret_cast<item_name_record**>(*entry->item_names) : nullptr;
}

// Pointers the entry's block holds, from its size.
int32_t pointer_count(const registered_menu* entry) {
    if (!entry || !entry->item_names) return 0;
    return get_handle_size(entry->item_names) / static_cast<int32_t>(sizeof(item_name_record*));
}

registered_menu* first_entry_of(int16_t menu_id) {
    for (registered_menu& entry : g_registry)
        if (entry.menu_id == menu_id) return &entry;
    return nullptr;
}

// A null or too long name is stored as empty, not cut.
void copy_name(unsigned char* to, ConstStringPtr name) {
    const unsigned n = name && name[0] <= kMaxName ? name[0] : 0;
    to[0] = static_cast<unsigned char>(n);
    if (n) std::memcpy(to + 1, name + 1, n);
}

// The key of the named command's GUID command, if it has one: a printable key becomes the item's command
// character, upper-cased, and the item shows the key with its modifiers. Without a key the item is left
// as it is.
void show_command_key(MenuHandle menu, int16_t item, ConstStringPtr name) {
    // The name must not be null and must fit kItemNameSize with its end byte; split_item_text
    // gives no longer one.
    char text[kItemNameSize];
    std::memcpy(text, name + 1, name[0]);
    text[name[0]] = 0;
    // The shortcut is kept by GUID, so the way there is from the name to the command number and
    // from that to the GUID.
    const std::string guid = find_guid_of_command(find_command_id(text));
    const uint32_t code = guid.empty() ? 0 : find_shortcut_for_command(guid);
    if (code == 0) return;
    // A zero second byte marks a printable key whose character is the low byte: code 0x73, an s,
    // becomes the command character S, 0x53.
    if (((code >> 8) & 0xFF) == 0) {
        unsigned char ch = static_cast<unsigned char>(code & 0xFF);
        if (ch >= 'a' && ch <= 'z') ch = static_cast<unsigned char>(ch - 'a' + 'A');
        set_menu_item_command_char(menu, item, ch);
    }
    show_menu_item_shortcut(menu, item, guid);
}

// Makes two links and puts each into several groups, so a link may be freed only when no group
// holds it any more. The fourth argument is the enable kind: 1 for barred, 2 for needs. A flagged
// plug-in ends up with three needed and three barring groups, any other with one and two.
void link_plugin_item(registered_menu* entry, int16_t item, bool flagged) {
    command_link* barred = new_command_link(entry, item, 0, 1, nullptr);
    command_link* needs = new_command_link(entry, item, 0, 2, nullptr);
    if (flagged) {
        for (int16_t g : kPluginFlaggedNeedsGroups)
            add_command_link(g, needs);
        for (int16_t g : kPluginFlaggedBarredGroups)
            add_command_link(g, barred);
    }
    for (int16_t g : kPluginNeedsGroups)
        add_command_link(g, needs);
    for (int16_t g : kPluginBarredGroups)
        add_command_link(g, barred);
}

// Frees the entry's item names and marks it free. The menu may be freed by its owner next: nothing here
// reaches it again until the entry is taken.
void free_entry(registered_menu& entry) {
    // Walks the pointers by the size of the block, not by item_count. The records go before the
    // block, which holds the only pointers to them.
    if (item_name_record** names = names_of(&entry)) {
        const int32_t n = pointer_count(&entry);
        for (int32_t i = 0; i < n; ++i)
            free_ptr(reinterpret_cast<Ptr>(names[i]));
    }
    free_handle(entry.item_names);
    entry = registered_menu{};
}

} // namespace

void init_menu_registry() {
    // Item names of an earlier registration go with it.
    for (registered_menu& entry : g_registry)
        free_entry(entry);
}

// Takes the first free slot; when the table is full nothing is registered and the caller is not
// told, so callers look the entry up afterwards.
void register_menu(MenuHandle menu, int16_t item_count) {
    if (!menu || item_count < 0) return;
    for (registered_menu& entry : g_registry) {
        if (entry.menu_id != -1) continue;
        entry.menu_id = get_menu_id(menu);
        entry.menu = menu;
        entry.item_count = item_count;
        // One pointer more than there are items, for item 0: a menu of 5 items gets 6. The block
        // is cleared, so pointers not filled below read as null.
        entry.item_names = NewHandleClear(static_cast<int32_t>((item_count + 1) * sizeof(item_name_record*)));
        // The entry stays registered without names: it is still enabled and disabled with the
        // others, but its items run no command.
        if (!entry.item_names) return;
        item_name_record** names = names_of(&entry);
        for (int16_t i = 0; i <= item_count; ++i) {
            auto* record = reinterpret_cast<item_name_record*>(alloc_ptr_clear(sizeof(item_name_record)));
            // The remaining items keep null pointers, which the readers of names test for.
            if (!record) break;
            names[i] = record;
        }
        return;
    }
}

void unregister_menu(int16_t menu_id) {
    if (registered_menu* entry = find_registered_menu(menu_id)) free_entry(*entry);
}

// Searches to the end of the table, so of two entries with the same id the later one is returned;
// first_entry_of returns the earlier.
registered_menu* find_registered_menu(int16_t menu_id) {
    registered_menu* found = nullptr;
    for (registered_menu& entry : g_registry)
        if (entry.menu_id == menu_id) found = &entry;
    return found;
}

registered_menu* registered_menus() {
    return g_registry;
}

item_name_record* registered_item_name(const registered_menu* entry, int16_t item) {
    item_name_record** names = names_of(entry);
    // Both limits are needed, as the block may hold more pointers than there are items. Item 0 is
    // accepted.
    if (!names || item < 0 || item > entry->item_count || item >= pointer_count(entry)) return nullptr;
    return names[item];
}

// Splits at the first bar. Save|Save File has 14 characters with the bar at 5: the name gets the 9
// after it and the text is shortened to 4. The result tells whether a bar was found, even when the
// name comes back empty.
bool split_item_text(StringPtr text, StringPtr name) {
    if (!text) return false;
    const int length = text[0];
    if (length < 2) return false;
    const char* bytes = reinterpret_cast<const char*>(text + 1);
    int bar = 0;
    // Stops short of the last character, so a bar at the very end has no name after it and stays
    // part of the text.
    for (int p = 1; p < length;) {
        // Offsets into the characters count from 0; p counts them from 1 as the length byte does.
        const int16_t type = get_char_byte_type(bytes, static_cast<int16_t>(p - 1));
        // In a two-byte character the second byte can have the value of a bar, so only a
        // single-byte character counts.
        if (bytes[p - 1] == '|' && type == 0) {
            bar = p;
            break;
        }
        // Type -1 is the first byte of a two-byte character: both bytes are stepped over.
        p += type == -1 ? 2 : 1;
    }
    if (bar == 0) return false;
    const int name_length = length - bar;
    if (name) {
        name[0] = 0;
        // A name too long for a record is left empty, and the text is still shortened.
        if (name_length <= kMaxName) {
            name[0] = static_cast<unsigned char>(name_length);
            std::memcpy(name + 1, text + 1 + bar, static_cast<size_t>(name_length));
        }
    }
    text[0] = static_cast<unsigned char>(bar - 1);
    return true;
}

// Stores the name, then links the item by the stored copy. A name without a rule gets no link but
// is kept, so the item can still be dispatched by it.
void set_item_command_name(int16_t menu_id, int16_t item, ConstStringPtr name) {
    registered_menu* entry = first_entry_of(menu_id);
    if (!entry || !name || name[0] > kMaxName) return;
    item_name_record* record = registered_item_name(entry, item);
    if (!record || item == 0) return;
    copy_name(record->command_name, name);
    link_menu_item_to_command(kLinkCommand, entry, item, nullptr, record->command_name, nullptr);
}

void build_menu_item_table(MenuHandle menu) {
    if (!menu) return;
    const int16_t n = count_menu_items(menu);
    // Comes first because set_item_command_name needs the entry and its records.
    register_menu(menu, n);
    const int16_t menu_id = get_menu_id(menu);
    for (int16_t i = 1; i <= n; ++i) {
        Str255 text{};
        get_menu_item_text(menu, i, text);
        unsigned char name[kItemNameSize] = {};
        if (split_item_text(text, name)) {
            // Puts back the text without the bar and the command name, which the user is not meant
            // to see.
            set_menu_item_text(menu, i, text);
            if (name[0] == 0) continue;
            set_item_command_name(menu_id, i, name);
            show_command_key(menu, i, name);
        } else {
            // Without a bar the whole text serves as the command name, and no shortcut is looked
            // up.
            set_item_command_name(menu_id, i, text);
        }
    }
}

void insert_menu_item(int16_t menu_id, int16_t position, const char* name) {
    unsigned char pname[256] = {};
    const size_t n = name ? std::strlen(name) : 0;
    // A name too long for a record goes in empty, so that the items after it keep their own names.
    if (n <= static_cast<size_t>(kMaxName)) {
        pname[0] = static_cast<unsigned char>(n);
        if (n) std::memcpy(pname + 1, name, n);
    }
    registered_menu* entry = find_registered_menu(menu_id);
    if (!entry || !entry->item_names) return;
    // Position item_count + 1 appends. The largest count is refused because one more would
    // overflow int16_t.
    if (position < 1 || position > entry->item_count + 1 || entry->item_count == INT16_MAX) return;
    // The record is made before the block grows, so that a failure of either leaves the entry as
    // it was.
    auto* record = reinterpret_cast<item_name_record*>(alloc_ptr_clear(sizeof(item_name_record)));
    if (!record) return;
    if (!set_handle_size(entry->item_names,
                         static_cast<int32_t>((entry->item_count + 2) * sizeof(item_name_record*))) ||
        get_memory_error() != noErr) {
        free_ptr(reinterpret_cast<Ptr>(record));
        return;
    }
    entry->item_count = static_cast<int16_t>(entry->item_count + 1);
    // Fetched only after the resize, which may have moved the block.
    item_name_record** names = names_of(entry);
    names[entry->item_count] = record;
    // Moves names up from the end, copying the text and leaving each record at its index.
    // Inserting N at 2 into A, B, C: 4 takes C, 3 takes B, and 2 is then given N, for A, N, B, C.
    // Going upward instead would overwrite names before they were copied.
    for (int16_t i = entry->item_count; i > position && i > 1; --i) {
        if (names[i] && names[i - 1])
            std::memcpy(names[i]->command_name, names[i - 1]->command_name, kItemNameSize);
        else if (names[i])
            names[i]->command_name[0] = 0;
    }
    if (!names[position]) return; // its record was refused when the menu was registered
    copy_name(names[position]->command_name, pname);
    if (pname[0] != 0)
        link_menu_item_to_command(kLinkCommand, entry, position, nullptr, names[position]->command_name,
                                  nullptr);
}

void remove_registered_item(int16_t menu_id, int16_t position) {
    registered_menu* entry = find_registered_menu(menu_id);
    if (!entry || !entry->item_names) return;
    if (position < 1 || position > entry->item_count) return;
    item_name_record** names = names_of(entry);
    // Moves the names after the position down by one. Removing 2 from A, B, C, D: 2 takes C and 3
    // takes D.
    for (int16_t i = position; i < entry->item_count; ++i) {
        if (names[i] && names[i + 1])
            std::memcpy(names[i]->command_name, names[i + 1]->command_name, kItemNameSize);
        else if (names[i])
            names[i]->command_name[0] = 0;
    }
    // Whichever position was removed, it is the last record that is no longer needed. Its pointer
    // is cleared because the block may keep its size, and free_entry walks all of it.
    free_ptr(reinterpret_cast<Ptr>(names[entry->item_count]));
    names[entry->item_count] = nullptr;
    entry->item_count = static_cast<int16_t>(entry->item_count - 1);
    // Shrinking cannot fail in a way that loses names: the block keeps its larger size then.
    (void)set_handle_size(entry->item_names,
                          static_cast<int32_t>((entry->item_count + 1) * sizeof(item_name_record*)));
}

void register_plugin_menu(MenuHandle menu) {
    if (!menu) return;
    const int16_t n = count_menu_items(menu);
    register_menu(menu, n);
    registered_menu* entry = nullptr;
    for (registered_menu& e : g_registry) {
        // Id and handle are both compared, so that another menu's entry with the same id is not
        // taken.
        if (e.menu_id == get_menu_id(menu) && e.menu == menu) {
            entry = &e;
            break;
        }
    }
    if (!entry) return;
    list_node* head = &layer_plugin_list;
    // The list is a ring whose head holds no plug-in. Item j is paired with the j-th node, so the
    // menu must list the plug-ins in the order of the list.
    list_node* node = head->next;
    for (int16_t j = 1; j <= n; ++j) {
        enable_menu_item(menu, j);
        if (item_name_record* record = registered_item_name(entry, j)) {
            Str255 text{};
            get_menu_item_text(menu, j, text);
            // The whole item text is the name; it is not split at a bar, and the links come from
            // link_plugin_item and not from a rule.
            copy_name(record->command_name, text);
        }
        // Items past the end of the plug-in list count as plug-ins without the flag.
        const bool listed = node && node != head;
        // The flag is read only for a listed node, since the head is no suite_plugin.
        const bool flagged = listed && (reinterpret_cast<suite_plugin*>(node)->flags & 1);
        link_plugin_item(entry, j, flagged);
        if (listed) node = node->next;
    }
}

void run_registered_menu_item(registered_menu* entry, int16_t item, int16_t modifiers, palette_obj* control) {
    if (!entry || item <= 0 || item > entry->item_count || !entry->item_names) return;
    // Tested before the name is looked up, so an item without a record can still be picked.
    if (g_app.menu_capture_mode) {
        record_picked_menu_item(entry->menu_id, item);
        return;
    }
    item_name_record* record = registered_item_name(entry, item);
    if (!record) return;
    // Menu id in the high 16 bits, item in the low: menu 130, item 3 gives 0x00820003. Going
    // through uint16_t keeps the sign of a negative number from spreading into the other half.
    const uint32_t menu_value =
        static_cast<uint32_t>(static_cast<uint16_t>(entry->menu_id)) << 16 | static_cast<uint16_t>(item);
    dispatch_named_command(record->command_name, control, menu_value, modifiers);
}
