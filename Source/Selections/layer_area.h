#pragma once
// The area a layer covers on the canvas.
#include "Pictures/picture.h"

// The layer's bounds; a layer with a pending transform gets the box of its transformed corners.
void layer_area_on_canvas(picture* layer, Rect* out);
