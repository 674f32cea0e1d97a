#pragma once
// The current layer's composite method as the layer controls show it.
#include <cstdint>

// Sets the current layer's composite method and shows it in the method field (element 187).
void set_current_layer_method(int16_t method);
