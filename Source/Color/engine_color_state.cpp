/*
 * Defines the shared engine colours, black on white, without dye tables.
 */
#include "Color/engine_color_state.h"

engine_color_values engine_color_state{0x00000000, 0x00FFFFFF, nullptr, nullptr};
