#pragma once
// Blocks of 32-bit pixels with their Rect (pixel_handle): made after the tile manager was asked for the
// memory, and resampled to another size.
#include <cstdint>

#include "Controls/alpha_blit.h"

// A block of height x width pixels whose Rect is (0, 0, height, width); the pixels are not set. Null when
// memory is short or the size is empty.
pixel_handle new_pixel_handle(int16_t height, int16_t width);
// A new block with the pixels resampled (nearest) to height x width; the same handle when the size is
// unchanged. Null when memory is short or the block does not hold every pixel of its Rect.
pixel_handle scale_pixel_handle(pixel_handle handle, int16_t height, int16_t width);
