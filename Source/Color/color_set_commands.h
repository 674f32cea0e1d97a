#pragma once
// Colour commands of the colour set palette and the colour sliders that palette controls run by name.
// The colour set window's layout (rows, columns, square sizes, grid and names) and its sorting are not
// built yet: those commands change nothing.
#include <cstdint>

// Layout steps of the colour set window.
void increment_color_set_rows();
void decrement_color_set_rows();
void double_color_set_rows();
void halve_color_set_rows();
void increment_color_set_columns();
void decrement_color_set_columns();
void double_color_set_columns();
void halve_color_set_columns();
void increment_color_square_width();
void decrement_color_square_width();
void double_color_square_width();
void halve_color_square_width();
void increment_color_square_height();
void decrement_color_square_height();
void double_color_square_height();
void halve_color_square_height();

// An empty operation.
void delete_color_from_color_set();
// Sorts the open colour set by the chosen sort type.
void set_color_set_sort_type(int16_t index);
void set_color_set_display_grid(uint8_t on);
void set_color_set_display_text(uint8_t on);
// Flips the lock of the colour set against editing, shows it on element 119 and enables the editing
// elements (116-118, 121-124) exactly while unlocked.
void toggle_color_set_lock();
// An empty operation.
void toggle_color_set_palette();

// The colour sliders: each keeps its component (16.16) and shows it; apply_rgb_components makes the
// rounded components the current colour.
void set_red_component(int32_t value);
void set_green_component(int32_t value);
void set_blue_component(int32_t value);
void apply_rgb_components();
struct rgb_components {
    int32_t red, green, blue;
};
extern rgb_components color_slider_components;
