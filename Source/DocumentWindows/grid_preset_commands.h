#pragma once
// The grid palette's preset commands: a named preset of the vanishing point grid applied, saved under a
// name the user types (dialog 539; alert 538 before replacing one), or deleted, each kept in the support
// resource file; and the palette's controls brought up to date with the grid's settings.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

// Dialog 539: the name field (item 3) starts with the default and is selected; OK (item 1) is dimmed while
// it is empty. True with the name, cut to 31 characters, for OK; false for Cancel or without the dialog.
bool ask_preset_name(StringPtr name);

// Applies the preset of that name from the support file (a missing one changes nothing), refreshes the
// palette's controls and, with the grid shown, redraws the current document's picture.
void apply_preset_command(ConstStringPtr name);
// Asks a name and saves the grid's settings under it; on success the pop-up is filled again.
void save_preset_command();
// Deletes the preset chosen in the pop-up (element 401); on success the pop-up is filled again.
void delete_preset_command();
// The pop-up's menu: the names of the support file's presets in file order, the first chosen.
void fill_preset_popup();
// Elements 365 and 364 show whether each plane is shown, 398 the cell size (16.16); the two colour
// buttons (399, 400) are redrawn.
void sync_grid_preset_controls();
