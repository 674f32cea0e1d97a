#pragma once
// Whether a layer is a group of shapes.
#include "Pictures/picture.h"

// True when the layer is a group that holds only shape layers and groups of them (at any depth).
bool is_shape_group(picture* layer);

// True for a shape layer or a shape group: the layers that move, flip and scale as outlines.
bool is_shape_or_shape_group(picture* layer);
