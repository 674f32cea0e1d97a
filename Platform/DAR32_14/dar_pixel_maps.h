#pragma once
// Pixel-map records of the window layer, their colour tables, and graphics devices, one of which is
// current. The program fills the records in; the layer keeps them.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct color_spec {
    int16_t value;
    uint16_t red, green, blue;
};

struct color_table {
    int32_t seed;
    uint16_t flags;
    int16_t size; // entries less one
    color_spec table[256];
};

constexpr uint16_t kPixelMapFlag = 0x8000; // in row_bytes: the record is a pixel map
constexpr int16_t kIndexedPixels = 0;
constexpr int16_t kDirectPixels = 16;

struct pixel_map {
    Ptr base_address; // the pixel block, owned by whoever set it
    uint16_t row_bytes;
    Rect bounds;
    int16_t pixel_type;
    int16_t pixel_size;
    int16_t component_count;
    int16_t component_size;
    color_table* colors; // null for direct pixels
};

// A zeroed record; null when memory is short.
pixel_map* new_pixel_map();
// Frees the record and its colour table (not the pixels); null is ignored.
void dispose_pixel_map(pixel_map* map);
// A zeroed colour table with a seed no other table has had; null when memory is short.
color_table* new_color_table();
void dispose_color_table(color_table* table);

struct graphics_device {
    int16_t type; // 2: direct
    uint16_t flags;
    Rect bounds;
    pixel_map* map;
};

// A device with an empty pixel map; null when memory is short (nothing is left behind).
graphics_device* new_graphics_device();
// Frees the device and its pixel map; the current device is never freed.
void dispose_graphics_device(graphics_device* device);
// Finishes a device the program filled in: its map takes the device's bounds.
void init_graphics_device(graphics_device* device);
graphics_device* get_current_device(); // null until one is set
void set_current_device(graphics_device* device);
