#pragma once
// A circular blur kernel with a smooth fall-off, 1 - 3 d^2 + 2 d^3 at the distance d in radii, its weights
// 16.16 integers summing to 65536 within a few units; and the reads that gather one pixel's neighbourhood
// of a picture (or of a mask channel) under it and reduce it to one weighted value.
//
// Pixels: 32-bit top byte, red, green, blue from the most significant byte down; under the layer
// convention the top byte is inverted coverage. Mask values land in the lowest byte of their cell.
#include <cstdint>

#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_types.h"

struct channel_entry;

struct blur_kernel {
    Rect extent; // cells relative to the centre (0, 0): rows top .. bottom - 1, columns left .. right - 1
    int32_t* weights; // (bottom - top) x (right - left) 16.16 weights row by row; null until built
    Fixed radius;     // 16.16 pixels
};

// Stores the radius and the extent floor(0.5 - radius) .. 1 - floor(0.5 - radius) on both axes (one cell up
// to half a pixel, 3 x 3 up to 1.5 pixels, ...); no weights yet. A negative radius gives an empty extent.
void blur_kernel_init(blur_kernel* kernel, Fixed radius);
// Makes the weight table (a single 65536 for a one-cell kernel). False, weights null, when it cannot be
// had.
[[nodiscard]] bool build_kernel_weights(blur_kernel* kernel);
void blur_kernel_free(blur_kernel* kernel);

// Reads count cells of one row from a column: the picture's pixels, or with a channel its mask's values.
// Beyond the picture the row and columns wrap to the opposite side (once) when its wrap-around flag is set,
// else take the nearest edge: a clamped column repeats the edge cell with its top byte 0xFF, a fully
// transparent copy under the layer convention.
void read_kernel_row(picture* picture, const channel_entry* channel, int16_t row, int16_t column,
                     int16_t count, uint32_t* buffer);
// The cells under the kernel centred on (row, column), row by row into buffer (extent height x width).
void gather_kernel_pixels(const blur_kernel* kernel, picture* picture, const channel_entry* channel,
                          int16_t row, int16_t column, uint32_t* buffer);

// The weighted reduction of a gathered buffer; the first mode set wins.
// - coverage_mode: colour weighted by coverage (the top byte with coverage_in_top, else 255 minus it), the
//   result's coverage the weighted mean coverage in the same convention; nothing covered gives colour 0
//   with no coverage.
// - low_byte_mode: the weighted mean of the lowest byte.
// - top_byte_mode: the weighted mean of the top byte, in the top byte.
// - otherwise: the weighted mean of red, green and blue, top byte 0.
uint32_t apply_kernel_weights(const blur_kernel* kernel, const uint32_t* buffer, bool coverage_mode,
                              bool coverage_in_top, bool low_byte_mode, bool top_byte_mode);
