#include "Color/current_color_set.h"

#include "Color/color_set_state.h"

color_set_block current_color_set(int16_t) {
    return {color_set_colors, color_set_colors ? int32_t(color_set_count) : 0};
}

void set_current_color_set(Handle block, int32_t count) {
    color_set_colors = block;
    color_set_count = int16_t(block && count > 0 ? (count > 0x7FFF ? 0x7FFF : count) : 0);
}
