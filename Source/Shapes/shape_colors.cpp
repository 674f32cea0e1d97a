#include "Shapes/shape_colors.h"

namespace {
// New shapes are stroked in black and filled in white until the user chooses otherwise; the selected
// shapes' colours are kept here as the property bar shows them.
uint32_t g_selected_stroke = 0x000000;
uint32_t g_selected_fill = 0xFFFFFF;
uint32_t g_default_stroke = 0x000000;
uint32_t g_default_fill = 0xFFFFFF;
selected_shapes_color_proc g_give = nullptr;
} // namespace

void set_selected_shapes_color_proc(selected_shapes_color_proc give) {
    g_give = give;
}

uint32_t selected_shapes_stroke_color() {
    return g_selected_stroke;
}
uint32_t selected_shapes_fill_color() {
    return g_selected_fill;
}
void set_selected_shapes_stroke_color(uint32_t color) {
    g_selected_stroke = color & 0xFFFFFF;
    if (g_give != nullptr) g_give(true, g_selected_stroke);
}
void set_selected_shapes_fill_color(uint32_t color) {
    g_selected_fill = color & 0xFFFFFF;
    if (g_give != nullptr) g_give(false, g_selected_fill);
}
uint32_t default_shape_stroke_color() {
    return g_default_stroke;
}
uint32_t default_shape_fill_color() {
    return g_default_fill;
}
void set_default_shape_stroke_color(uint32_t color) {
    g_default_stroke = color & 0xFFFFFF;
}
void set_default_shape_fill_color(uint32_t color) {
    g_default_fill = color & 0xFFFFFF;
}
