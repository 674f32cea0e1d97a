#pragma once
// The current layer's composite method as the layer controls show it.
#include <cstdint>

// Takes method into the palette's method setting (0..25; anything else is refused: false) and shows it in
// the method field (element 187); the current layer's row is redrawn. The layer itself changes when the
// setting is applied.
bool set_current_layer_method(int16_t method);
