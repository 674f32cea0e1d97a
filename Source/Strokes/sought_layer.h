#pragma once
// Whether a layer the stroke code remembered is still part of the canvas: set sought_layer and clear
// sought_layer_found, walk the canvas's layers (groups not passed) with probe_for_sought_layer, then read
// the flag.
#include <cstdint>

struct canvas;
struct picture;

extern picture* sought_layer;
extern uint8_t sought_layer_found;

// Sets the flag when the layer is the sought one; never clears it. Answers the sought layer.
picture* probe_for_sought_layer(picture* layer);
// The walk above over the canvas: false for a null canvas or layer.
bool canvas_holds_layer(canvas* c, picture* layer);
