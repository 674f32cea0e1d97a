#include "Brushes/brush_library_quit.h"

#include "Brushes/brush_keys.h"
#include "Brushes/brush_library_commands.h"
#include "Brushes/current_variant.h"
#include "Brushes/tool_variants.h"

void restore_pending_brush_category() {
    restore_brush_category_selector();
}
// The loaded variant's changes are kept as its user copy, as choosing another variant keeps them.
void save_changed_variant_files() {
    (void)save_variant_user_copy();
}
// The pre-built brush file: its table written and the file trimmed; the current category remembered.
void save_brush_library_file() {
    close_prebuilt_brush_file();
    remember_brush_category();
}
