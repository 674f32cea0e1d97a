#pragma once
// Whether a layer moves, flips and scales as outlines.
#include "Pictures/group_queries.h"

// True for a shape layer or a shape group: the layers that move, flip and scale as outlines.
bool is_shape_or_shape_group(picture* layer);
