#pragma once
// Whether a layer moves, flips and scales as outlines, and the centre such layers turn and scale about.
#include <vector>

#include "Pictures/group_queries.h"

struct FixedPoint;

// True for a shape layer or a shape group: the layers that move, flip and scale as outlines.
bool is_shape_or_shape_group(picture* layer);

// The mean of the layers' centres, 16.16: a shape's outline box, another layer's bounds. False, and
// `centre` untouched, for no layers.
bool mean_layer_centre(const std::vector<picture*>& layers, FixedPoint* centre);
