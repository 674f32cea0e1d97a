#pragma once
// Sampling a picture's planes between pixels at 16.16 positions: the half-pixel centring, wrap and
// clamp in 16.16, the 2 x 2 neighbourhood through tiles, the bilinear blends, the sample that leaves
// the colour of empty pixels out, and the five-point average used by wide brushes.
#include <cstdint>

#include "Pictures/picture.h"

// The 2 x 2 values around (x, y): upper pair (px, py), (px + 1, py), lower pair one row down, and the
// 15-bit fractions. area is 16.16 left, top, right, bottom with its shift, or null for the picture.
// A missing plane or a tile that cannot be loaded gives zeros.
void fetch_plane_neighbourhood(picture* pic, int16_t kind, int32_t x, int32_t y, uint32_t* upper,
                               uint32_t* lower, int32_t* fx, int32_t* fy, const int32_t* area,
                               int32_t area_shift);
// The four positions of that neighbourhood ([upper-left, upper-right, lower-left, lower-right]) and
// the fractions, after centring, wrapping or clamping; true when they are not a plain 2 x 2 block.
bool neighbourhood_coords(picture* pic, int32_t x, int32_t y, const int32_t* area, int32_t area_shift,
                          int32_t* cx, int32_t* cy, int32_t* fx, int32_t* fy);
uint32_t blend_pixels_bilinear(const uint32_t* upper, const uint32_t* lower, int32_t fx, int32_t fy);
uint32_t sample_picture_bilinear(picture* pic, int32_t x, int32_t y);
uint32_t sample_picture_typed(picture* pic, int32_t x, int32_t y);
uint32_t sample_picture_covered(picture* pic, int32_t x, int32_t y);
// Red, green, blue x 16 (truncated) / red, green, blue, top byte x 16 (rounded); outputs untouched
// when a tile cannot be loaded.
void sample_picture_rgb_fine(picture* pic, int32_t x, int32_t y, uint16_t* out);
void sample_picture_argb_fine(picture* pic, int32_t x, int32_t y, uint16_t* out);
// The covered sample in the fine precision for a tile-aligned picture that picks up colour; the
// argb fine sample otherwise.
void sample_picture_covered_fine(picture* pic, int32_t x, int32_t y, uint16_t* out);
// The 4 x 4 values around a position and its 16-bit fractions; zeros for a missing plane or a tile
// that cannot be loaded.
void fetch_plane_block4x4(picture* pic, int16_t kind, int32_t x, int32_t y, uint32_t block[4][4], int32_t* fx,
                          int32_t* fy, const int32_t* area, int32_t area_shift);
// Cubic samples by the plane's data type (pixels, integers, floats, packed colour).
uint32_t sample_picture_argb(picture* pic, int32_t x, int32_t y);
uint32_t sample_extra_plane(picture* pic, int32_t x, int32_t y);
uint32_t sample_aux_plane(picture* pic, int32_t x, int32_t y);
uint32_t sample_wet_plane(picture* pic, int32_t x, int32_t y);
uint32_t get_picture_pixel_averaged(picture* pic, int16_t x, int16_t y, int32_t radius);
uint16_t get_extra_value_averaged(picture* pic, int16_t x, int16_t y, int32_t radius);
