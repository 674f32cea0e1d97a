#include "Color/color_element_procs.h"

#include "Color/current_colors.h"
#include "Controls/element_roles.h"
#include "Controls/ui_elements.h"

namespace {
constexpr int16_t kBackgroundColorElement = 4;
constexpr int16_t kCurrentColorElement = 137;
} // namespace

ControlHandle underpainting_style_popup = nullptr;
ControlHandle edge_effect_type_popup = nullptr;

void draw_background_color_swatch(GrafPtr target, const Rect* area, int16_t) {
    paint_program_rect(target, area, secondary_color());
}

void draw_current_color_swatch(GrafPtr target, const Rect* area, int16_t) {
    paint_program_rect(target, area, primary_color());
}

void draw_flat_color_swatch(GrafPtr target, const Rect* area, int16_t) {
    paint_program_rect(target, area, primary_color());
}

void draw_variable_color_swatch(GrafPtr target, const Rect* area, int16_t) {
    paint_program_rect(target, area, primary_color());
}

void draw_color_set_list(palette_obj*, RgnHandle) {}

bool click_color_set_list(palette_obj*, event_record*) {
    return false;
}

void resize_color_set_list(int16_t, int16_t) {}

bool click_color_set_scroll(palette_obj*, event_record*) {
    return false;
}

void color_set_scroll_state(palette_obj* widget, int16_t* minimum, int16_t* total, int16_t* current,
                            int16_t* visible) {
    (void)widget;
    // Nothing to scroll: the bar stays inactive.
    *minimum = 0;
    *total = 0;
    *current = 0;
    *visible = 0;
}

bool click_hue_ring(palette_obj*, event_record*) {
    return false;
}

void hue_ring_marker(palette_obj*) {}

bool click_color_triangle(palette_obj*, event_record*) {
    return false;
}

void color_triangle_marker(palette_obj*) {}

void paint_color_triangle(palette_obj*) {}

bool click_horizontal_hue_picker(palette_obj*, event_record*) {
    return false;
}

void horizontal_hue_picker_marker(palette_obj*) {}

bool click_swap_colors(palette_obj* widget, event_record* event) {
    (void)widget;
    (void)event;
    set_primary_and_secondary_colors(secondary_color(), primary_color());
    redraw_element(kCurrentColorElement, false);
    redraw_element(kBackgroundColorElement, false);
    return true;
}

bool click_set_background_color(palette_obj*, event_record*) {
    return false;
}

bool click_set_current_color(palette_obj*, event_record*) {
    return false;
}

bool click_show_color_palette(palette_obj*, event_record*) {
    return false;
}

bool click_toggle_hsv_rgb_square(palette_obj*, event_record*) {
    return false;
}

void double_click_set_background_color() {}

void double_click_set_current_color() {}

void setup_underpainting_style_menu(ControlHandle popup) {
    underpainting_style_popup = popup;
}

void setup_edge_effect_type_menu(ControlHandle popup) {
    edge_effect_type_popup = popup;
}
