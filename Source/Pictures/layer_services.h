#pragma once
// Services of the layer code that the shell's idle work and start-up call.
#include <cstdint>

struct picture;
struct canvas;

// Asks the tile manager to free its desired amount of memory; true when it is available.
bool prepare_desired_memory();
// Recomputes a pixel layer's bounds from its content and clears its bounds-stale byte.
void update_layer_bounds(picture* layer, int32_t flag);
// Brings the Layers palette up to date.
void update_layers_palette();
