#pragma once
// Start-up of the brush files: the current brush file, the category menu and the brush palette.
#include <cstdint>

[[nodiscard]] bool open_current_brush_file();
void build_brush_category_menu();
void restore_brush_palette_state();
