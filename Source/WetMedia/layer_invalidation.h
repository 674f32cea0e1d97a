#pragma once
// Marking a layer's area of a canvas for redraw, with the update areas of plug-in layers and a margin.
#include "Platform/DAR32_14/dar_types.h"

struct canvas;
struct picture;

// Marks rect (canvas coordinates; null: the layer's bounds, or the whole canvas without a layer) for redraw.
void invalidate_canvas_rect_for_layer(canvas* doc, picture* layer, const Rect* rect, bool whole_layer,
                                      bool with_margin);
