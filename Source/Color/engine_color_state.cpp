#include "Color/engine_color_state.h"

engine_color_values engine_color_state{};
