#pragma once
// Applying a command group's state to the items and controls linked to it: disabling, checking and
// titling each by the kind of its link.
#include <cstdint>

#include "CommandRegistry/command_groups.h"

struct command_link;

// State 1 or 0 disables, checks or re-titles every link of the group (groups 0 to 172), and disables the
// menu items of a group that has nothing to show (group_disables_items); state 2 leaves everything of
// the group as it was. Nothing here enables an item.
void set_command_enabled(int16_t command_group, int16_t status);
// The last state 0 or 1 a group was given; 1 for a group never given one.
int16_t command_enabled_status(int16_t command_group);
// Re-titles one linked item or control from the group's text producer; texts are cut to 63 characters.
void refresh_item_text(int16_t group, const command_link* link);
// The text the group's producer writes, length-prefixed into a 64-byte buffer; empty for a group
// without a producer or when the producer writes nothing.
void command_group_text(int16_t group, unsigned char* out);
// Whether the group's menu items are disabled whenever it is given a state: those of the two tracing
// paper groups (11, 84) are while no clone source is usable, as tracing paper has nothing to show then.
bool group_disables_items(int16_t group);
