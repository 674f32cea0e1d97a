#pragma once
// The editing overlay of the text being edited, drawn over the text in the document view while the text
// tool is current: caret or highlight, origin mark and frame.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"
#include "Shapes/float_geometry.h"

struct canvas;
struct text_layer;

// Into a band of the view (w by h pixels, rows packed) within the area, the matrix taking picture
// points to band pixels; nothing unless the text tool is current and the layer selected.
void draw_text_overlay_in_band(text_layer* layer, const float_affine& m, uint32_t* pixels, int32_t h, int32_t w,
                               const Rect& area);
// Redraws where the overlay of the document's current text layer is or was shown, so that it comes or
// goes with the text tool.
void redraw_text_overlay(canvas* doc);
void redraw_text_layer_overlay(text_layer* layer);
