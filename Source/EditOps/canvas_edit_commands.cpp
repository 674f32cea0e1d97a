/*
 * Defines a selection command with an empty body, so callers get an immediate return.
 */
#include "EditOps/canvas_edit_commands.h"

void rotate_selection_command() {}
