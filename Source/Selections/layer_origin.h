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
// Composites a floating pixel layer (null: the current layer) into the pixel layer that holds it, as one
// undo step; unless keep_layer the floating layer leaves the tree into that step. True when it merged;
// false for other kinds and for layers whose parent is the canvas or a group.
bool merge_layer_into_parent(canvas* c, picture* layer, bool keep_layer);
