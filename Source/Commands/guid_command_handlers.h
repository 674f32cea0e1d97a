#pragma once
// The handlers of the GUID command table, by the subject of their commands. Each takes the menu item
// record of its caller and does at most a guard test before calling the operation of the subsystem that
// owns the work.
#include "Commands/menu_item_record.h"

// Tools and brushes.
void cloner_hard_edge_command(menu_item_record* record);
void cloner_soft_edge_command(menu_item_record* record);

// Documents, windows and palettes.
void quit_command(menu_item_record* record);
