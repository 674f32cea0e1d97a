#pragma once
// List definitions of the window layer: a list's cells are drawn by a procedure of the program. An 'LDEF'
// resource names the procedure by a reference the layer handed out when the procedure was registered:
// its data is the 16-bit value 0x4EF9 and the 32-bit reference, in memory order. The layer calls only
// registered procedures; the bytes of a resource are never run.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

constexpr uint16_t list_definition_tag = 0x4EF9;
constexpr int32_t list_definition_size = 6;

// Messages to a list definition.
constexpr int16_t list_initialise = 0;
constexpr int16_t list_draw = 1;
constexpr int16_t list_highlight = 2;
constexpr int16_t list_close = 3;

// (message, selected, cell rectangle, cell (v = row, h = column), data offset, data length, list)
using list_definition_proc = void (*)(int16_t message, bool selected, const Rect* cell_rect, Point cell,
                                      int16_t data_offset, int16_t data_length, void* list);

// The reference of the procedure (the same for the same procedure; never 0); 0 for null.
uint32_t register_list_definition(list_definition_proc procedure);
// The procedure an 'LDEF' names: null when the handle is shorter than 6 bytes, lacks the tag, or names
// no registered procedure.
list_definition_proc list_definition_of(Handle ldef);
