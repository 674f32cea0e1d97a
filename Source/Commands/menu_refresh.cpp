/*
 * Enables and disables menu items and palette controls, either in bulk over the menu registry and
 * the command links or for one command by name. The by-name functions ask for the main group of
 * the name's rule, walk that group's links and compare names, because a group holds the links of
 * many commands. refresh_all_commands first switches everything on and then lets each group's
 * condition set its state. Item names are read from the records the registry keeps.
 */
#include "CommandRegistry/menu_refresh.h"

#include "Base/app_globals.h"
#include "CommandRegistry/command_state.h"
#include "CommandRegistry/menu_item_links.h"
#include "CommandRegistry/menu_registry.h"
#include "Commands/command_conditions.h"
#include "Commands/command_links.h"
#include "Palettes/palette_obj.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"

namespace {

// A free registry slot has menu id -1.
bool entry_live(const registered_menu* entry) {
    return entry && entry->menu_id != -1 && entry->menu;
}

// The item's command name, or null when the entry keeps none for it.
const unsigned char* item_name_of(const registered_menu* entry, int16_t item) {
    if (!entry || !entry->item_names || item < 0) return nullptr;
    // The block holds one pointer per item and one for item 0; its size says how many.
    const int32_t pointers =
        get_handle_size(entry->item_names) / static_cast<int32_t>(sizeof(item_name_record*));
    if (item >= pointers) return nullptr;
    // The block is reached through its handle each time, as resizing may move it. The name lies in
    // a record of its own, so the returned pointer does not depend on the block staying put.
    const item_name_record* record = reinterpret_cast<item_name_record**>(*entry->item_names)[item];
    return record ? record->command_name : nullptr;
}

void set_item_enabled(MenuHandle menu, int16_t item, bool on) {
    if (on)
        enable_menu_item(menu, item);
    else
        disable_menu_item(menu, item);
}

} // namespace

void enable_all_menus(bool on) {
    enable_menu_item(g_app.menu_1, 0);
    registered_menu* entries = registered_menus();
    for (int i = 0; i < kRegisteredMenuCount; ++i) {
        const registered_menu& entry = entries[i];
        if (!entry_live(&entry)) continue;
        // Item 0 is the menu as a whole, so an entry of 5 items takes 6 calls.
        for (int16_t item = 0; item <= entry.item_count; ++item)
            set_item_enabled(entry.menu, item, on);
    }
    g_app.menu_bar_dirty = 1;
}

void enable_all_linked_controls(bool on) {
    for (int16_t group = 0; group < kCommandGroupCount; ++group) {
        const int16_t slots = command_group_slot_count(group);
        for (int16_t i = 0; i < slots; ++i) {
            const command_link* link = command_group_link(group, i);
            // A control linked in several groups is set once for each link, with the same value
            // each time.
            if (link && link->control) link->control->SetEnabled(on, false);
        }
    }
}

void refresh_all_commands() {
    enable_menu_item(g_app.menu_1, 1);
    enable_menu_item(g_app.menu_1, 2);
    enable_all_linked_controls(true);
    enable_all_menus(true);
    // Must follow the enabling of everything above, which would otherwise undo what the groups
    // have refused.
    for (int16_t group = 0; group < kCommandGroupCount; ++group)
        set_command_enabled(group, command_condition(group));
    g_app.menu_bar_dirty = 1;
}

void enable_items_of_command(ConstStringPtr name, bool on) {
    int16_t group = -1;
    link_menu_item_to_command(kReportMainGroup, nullptr, 0, nullptr, name, &group);
    // A name without a rule leaves the group at -1 and changes nothing.
    if (group < 0 || group >= kCommandGroupCount) return;
    const int16_t slots = command_group_slot_count(group);
    for (int16_t i = 0; i < slots; ++i) {
        const command_link* link = command_group_link(group, i);
        // An empty slot does not end the list; later slots may still hold links.
        if (!link) continue;
        if (link->entry) {
            if (!entry_live(link->entry)) continue;
            const unsigned char* item_name = item_name_of(link->entry, link->item);
            if (item_name && equal_pstrings(item_name, name))
                set_item_enabled(link->entry->menu, link->item, on);
        } else if (link->control) {
            Str63 control_name{};
            get_control_command_name(link->control, control_name);
            if (equal_pstrings(control_name, name)) link->control->SetEnabled(on, false);
        }
    }
}

// Goes by the registry's names and not by links, so it also reaches items whose name has no rule.
// Every item with the name is set, not just the first.
void enable_menu_items_named(ConstStringPtr name, MenuHandle menu, bool on) {
    if (!menu) return;
    const registered_menu* entry = find_registered_menu(get_menu_id(menu));
    if (!entry || !entry->item_names) return;
    for (int16_t item = 1; item <= entry->item_count; ++item) {
        const unsigned char* item_name = item_name_of(entry, item);
        if (item_name && equal_pstrings(item_name, name)) set_item_enabled(menu, item, on);
    }
}

// Both results are cleared before anything can fail, so 0 and 0 mean not found; neither pointer
// may be null. The first matching link in slot order wins, and links to controls are passed over.
void find_item_of_command(int16_t group, ConstStringPtr name, int16_t* menu_id, int16_t* item) {
    *menu_id = 0;
    *item = 0;
    if (group < 0 || group >= kCommandGroupCount) return;
    const int16_t slots = command_group_slot_count(group);
    for (int16_t i = 0; i < slots; ++i) {
        const command_link* link = command_group_link(group, i);
        if (!link || !link->entry || !entry_live(link->entry)) continue;
        const unsigned char* item_name = item_name_of(link->entry, link->item);
        if (item_name && equal_pstrings(item_name, name)) {
            *menu_id = link->entry->menu_id;
            *item = link->item;
            return;
        }
    }
}
