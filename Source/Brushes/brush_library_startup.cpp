// Least forms: the brushes start with the built-in variant.
#include "Brushes/brush_library_startup.h"

#include "Brushes/brush_keys.h"

// The pre-built brush file only spares building brushes again: without it (no user brushes folder, a
// disk that refuses the file) the program still starts and builds every brush afresh.
bool open_current_brush_file() {
    open_prebuilt_brush_file();
    return true;
}
void build_brush_category_menu() {}
void restore_brush_palette_state() {}
