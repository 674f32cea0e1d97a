#include "EditOps/canvas_edit_commands.h"

void rotate_selection_command() {}
void rotate_canvas_dialog() {}
void rotate_canvas(double) {}
