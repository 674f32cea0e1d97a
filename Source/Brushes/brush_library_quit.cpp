// Least forms until the brush library is kept on disk: nothing to save.
#include "Brushes/brush_library_quit.h"

#include "Brushes/brush_keys.h"
#include "Brushes/brush_library_commands.h"

void restore_pending_brush_category() {}
void save_changed_variant_files() {}
// The pre-built brush file: its table written and the file trimmed; the current category remembered.
void save_brush_library_file() {
    close_prebuilt_brush_file();
    remember_brush_category();
}
