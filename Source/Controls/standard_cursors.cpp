/*
 * Sets the watch or the arrow; no earlier cursor is remembered.
 */
#include "Controls/standard_cursors.h"

#include "Controls/cursor_manager.h"

void show_watch_cursor() {
    set_cursor_by_id(cursor_watch, false);
}
void restore_cursor() {
    set_cursor_by_id(cursor_arrow, false);
}
