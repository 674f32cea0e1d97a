/*
 * Keeps a table of command groups, where a group owns a handle to an array of link pointers and
 * counts its slots. Adding fills the first empty slot or grows the array, removing leaves a null
 * slot behind, and readers walk the slots by index and must skip nulls. Links are separate blocks
 * that several groups may share, so taking one out of a group doesn't free it.
 */
#include "Commands/command_links.h"

#include <set>

#include "CommandRegistry/menu_registry.h"
#include "Palettes/palette_obj.h"
#include "Platform/DAR32_14/dar_memory.h"

namespace {

// slot_count is the array's capacity, empty slots included, not the number of links; it is 0
// exactly while links is null.
struct command_group {
    int16_t slot_count = 0;
    Handle links = nullptr;
};

command_group g_groups[kCommandGroupCount];

bool valid_group(int16_t group) {
    return group >= 0 && group < kCommandGroupCount;
}

// The pointer holds only until the handle is resized, so fetch it again after any growth.
command_link** slots_of(const command_group& g) {
    return g.links ? reinterpret_cast<command_link**>(*g.links) : nullptr;
}

} // namespace

command_link* new_command_link(registered_menu* entry, int16_t item, int16_t check_kind, int16_t enable_kind,
                               palette_obj* control) {
    auto* link = reinterpret_cast<command_link*>(alloc_ptr_clear(sizeof(command_link)));
    if (!link) return nullptr;
    link->entry = entry;
    link->item = item;
    link->check_kind = check_kind;
    link->enable_kind = enable_kind;
    link->zero = 0;
    link->control = control;
    return link;
}

void add_command_link(int16_t group, command_link* link) {
    if (!valid_group(group) || !link) return;
    command_group& g = g_groups[group];
    if (g.slot_count == 0) {
        g.links = NewHandleClear(static_cast<int32_t>(sizeof(command_link*)));
        if (!g.links) return;
        g.slot_count = 1;
        slots_of(g)[0] = link;
        return;
    }
    command_link** slots = slots_of(g);
    for (int16_t i = 0; i < g.slot_count; ++i) {
        if (!slots[i]) {
            slots[i] = link;
            return;
        }
    }
    // Sizes run 1, 2, 4 and so on up to 16384; doubling that would overflow int16_t, so a link for
    // a full group of that size is dropped.
    if (g.slot_count > INT16_MAX / 2) return;
    const int16_t grown = static_cast<int16_t>(g.slot_count * 2);
    // A failed resize returns before slot_count changes, so the group keeps its old links.
    if (!set_handle_size(g.links, static_cast<int32_t>(grown * sizeof(command_link*)))) return;
    // Resizing may move the block. Growing from 4 to 8 nulls slots 4 to 7, then puts the link in
    // slot 4.
    slots = slots_of(g);
    for (int16_t i = g.slot_count; i < grown; ++i)
        slots[i] = nullptr;
    slots[g.slot_count] = link;
    g.slot_count = grown;
}

command_link* remove_command_link(int16_t group, registered_menu* entry, int16_t item, palette_obj* control) {
    if (!valid_group(group)) return nullptr;
    command_group& g = g_groups[group];
    command_link** slots = slots_of(g);
    if (!slots) return nullptr;
    for (int16_t i = 0; i < g.slot_count; ++i) {
        command_link* link = slots[i];
        if (link && link->entry == entry && link->item == item && link->control == control) {
            slots[i] = nullptr;
            return link;
        }
    }
    return nullptr;
}

void apply_link_state(const command_link* link, bool on) {
    if (!link) return;
    // A link to a free registry entry waits for the entry's next menu; the old one may be gone.
    const bool menu_link = link->entry && link->entry->menu_id != -1 && link->entry->menu;
    // With enable_kind 1 a state of on disables, with 2 a state of off does; with 0 neither does.
    const bool disable = (on && link->enable_kind == 1) || (!on && link->enable_kind == 2);
    if (disable) {
        // A link with a free entry must not fall through to the control branch, hence the second
        // test of entry.
        if (menu_link)
            disable_menu_item(link->entry->menu, link->item);
        else if (!link->entry && link->control)
            link->control->SetEnabled(false, false);
    }
    if (menu_link && link->check_kind == 1) check_menu_item(link->entry->menu, link->item, on ? 1 : 0);
}

int16_t command_group_slot_count(int16_t group) {
    return valid_group(group) ? g_groups[group].slot_count : 0;
}

command_link* command_group_link(int16_t group, int16_t slot) {
    if (!valid_group(group) || slot < 0 || slot >= g_groups[group].slot_count) return nullptr;
    // slots_of can't be null here, since a slot below slot_count means the array was allocated.
    return slots_of(g_groups[group])[slot];
}

void clear_command_groups() {
    // One link may stand in several groups: each is freed once.
    std::set<command_link*> links;
    for (command_group& g : g_groups) {
        command_link** slots = slots_of(g);
        for (int16_t i = 0; slots && i < g.slot_count; ++i)
            if (slots[i]) links.insert(slots[i]);
        free_handle(g.links);
        g = command_group{};
    }
    for (command_link* link : links)
        free_ptr(reinterpret_cast<Ptr>(link));
}
