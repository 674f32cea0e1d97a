#include "Controls/standard_cursors.h"

#include "Controls/cursor_manager.h"

void restore_cursor() {
    set_cursor_by_id(cursor_arrow, 0, nullptr);
}
void show_watch_cursor() {
    set_cursor_by_id(cursor_watch, 0, nullptr);
}
