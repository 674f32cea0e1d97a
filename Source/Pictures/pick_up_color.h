#pragma once
// The colour a brush picks up under it: a mask value as grey while a mask is edited, the layer's own
// colour (over what lies under it, or whitened by its coverage) for the stroke target, and for wide
// brushes five points averaged through absorbance so that colours mix like paint.
#include <cstdint>

#include "Pictures/picture.h"

// Set by prepare_stroke_target for the stroke's target: the target is a layer and Preserve Transparency is
// off (its colour is whitened by its coverage), and the target is a layer and Pick Up Underlying Color is on.
extern uint8_t layer_may_clear;
extern uint8_t layer_picks_up;

// P's plane k at (x, y) in P's coordinates, radius 16.16; a 0RGB pixel (single points keep their top
// byte as stated by the rules).
uint32_t get_pickup_pixel_averaged(picture* pic, int16_t kind, int16_t x, int16_t y, int32_t radius);
