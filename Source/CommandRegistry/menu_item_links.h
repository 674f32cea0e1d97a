#pragma once
// Which command groups a menu item or palette control joins for the command name it carries.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct registered_menu;
class palette_obj;

constexpr int16_t kUnlinkCommand = 0;
constexpr int16_t kLinkCommand = 1;
constexpr int16_t kReportMainGroup = 2;

// mode 1 links the item (entry and item) or the control into the groups of the name's command, 0 undoes
// that, 2 only reports the command's main group in main_group (-1 for none; main_group may be null).
void link_menu_item_to_command(int16_t mode, registered_menu* entry, int16_t item, palette_obj* control,
                               ConstStringPtr name, int16_t* main_group);
