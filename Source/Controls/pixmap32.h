#pragma once
// Offscreen pixel maps: 32-bit colour maps and 8-bit grey maps are the window layer's pixel-map records,
// filled in here; and the offscreen graphics device.
#include <cstdint>

#include "Platform/DAR32_14/dar_pixel_maps.h"

// A 32-bit map: the layer's record (direct pixels, 32 bits, 3 components of 8 bits, no colour table,
// bounds (0, 0, rows, columns), row bytes columns x 4 with the pixel-map flag, the pixels at its base
// address, row after row); its size and pixels are read from the record (pixmap32_rows, pixmap32_columns,
// pixmap32_pixels).
struct pixmap32 : pixel_map {};

// Row bytes are kept below 0x8000, so a map is at most this many pixels wide.
constexpr int16_t kMaxPixmap32Columns = 8191;

// A map with its own block of rows x columns pixels (zeroed); null when the size is empty or too wide, or
// memory is short (nothing is left behind).
pixmap32* new_pixmap32(int16_t rows, int16_t columns);
// A map with empty bounds, row bytes 0x8000 and no pixels; null when memory is short.
pixmap32* new_pixmap32_header();
// A map by value over caller-owned pixels (null: none), for a map that lives in a scope; never freed.
pixmap32 pixmap32_view(int16_t rows, int16_t columns, uint32_t* pixels);
// Sets bounds and row bytes and points the map at caller-owned pixels (null: none).
void set_pixmap32_data(pixmap32* map, int16_t rows, int16_t columns, uint32_t* pixels);
// Sets bounds and row bytes only.
void set_pixmap32_size(pixmap32* map, int16_t rows, int16_t columns);
// Frees the pixel block (a pointer block), clears the base address and frees the map.
void free_offscreen_pixmap(pixmap32* map);

// A 32-bit map's size and pixels as its record holds them (0 and null for none).
inline int16_t pixmap32_rows(const pixel_map* map) {
    return map ? int16_t(map->bounds.bottom - map->bounds.top) : 0;
}
inline int16_t pixmap32_columns(const pixel_map* map) {
    return map ? int16_t(map->bounds.right - map->bounds.left) : 0;
}
inline uint32_t* pixmap32_pixels(const pixel_map* map) {
    return map ? reinterpret_cast<uint32_t*>(map->base_address) : nullptr;
}

// 8-bit grey maps: the layer's pixel-map record with a 256-entry grey colour table (entry i is i, its red,
// green and blue i times 257) under a fresh seed. Without data; null when memory is short.
pixel_map* new_grey_pixmap();
// With its own zeroed block of rows x (columns rounded up to even) bytes; null for an empty size, one too
// wide, or memory short.
pixel_map* new_grey_pixmap_data(int16_t rows, int16_t columns);
// Sets bounds, row bytes (the width as given) and the data, which stays the caller's.
void set_pixmap8_data(pixel_map* map, int16_t rows, int16_t columns, Ptr data);
// Frees the data block, then the map and its table.
void free_offscreen_pixmap(pixel_map* map);

// The offscreen graphics device for drawing that does not depend on a screen, made current; null when
// memory is short. end_offscreen_port frees it and makes the device current before it current again.
graphics_device* begin_offscreen_port();
void end_offscreen_port(graphics_device* device);
