#include "Color/current_color_set.h"

namespace {
color_set_block g_current{nullptr, 0};
}

color_set_block current_color_set(int16_t) {
    return g_current;
}

void set_current_color_set(Handle block, int32_t count) {
    g_current.block = block;
    g_current.count = block && count > 0 ? count : 0;
}
