#pragma once
// 32-bit pixel maps: a header over a block of pixels, row after row.
#include <cstdint>

#include "Platform/DAR32_14/dar_pixel_maps.h"

struct pixmap32 {
    int16_t rows;
    int16_t columns;
    uint32_t* pixels; // rows x columns, or null
};

// Row bytes are kept below 0x8000, so a map is at most this many pixels wide.
constexpr int16_t kMaxPixmap32Columns = 8191;

// A map with its own block of rows x columns pixels (zeroed); null when the size is empty or too wide, or
// memory is short (nothing is left behind).
pixmap32* new_pixmap32(int16_t rows, int16_t columns);
// A header without pixels; null when memory is short.
pixmap32* new_pixmap32_header();
// Points the header at caller-owned pixels.
void set_pixmap32_data(pixmap32* map, int16_t rows, int16_t columns, uint32_t* pixels);
void set_pixmap32_size(pixmap32* map, int16_t rows, int16_t columns);
// Frees the pixel block (a pointer block) and the header.
void free_offscreen_pixmap(pixmap32* map);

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
