#pragma once
// Where a layer lies on its canvas, as the brush engine and the stroke driver need it, and the merge of a
// pixel layer into the pixel layer that holds it.
#include <cstdint>

struct picture;
struct canvas;

// The layer's origin (the stroke target's when layer is null; 0 without one); while a layer mask is the
// current channel, the top left of the layer mask's bounds.
int16_t get_layer_origin_x(picture* layer);
int16_t get_layer_origin_y(picture* layer);
// Merges a pixel layer into the pixel layer that holds it; true when it merged. False for other kinds and
// for layers whose parent is the canvas or a group.
bool merge_layer_into_parent(canvas* c, picture* layer, int16_t flags);
