#include "Controls/cursor_manager.h"

#include "Platform/DAR32_14/dar_memory.h"

namespace {
int16_t g_cursor_id = cursor_arrow;
uint8_t* g_cursor_table = nullptr;
} // namespace

void set_cursor_by_id(int16_t id, int16_t flag, void* data) {
    (void)flag;
    (void)data;
    g_cursor_id = id;
}

int16_t current_cursor_id() { return g_cursor_id; }

uint8_t* get_cursor_table() {
    if (!g_cursor_table) g_cursor_table = reinterpret_cast<uint8_t*>(alloc_ptr_clear(96));
    return g_cursor_table;
}
