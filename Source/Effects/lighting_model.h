#pragma once
// The lighting model: coloured spotlights standing over a rectangle of a picture, an ambient light and an
// exposure. Light positions and distances are fractions of the rectangle (the distance of its width), so
// the same lights shade the dialog's preview grid and the full area alike. Everything is single precision
// when stored; each step is computed in double before it is stored, so results are the same to the bit
// on every build. The lighting effect and its dialog use these functions (the surface texture, which
// lights surface normals, uses the surface lighting model of Strokes/surface_lighting.h).
#include <cstdint>

#include "Base/light_list.h"
#include "Platform/DAR32_14/dar_types.h"

struct picture;

void place_light(light_record* light, const Rect& rect);
void prepare_light(light_record* light);
// Whether a prepared light adds anything: one with no height over the picture (direction z or distance
// 0) or no cone has a weight of 0 times infinity, and adds nothing.
bool light_shines(const light_record* light);

// 32-bit pixels: top byte kept (coverage or selection), then red, green, blue. Shades count pixels of row
// `row` from column `first_column` on, the lights placed and prepared.
void shade_lighting_row(const uint32_t* source, uint32_t* destination, int32_t count, int32_t first_column,
                        int32_t row);

// Shades the rectangle of the target's image plane with progress; through_mask combines the shaded rows
// with the old ones through the selection. False when its rows could not be had (nothing changed) or the
// user stopped it (the rows done so far stay changed: the caller undoes them).
bool apply_lighting_to_picture(picture* target, const Rect& rect, bool through_mask);
// Shades a rows x columns block (row after row) from source into destination, the lights placed on
// (0, 0, rows, columns).
void light_pixel_block(const uint32_t* source, uint32_t* destination, int16_t rows, int16_t columns);
