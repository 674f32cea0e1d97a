#include "ColorManagement/color_plugin_choice.h"

int16_t color_plugin_index = 0;
