// Least forms: the brushes start with the built-in variant.
#include "Brushes/brush_library_startup.h"

bool open_current_brush_file() {
    return true;
}
void build_brush_category_menu() {}
void restore_brush_palette_state() {}
