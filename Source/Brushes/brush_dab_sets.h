#pragma once
// The current brush's dab picture sets as the brush engine reads them, and the packed brush they came from.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

extern int16_t dab_max_height, dab_max_width;    // largest dab picture of the current brush
extern int16_t dab_set_value_a, dab_set_value_b; // kept with a packed brush
extern int16_t dab_set_count;
extern void* dab_sets;      // array of the current brush's dab picture sets, the engine's own layout
extern Handle packed_brush; // the current packed brush, or null
