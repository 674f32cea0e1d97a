#pragma once
// The layer tools' position fields: the area the selected layers of the current document cover, shown
// in the Info read-outs while a layer tool is in hand.
#include "Platform/DAR32_14/dar_types.h"

struct canvas;

// Walks the selected layers of c (as the selected-layer visitor reaches them) and unites, from the first
// layer on, their bounds (a pixel layer's wet area included) into bounds and their window update
// rectangles into window. A window update rectangle is the layer's corners mapped to the window and
// rounded outwards, grown by 4 more pixels for groups, shape and plug-in layers and floating transform
// copies, then by 2. False, with both left alone, when no selected layer was met.
bool gather_selected_layer_rects(canvas* c, Rect* bounds, Rect* window);

// With a current layer on the current document, the corners of the selected layers' united bounds go to
// the layer tools' Info read-outs; otherwise zeros go there.
void update_layer_position_fields(bool redraw);
