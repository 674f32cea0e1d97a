#pragma once
// Edit commands on the selection and the whole canvas that the command tables call but that the edit
// code does not run yet: each leaves the document, its undo list and the script as they were (a dialog
// that cannot run ends as Cancel).
#include <cstdint>

void rotate_selection_command();
