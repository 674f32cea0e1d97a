/*
 * Finds commands by GUID or by number and runs their handlers and state procedures. Lookups of
 * handlers go through table(), which a ScopedGuidCommandTable can swap for another table; the
 * display texts come from a separate table that has no such override. Before a command runs by
 * GUID, its state procedure is called on the one item of a hidden probe menu and the item's
 * enabled state is read back, so one procedure serves both the real menu and the check. Records
 * carry a reference to a command item, and guid_of_record turns it back into the GUID used for
 * lookup.
 */
#include "CommandRegistry/guid_commands.h"

#include "Base/app_globals.h"
#include "Palettes/picked_menu_item.h"
#include "Palettes/shortcut_manager.h"
#include "Platform/DAR32_14/dar_menu_list.h"

namespace {

// Null selects the built-in guid_command_table(); the scoped object below sets and restores it.
const GuidCommandTable* g_table_override = nullptr;
// The probe menu by the layer's reference, so that a menu freed under it (the layer stopping) is made anew.
uint32_t g_probe_reference = 0;

const GuidCommandTable& table() {
    return g_table_override ? *g_table_override : guid_command_table();
}

// A Pascal string, length byte 1 and then the space, used as the probe menu's title and as its
// item's text.
constexpr unsigned char kOneSpace[] = {1, ' '};

} // namespace

GuidCommandTable::GuidCommandTable(std::span<const guid_command_row> rows) {
    entries_.reserve(rows.size());
    for (const guid_command_row& row : rows)
        entries_.push_back(guid_command_entry{row.guid, row.command_id, row.handler,
                                              row.state ? row.state : apply_menu_item_state});
}

// A linear search in row order, so the first of two rows with one GUID wins. The result points
// into entries_ and is good only as long as the table is.
const guid_command_entry* GuidCommandTable::Find(const std::string& guid) const {
    for (const guid_command_entry& entry : entries_)
        if (entry.guid == guid) return &entry;
    return nullptr;
}

const guid_command_entry* GuidCommandTable::FindById(int32_t command_id) const {
    for (const guid_command_entry& entry : entries_)
        if (entry.command_id == command_id) return &entry;
    return nullptr;
}

CommandTextTable::CommandTextTable(std::span<const command_text_row> rows) {
    entries_.reserve(rows.size());
    for (const command_text_row& row : rows)
        entries_.push_back(command_text_entry{row.guid, row.string_list_id, row.string_index});
}

const command_text_entry* CommandTextTable::Find(const std::string& guid) const {
    for (const command_text_entry& entry : entries_)
        if (entry.guid == guid) return &entry;
    return nullptr;
}

// The table is kept by pointer, so it must outlive the scope. Nested scopes each restore what they
// found and so must end in the reverse order of their making; a null table brings back the
// built-in one for the scope.
ScopedGuidCommandTable::ScopedGuidCommandTable(const GuidCommandTable* table) : previous_(g_table_override) {
    g_table_override = table;
}

ScopedGuidCommandTable::~ScopedGuidCommandTable() {
    g_table_override = previous_;
}

const command_text_entry* find_command_entry_by_guid(std::string guid) {
    return command_text_table().Find(guid);
}

command_handler command_handler_of_guid(std::string guid) {
    const guid_command_entry* entry = table().Find(guid);
    return entry ? entry->handler : nullptr;
}

std::string find_guid_of_command(int32_t command_id) {
    const guid_command_entry* entry = table().FindById(command_id);
    return entry ? entry->guid : std::string();
}

void run_command_by_guid(std::string guid, menu_item_record* argument) {
    const guid_command_entry* entry = table().Find(guid);
    if (!entry) return;
    // While a custom palette waits for a menu choice, the chosen item is only kept: nothing runs, and no
    // enable check is passed over.
    if (g_app.menu_capture_mode) {
        // Without an argument, or with menu id 0, there is no item to keep, and the command still
        // does not run.
        if (argument && argument->menu_id != 0) record_picked_menu_item(argument->menu_id, argument->item);
        return;
    }
    // The state is asked afresh at each run; how the item last looked in its menu plays no part.
    const bool may_run = !entry->state || check_command_enabled(entry) == 1;
    if (may_run && entry->handler) entry->handler(argument);
}

// Goes straight to the handler: neither the menu capture mode nor the enable check of
// run_command_by_guid applies here, so a caller that needs them must see to them first.
void run_command_by_id(int32_t command_id, menu_item_record* argument) {
    const guid_command_entry* entry = table().FindById(command_id);
    if (entry && entry->handler) entry->handler(argument);
}

void update_command_by_guid(menu_item_record* record) {
    if (!record) return;
    const guid_command_entry* entry = table().Find(guid_of_record(record));
    if (entry && entry->state) entry->state(record);
}

int16_t is_command_enabled_by_guid(std::string guid) {
    for (const guid_command_entry& entry : table().Entries())
        if (entry.guid == guid && entry.state) return check_command_enabled(&entry);
    return 1;
}

// Answers 1 whenever the question cannot be put: no entry, no command item for the GUID, no state
// procedure or no probe menu. A 0 therefore means that the probe item was found disabled.
int16_t check_command_enabled(const guid_command_entry* entry) {
    if (!entry) return 1;
    MenuHandle probe = menu_from_reference(g_probe_reference);
    if (!probe) {
        probe = create_menu(kProbeMenuId, kOneSpace);
        if (probe) {
            // State procedures reach their menu through get_menu_by_id, so the probe has to be in
            // the menu list; inserted as a hierarchical menu it takes no place in the menu bar.
            insert_menu(probe, kHierarchicalMenu);
            append_menu(probe, kOneSpace);
        }
        g_probe_reference = probe ? get_menu_reference(probe) : 0;
    }
    CommandItemData* item = find_command_by_guid(entry->guid);
    if (!item) return 1;
    if (!entry->state) return 1;
    // Without the probe menu the procedure has nowhere to answer; the command is not held back for that.
    if (!probe) return 1;
    menu_item_record record;
    // Procedures stop at an inactive record, and the probe item would then still show the answer
    // of an earlier check.
    record.active = 1;
    record.menu_id = kProbeMenuId;
    record.item = 1;
    record.value = command_item_reference(item);
    entry->state(&record);
    return is_menu_item_enabled(probe, 1) ? 1 : 0;
}

MenuHandle probe_menu() {
    return menu_from_reference(g_probe_reference);
}

// The default state: the shortcut is shown, and the item is enabled unless the menus are modal.
// Other procedures call this first and then change the result, so an inactive record must leave
// the item untouched here.
void apply_menu_item_state(menu_item_record* record) {
    if (!record) return;
    MenuHandle menu = get_menu_by_id(record->menu_id);
    if (!record->active) return;
    show_menu_item_shortcut(menu, record->item, guid_of_record(record));
    if (g_app.menus_modal)
        disable_menu_item(menu, record->item);
    else
        enable_menu_item(menu, record->item);
}

void show_menu_item_shortcut(MenuHandle menu, int16_t item, const std::string& guid) {
    const uint32_t code = find_shortcut_for_command(guid);
    if (code == 0) {
        set_menu_item_command_char(menu, item, 0);
        return;
    }
    uint8_t flags = 0;
    if (code & kShortcutShiftBit) flags += kMenuShiftModifier;
    if (code & kShortcutOptionBit) flags += kMenuOptionModifier;
    if (code & kShortcutControlBit) flags += kMenuControlModifier;
    // Menus take the Command key for granted, so its absence is what gets flagged. A code with the
    // Shift and Command bits gives kMenuShiftModifier alone; one with just the Shift bit gives
    // that plus kMenuNoCommandModifier.
    if (!(code & kShortcutCommandBit)) flags += kMenuNoCommandModifier;
    set_menu_item_modifiers(menu, item, flags);
    show_shortcut_key_text(menu, item, code);
}

void show_shortcut_key_text(MenuHandle menu, int16_t item, uint32_t code) {
    // Zeroed, so that the length byte reads 0 if no glyph text is written.
    unsigned char text[32] = {};
    key_glyph_text(code, text);
    set_menu_item_key_text(menu, item, text);
}

std::string guid_of_record(const menu_item_record* record) {
    if (!record) return std::string();
    const CommandItemData* item = command_item_of_reference(static_cast<uint32_t>(record->value));
    return item ? item->guid : std::string();
}
