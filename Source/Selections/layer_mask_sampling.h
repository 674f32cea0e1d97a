#pragma once
// The layer mask of a picture read at a point, as the brush engine asks for it.
#include <cstdint>

struct picture;

// The value of the picture's own layer mask at (x, y), wrapped or clamped by the picture's rules, in the
// top byte; 0 without a picture or a layer mask.
uint32_t get_layer_mask_pixel_wrapped(picture* pic, int16_t x, int16_t y);
