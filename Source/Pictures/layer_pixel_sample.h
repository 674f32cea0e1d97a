#pragma once
// One pixel of a layer as it shows over the document's paper: for the previews of effects that sample a
// layer sparsely rather than compositing whole rows.
#include <cstdint>

struct picture;

// The layer's pixel at (x, y) of its own planes (clamped to them), its colour mixed over the current
// document's paper colour by its coverage (255 minus the top byte), the top byte cleared.
uint32_t layer_pixel_over_canvas_colour(picture* layer, int16_t x, int16_t y);
