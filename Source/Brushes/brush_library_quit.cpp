// Least forms until the brush library is kept on disk: nothing to save.
#include "Brushes/brush_library_quit.h"

void restore_pending_brush_category() {}
void save_changed_variant_files() {}
void save_brush_library_file() {}
