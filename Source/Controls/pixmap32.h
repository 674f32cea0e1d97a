#pragma once
// 32-bit pixel maps: a header over a block of pixels, row after row.
#include <cstdint>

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
