#pragma once
// GUID command handlers that other parts of the program call directly, outside the table.
#include "CommandRegistry/menu_item_record.h"

// Documents, windows and palettes.
void quit_command(menu_item_record* record);
