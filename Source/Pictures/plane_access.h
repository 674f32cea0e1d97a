#pragma once
// Single values of a picture's planes at integer positions, with the picture's wrap rules (tiling,
// rows shifted by brick_shift, columns shifted by it) or clamping; and the wrap of a 16.16 point.
#include <cstdint>

#include "Pictures/picture.h"

// Plane numbers; any other value names no plane.
enum PlaneKind : int16_t {
    plane_image = 0,
    plane_wet = 1,
    plane_aux = 3,
    plane_extra = 4,
};

// The slot of a plane kind, or null for a kind that names no plane.
picture_database* plane_slot(picture* pic, int16_t kind);
// The database of a plane, or null when the picture or the plane is missing.
IPictureDatabase* plane_database(picture* pic, int16_t kind);

// Wraps or clamps an integer position into the picture (always inside it afterwards).
void wrap_position(const picture* pic, int32_t& x, int32_t& y);

uint32_t get_plane_pixel_wrapped(picture* pic, int16_t kind, int16_t x, int16_t y);
uint32_t get_plane_value_wrapped(picture* pic, int16_t kind, int16_t x, int16_t y);
uint32_t get_picture_pixel_wrapped(picture* pic, int16_t x, int16_t y);
void put_plane_pixel(picture* pic, int16_t kind, int16_t x, int16_t y, uint32_t value);
uint32_t get_wet_pixel(picture* pic, int16_t x, int16_t y);
// area: left, top, right, bottom in 16.16, with its shift; null for the whole picture.
void wrap_point_fixed(const picture* pic, int32_t* x, int32_t* y, const int32_t* area, int32_t shift);
