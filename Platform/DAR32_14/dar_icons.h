#pragma once
// Small colour icons kept as 'PXIC' resources (width and height as big-endian u16, then the pixels row by
// row as big-endian 0xAARRGGBB; alpha 0 is transparent, anything else opaque) and drawn into a port.
#include <cstdint>
#include <vector>

#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_types.h"

constexpr uint32_t kIconResourceType = 0x50584943; // 'PXIC'
constexpr int kIconMaxSide = 64;

struct icon_pixels {
    int16_t width = 0, height = 0;
    std::vector<uint32_t> argb; // width * height, row by row
};

// Reads an icon from its stored bytes; false (out untouched) when the sizes are out of range or the data
// is shorter or longer than they say.
bool decode_icon(const uint8_t* data, int32_t size, icon_pixels& out);
// Loads icon id from the open resource files; false when there is none or it is damaged.
bool load_icon(int16_t id, icon_pixels& out);
// Draws icon id with its top-left corner at (left, top) of port (the current port when null); transparent
// pixels leave the port as it was. False when the icon could not be loaded.
bool DrawIcon(int16_t id, int16_t left, int16_t top, GrafPtr port);
// Draws icon id centred in rect (offsets rounded towards zero).
bool draw_icon_centred(int16_t id, const Rect& rect, GrafPtr port);
