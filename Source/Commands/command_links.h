#pragma once
// Command groups as lists of links: each link ties one item of a registered menu, or one palette
// control, to a group with a link kind. A link names its registry entry, not a menu, so a menu
// registered again into the same entry is reached through its old links; a link whose entry is free
// acts on nothing.
#include <cstdint>

#include "CommandRegistry/command_groups.h"

struct registered_menu;
class palette_obj;

struct command_link {
    registered_menu* entry; // null for a control link
    int16_t item;           // 0 for a control link
    int16_t check_kind;     // 1: the group's state sets the item's check mark
    int16_t enable_kind;    // 1: disabled while the state is 1; 2: disabled while it is 0
    int16_t zero;
    palette_obj* control; // null for a menu link
};

// A new link, or null when memory is short. Links are never freed.
command_link* new_command_link(registered_menu* entry, int16_t item, int16_t check_kind, int16_t enable_kind,
                               palette_obj* control);
// Adds the link to the group's list (groups 0 to 172); the list grows by doubling. A link that cannot be
// added is dropped.
void add_command_link(int16_t group, command_link* link);
// Empties the first slot whose link has that entry, item and control; answers that link (not freed: it
// may stand in other groups), or null.
command_link* remove_command_link(int16_t group, registered_menu* entry, int16_t item, palette_obj* control);
// Disables, checks or unchecks one linked item or control by the group's state; never enables.
void apply_link_state(const command_link* link, bool on);

// The group's slots in index order (empty slots are null), and their number.
int16_t command_group_slot_count(int16_t group);
command_link* command_group_link(int16_t group, int16_t slot);
// Empties every group and frees its links (tests; the program never frees its groups).
void clear_command_groups();
