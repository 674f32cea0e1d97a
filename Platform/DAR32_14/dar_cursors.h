#pragma once
// Mouse cursors of the window layer: plain cursors ('CURS', the 68-byte layer_cursor of dar_start.h stored
// as it is in memory) and colour cursors ('crsr': width and height as big-endian u16, both 16, the hot spot
// v and h as big-endian i16, then 256 pixels row by row as big-endian 0xAARRGGBB, alpha 0 transparent).
// The cursor set is shown by the presenter (display.h).
#include <cstdint>

#include "Platform/DAR32_14/dar_start.h"
#include "Platform/DAR32_14/dar_types.h"

constexpr uint32_t kCursorResourceType = 0x43555253;      // 'CURS'
constexpr uint32_t kColorCursorResourceType = 0x63727372; // 'crsr'
constexpr int32_t kCursorResourceSize = 68;
constexpr int32_t kColorCursorResourceSize = 8 + 256 * 4;

// A colour cursor as the layer keeps it in memory.
struct layer_color_cursor {
    int16_t hot_v, hot_h;
    uint32_t argb[256]; // row by row, 0xAARRGGBB
};

// Plain cursor id of the open resource files, as a handle of one layer_cursor that is the caller's (it
// outlives the file). Null when there is none or it is shorter than a cursor.
Handle get_cursor(int16_t id);
// Colour cursor id, as a handle of one layer_color_cursor that is the caller's; null when there is none or
// it is damaged (short, or not 16 by 16).
Handle get_color_cursor_resource(int16_t id);
void dispose_color_cursor(Handle cursor);
// Shows the cursor over the frame. A pixel of the plain cursor is black where image and mask are set,
// white where only the mask is, transparent where neither is; image without mask (the screen inverted) is
// shown black. A null cursor is ignored.
void set_cursor(const layer_cursor* cursor);
void set_color_cursor(Handle cursor);

// Test support: how many times get_cursor and get_color_cursor_resource looked in the resource files.
int32_t cursor_resource_fetches_for_testing();
