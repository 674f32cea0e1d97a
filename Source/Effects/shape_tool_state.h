#pragma once
// What the shape commands, the shape tools' property bar and the menu procedures ask of the selected layers.
#include "Platform/DAR32_14/dar_types.h"

// The union of the selected layers' bounds in the current document (open groups entered): a shape layer
// counts with its path bounds, left and top their whole part, right and bottom rounded up to whole
// pixels; any other layer with its bounds. Written to out and returned; left as it was with none selected.
Rect* selected_layers_bounds(Rect* out);
// Whether a shape layer (its bit 0x1 clear) is among the selected layers, a selected group's children
// included; false without a current document or a current layer.
bool any_selected_shape();
