#pragma once
// The cursor manager: sets the mouse cursor by id.
#include <cstdint>

// Cursor ids that more than one subsystem asks for.
enum CursorId : int16_t {
    cursor_arrow = -1, // the standard arrow
    cursor_watch = 4,  // busy: shown while a long operation runs
};

void set_cursor_by_id(int16_t id, int16_t flag, void* data);
int16_t current_cursor_id();

// The 96-byte cursor table, made on first use; its first 68 bytes hold the arrow cursor (32 bytes of
// image, 32 bytes of mask, the hot spot as two 16-bit values). Null when it cannot be made.
uint8_t* get_cursor_table();
