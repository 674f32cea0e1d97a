#pragma once
// The selected shapes of the current document: every selected shape layer that the selected-layer walk
// reaches, and every shape at any depth inside a selected group, open or closed. Each is reached once.
#include <cstdint>

struct picture;
struct shape_layer;

// Calls back with every selected shape of the current document; answers how many there were. The shapes
// are gathered before the first call, so a callback may change them freely.
int32_t for_each_selected_shape(void (*fn)(shape_layer* shape, void* data), void* data);
// The first shape of a layer: the layer itself when it is a shape, else the first shape inside the group
// at any depth; null when there is none.
shape_layer* first_shape_of(picture* layer);
