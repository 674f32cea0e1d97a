#include "Controls/standard_cursors.h"

#include "Controls/cursor_manager.h"

namespace {
constexpr int16_t kNormalCursor = -1;
constexpr int16_t kWatchCursor = 4;
} // namespace

void restore_cursor() {
    set_cursor_by_id(kNormalCursor, 0, nullptr);
}
void show_watch_cursor() {
    set_cursor_by_id(kWatchCursor, 0, nullptr);
}
