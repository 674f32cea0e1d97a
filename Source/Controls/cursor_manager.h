#pragma once
// The cursor manager: every part of the program sets the mouse cursor by a cursor id, the id of a plain
// or colour cursor resource. Cursors are loaded on first use and kept until the program ends; the manager
// itself is made on first use and never deleted. While frozen, cursor changes are ignored, so that a long
// operation keeps the watch while the code it calls asks for other cursors.
#include <cstdint>
#include <map>

#include "Platform/DAR32_14/dar_start.h"
#include "Platform/DAR32_14/dar_types.h"

// Cursor ids that more than one subsystem asks for.
enum CursorId : int16_t {
    cursor_arrow = -1, // the normal cursor (the default record)
    cursor_watch = 4,  // busy: shown while a long operation runs
    // The shape point tools over a document: add, remove and convert point, and the scissors, closed while
    // the button is held.
    cursor_add_point = 141,
    cursor_shape_tracking = 143, // while a shape tool follows the mouse
    cursor_remove_point = 142,
    cursor_scissors = 145,
    cursor_scissors_closed = 146,
    cursor_convert_point = 147,
};

struct cursor_manager {
    // Shown for id -1 and for ids without a cursor resource; start-up copies the layer's arrow into it.
    layer_cursor default_cursor{};
    uint8_t frozen = 0;
    // Ids already asked for as plain cursors; an id without a resource maps to default_cursor.
    std::map<int32_t, layer_cursor*> cursor_records;
    // Ids found as colour cursors (only found ones are kept).
    std::map<int32_t, Handle> color_cursors;
};

cursor_manager* get_cursor_manager();
// The record of a plain cursor id; the default cursor for -1 and for ids without a usable resource.
layer_cursor* get_cursor_record(int32_t id);
// The colour cursor of an id, or null when there is none.
Handle get_color_cursor(int32_t id);
// Does nothing while frozen. With prefer_colour and a colour cursor for the id, that one is shown;
// otherwise the plain cursor of the id.
void set_cursor_by_id(int32_t id, bool prefer_colour);
// A plain flag: freezes do not nest, the first unfreeze ends it.
void set_cursor_frozen(bool frozen);
