#pragma once
// Start-up of the dialog services: the interface font sizes and the table of dialogs.
#include <cstdint>

void load_ui_font_sizes();
void register_dialog_table();
