#include "Color/color_set_state.h"

Handle color_set_colors = nullptr;
int16_t color_set_count = 0;
uint32_t color_command_color = 0;
