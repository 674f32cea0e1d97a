// Least forms: the dialogs take their default sizes and need no table yet.
#include "Controls/dialog_startup.h"

void load_ui_font_sizes() {}
void register_dialog_table() {}
