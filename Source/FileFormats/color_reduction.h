#pragma once
// Turning 32-bit pictures into indexed colour: palettes chosen from the colour histogram by splitting
// boxes of histogram cells along the channel that is widest in a perceptual colour space, the inverse
// table that gives every quantised colour its nearest palette entry, and rows mapped to indexes, directly
// or with error diffusion.
//
// Every user goes the same way: alloc_color_histogram (color_histogram.h), histogram_add_pixels for each
// row, a colour table of n entries (new_palette_table), build_reduced_palette, free_color_histogram,
// build_inverse_table, then map_row_direct or dither_begin / dither_row / dither_end.
#include <cstdint>

#include "Platform/DAR32_14/dar_pixel_maps.h"
#include "Platform/DAR32_14/dar_types.h"

// Palettes are the window layer's colour tables (seed, flags, size = entries - 1, the entries' value,
// red, green, blue), kept in a movable block that holds only its entries.
constexpr int32_t kColorTableHeaderBytes = 8;

inline color_table* table_of(Handle h) {
    return h ? reinterpret_cast<color_table*>(*h) : nullptr;
}

// A fresh seed for a new colour table.
int32_t get_color_table_seed();
// A block of n entries (1 to 256) with a fresh seed, flags 0, size n - 1, values 0..n-1 and black entries;
// null when memory is short.
Handle new_palette_table(int32_t n);

// The inverse table's block: the seed of its colour table, its resolution, then 2^(3r) entry indexes in
// the histogram's cell order, then the count of entries that share a cell with an earlier one, two zero
// bytes and one link byte a palette entry.
constexpr int32_t kInverseHeaderBytes = 6;
inline int32_t inverse_table_bytes(int16_t resolution) {
    return (int32_t(1) << (3 * resolution)) + 268;
}
inline const uint8_t* inverse_cells(Handle inverse) {
    return reinterpret_cast<const uint8_t*>(*inverse) + kInverseHeaderBytes;
}

// Chooses n colours from the histogram and writes them into entries first to first + n - 1 as 8-bit
// values times 256 (from index 128 on the entries are filled from the top down). False when the box
// pool cannot be had. The histogram stays.
[[nodiscard]] bool build_reduced_palette(Handle table, int16_t first, int16_t n, int16_t bits);
// Resizes the block (made when null) and fills it for resolution 3 to 6; false when memory is short.
[[nodiscard]] bool build_inverse_table(Handle table, Handle* inverse, int16_t resolution);

// Maps 0x00RRGGBB pixels through a resolution 5 inverse table.
void map_row_direct(const uint32_t* pixels, uint8_t* indexes, int32_t count, Handle inverse);

// Error diffusion: the state for rows of at most width pixels, passed top to bottom. False when the
// inverse table is missing or too small or memory is short (nothing is then kept).
[[nodiscard]] bool dither_begin(int32_t width, Handle table, Handle inverse);
void dither_row(const uint32_t* pixels, uint8_t* indexes, int32_t count);
void dither_end();

// The perceptual coordinates (U, V, L as 16.16 values) of a colour whose channels are 16.16 fractions
// of 255, and the 16.16 distance of two such points.
void perceptual_coords(int32_t red, int32_t green, int32_t blue, int32_t out[3]);
int32_t perceptual_distance(const int32_t a[3], const int32_t b[3]);
