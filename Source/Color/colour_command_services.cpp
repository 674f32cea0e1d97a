#include "Color/colour_command_services.h"

#include "Color/color_set_options.h"
#include "Color/current_colors.h"
#include "CommandRegistry/command_state.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"

int16_t swatch_width = 16;
int16_t swatch_height = 16;

void brightness_contrast_dialog(int16_t, int16_t, int16_t) {}
void color_mask_dialog(int16_t, int16_t) {}

void swap_main_colors(int16_t, int16_t) {
    swap_colors();
}

void find_color_dialog() {}
void open_color_set_command() {}
void append_color_set() {}
void save_color_set(uint8_t) {}
void swatch_size_dialog() {}

void set_swatch_size(int16_t width, int16_t height) {
    swatch_width = width;
    swatch_height = height;
    set_element_short_value(kElementColorSetSquareWidth, width, false);
    set_element_short_value(kElementColorSetSquareHeight, height, false);
    redraw_element(kElementColorSetList, false);
}

void toggle_color_set_grid() {
    color_set_show_grid = color_set_show_grid ? 0 : 1;
    set_command_enabled(command_group_color_set_grid, color_set_show_grid);
}

void toggle_color_set_names() {
    color_set_display_names = color_set_display_names ? 0 : 1;
    set_command_enabled(command_group_color_set_names, color_set_display_names);
}
