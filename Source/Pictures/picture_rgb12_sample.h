#pragma once
// Bilinear colour samples of a picture's image plane in 12-bit channels (8-bit times 16).
#include <cstdint>

struct picture;

// Samples at (x, y) in 16.16 picture coordinates (half a pixel subtracted, limited to the picture):
// red, green and blue each 0..4080. A picture without an image plane gives black.
void sample_picture_rgb12(picture* pic, int32_t x, int32_t y, int16_t out[3]);
