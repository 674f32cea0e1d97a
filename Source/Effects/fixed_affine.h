#pragma once
// Operations on the 16.16 affine transform FixedAffine: setting, reading and shifting it, and mapping
// points, vectors and rectangles through it. Points are (x, y) pairs of 32-bit values in any units;
// results come back in the units of the input.
#include <cstdint>

#include "Base/long_rect.h"
#include "DocumentWindows/view_transform.h"

void fixed_affine_set(FixedAffine* t, int32_t a, int32_t b, int32_t c, int32_t d, int32_t tx, int32_t ty,
                      int32_t ox, int32_t oy);
// Each out-pointer that is not null receives its value.
void fixed_affine_get(const FixedAffine* t, int32_t* a, int32_t* b, int32_t* c, int32_t* d, int32_t* tx,
                      int32_t* ty, int32_t* ox, int32_t* oy);
void fixed_affine_shift(FixedAffine* t, const LongPoint* p);
void fixed_affine_shift_origin(FixedAffine* t, const LongPoint* p);
// Products are exact and the quotient by 65536 rounds to nearest, ties to even.
void fixed_affine_map_point(const FixedAffine* t, LongPoint* p);
void fixed_affine_map_point_to(const FixedAffine* t, const LongPoint* in, LongPoint* out);
// The matrix alone: no origin, no translation.
void fixed_affine_map_vector(const FixedAffine* t, LongPoint* v);
// The bounding box of the four mapped corners; a rectangle with right < left or bottom < top is left as it
// is.
void fixed_affine_map_rect(const FixedAffine* t, LongRect* r);
