#include "Commands/menu_item_links.h"

// The table of the groups each command joins is not written yet: no command joins a group and none has
// a main group.
void link_menu_item_to_command(int16_t, registered_menu*, int16_t, palette_obj*, ConstStringPtr,
                               int16_t* main_group) {
    if (main_group) *main_group = -1;
}
