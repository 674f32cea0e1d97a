#pragma once
// Marking a layer's area of a canvas for redraw, with the update areas of plug-in layers and a margin.
#include "Platform/DAR32_14/dar_types.h"

struct canvas;
struct picture;

// The area is rect (canvas coordinates), else the layer's bounds, else the whole canvas; doc null means the
// current document. The plug-in layers above the layer (and the layer itself with include_layer) are
// asked what of theirs the change reaches, which widens the area; with invalidate the widened area, with
// its margin (wider for a layer with a layer mask), is marked for redraw.
void invalidate_canvas_rect_for_layer(canvas* doc, picture* layer, const Rect* rect, bool invalidate,
                                      bool include_layer);
