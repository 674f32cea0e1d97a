#pragma once
// State procedures of GUID commands: each gives a menu item of its command its enabled state, its check
// mark or its text from the command conditions and the flags of the subsystems that own them.
#include "CommandRegistry/menu_item_record.h"

// The procedure of a command whose state is its rule (command_rules.h), found by the GUID the record
// refers to; a GUID without a rule gets only the default frame.
void condition_rule_state(menu_item_record* record);
// Tracker List, Thumb and Stroke Mode: marked while the tracker list shows its brushes that way.
void tracker_mode_state(menu_item_record* record);
// Function Keys: disabled while the brush lab's canvas is the current document.
void function_keys_state(menu_item_record* record);
// Float and Make Selection Color Set: their rule, and disabled besides while the current layer is wet.
void float_selection_state(menu_item_record* record);
// Clear: its rule, and enabled besides while the text tool edits selected characters of the current text
// layer (the text layer bars it otherwise).
void clear_state(menu_item_record* record);
// Select Parent Group: enabled while the current layer lies in a group.
void select_parent_group_state(menu_item_record* record);
// Iterative Save: disabled while a frame stack is current, else as Save File.
void iterative_save_state(menu_item_record* record);
// The item that opens the documents submenu: disabled while tool kind 10 is in hand; no shortcut shown.
void document_submenu_state(menu_item_record* record);
// Delete Variant: its rule, also while modal, and disabled besides while the current variant has no
// variant file of its own. The file system is asked here alone: the named road's refresh, which runs
// after every command, cannot afford it, and leaves the item enabled.
void delete_variant_state(menu_item_record* record);
// Last Effect and 2nd Last Effect: the remembered effect's own procedure runs on this item, which then
// takes the effect's display text and shows its own shortcut again.
void last_effect_state(menu_item_record* record);
void second_last_effect_state(menu_item_record* record);
