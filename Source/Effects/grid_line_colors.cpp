#include "Effects/grid_line_colors.h"

namespace {
// Light blue lines until the user chooses others.
uint32_t g_vertical = 0x8080FF;
uint32_t g_horizontal = 0x8080FF;
} // namespace

uint32_t grid_vertical_color() {
    return g_vertical;
}
uint32_t grid_horizontal_color() {
    return g_horizontal;
}
void set_grid_vertical_color(uint32_t color) {
    g_vertical = color & 0xFFFFFF;
}
void set_grid_horizontal_color(uint32_t color) {
    g_horizontal = color & 0xFFFFFF;
}
