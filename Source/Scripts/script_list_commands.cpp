#include "Scripts/script_list_commands.h"

void new_script_command() {}
void open_script_command() {}
void cut_script_items() {}
void copy_script_items() {}
void paste_script_items() {}
void clear_script_items() {}
void select_all_script_items() {}
void deselect_script_items() {}
void invalidate_layer_area(picture*, picture*) {}
