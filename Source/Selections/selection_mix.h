#pragma once
// Mixing new pixels with old ones by a selection mask byte (0 selected: the new pixel; 0xff not
// selected: the old one; values between mix linearly), and clipping a copy between two pictures.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

// N[i] = blend_rgb(N[i], O[i], top(O[i]) x 257), keeping O[i]'s top byte.
void mix_by_own_mask(uint32_t* n, const uint32_t* o, int32_t count);
// N[i] = blend_rgb(N[i], O[i], top(S[i]) x 257), keeping O[i]'s top byte.
void mix_by_selection_rgb(uint32_t* n, const uint32_t* o, const uint32_t* s, int32_t count);
// N[i] = blend_argb(N[i], O[i], top(S[i]) x 257).
void mix_by_selection_argb(uint32_t* n, const uint32_t* o, const uint32_t* s, int32_t count);
// Clips a source rectangle and a destination position (column h, row v) to both pictures; false when
// nothing is left to copy.
bool clip_copy_rects(Rect* source, int16_t* dest_h, int16_t* dest_v, int16_t source_height,
                     int16_t source_width, int16_t dest_height, int16_t dest_width);
