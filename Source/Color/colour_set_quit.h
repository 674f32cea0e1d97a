#pragma once
// The colour set at quit and before it is replaced: a modified set is saved into its working copy.
#include <cstdint>

// Writes a modified colour set into the working copy; true when it was not modified or was written.
// False refuses the quit.
bool save_color_set_if_modified();
