#pragma once
// The brushes at quit: the pending category choice, changed variants and the brush file.
#include <cstdint>

// Puts the brush category selector back to its saved category when a temporary choice is pending.
void restore_pending_brush_category();
// Saves the current variant's files when they changed.
void save_changed_variant_files();
// Saves the brush file of the current brush library.
void save_brush_library_file();
