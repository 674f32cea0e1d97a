#include "Color/current_colors.h"

namespace {
uint32_t g_primary = 0x000000;
uint32_t g_secondary = 0xFFFFFF;
} // namespace

uint32_t primary_color() { return g_primary; }
uint32_t secondary_color() { return g_secondary; }

void set_primary_and_secondary_colors(uint32_t primary, uint32_t secondary) {
    g_primary = primary & 0xFFFFFF;
    g_secondary = secondary & 0xFFFFFF;
}

void reset_brush_colours() { set_primary_and_secondary_colors(0x000000, 0xFFFFFF); }
