#pragma once
// Whether a layer is a group of shapes.
#include "Pictures/picture.h"

// True when the layer is a group that holds only shape layers and groups of them (at any depth).
bool is_shape_group(picture* layer);
