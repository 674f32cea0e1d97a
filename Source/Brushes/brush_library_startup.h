#pragma once
// Start-up of the brush files: the current brush file, the category menu and the brush palette.
#include <cstdint>

#include "Brushes/brush_category_menu.h"

[[nodiscard]] bool open_current_brush_file();
void restore_brush_palette_state();
