#pragma once
// Colour commands of the colour set palette and the colour sliders that palette controls run by name.
// The colour set commands do nothing while no colour set is loaded, and report message 287 while it is
// locked against editing.
#include <cstdint>

// The colour set palette's rows and columns (1 to 1024); its square size is the swatch size (1 to 256).
// The text height is the height of the name under each swatch (0 none), the spacing the gap between
// swatches (0 none); both come from the colour set file.
struct color_set_layout {
    int16_t rows = 1;
    int16_t columns = 1;
    int16_t text_height = 0;
    int16_t spacing = 0;
};
extern color_set_layout g_color_set_layout;
// Set when the colour set's layout or order changed since it was last saved.
extern uint8_t color_set_changed;
extern int16_t color_set_sort_type;

// Layout steps of the colour set palette: each changes one dimension within its limits, shows it on its
// element (121 rows, 116 columns, 124 square width, 123 square height), redraws element 113 "Color Set
// List" and marks the colour set changed.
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
// Keeps the sort type and shows it on element 122; while locked the previous type is shown again with
// message 287. The colour set's entries are not sorted yet: their order stays.
void set_color_set_sort_type(int16_t index);
// Show or hide the colour set's grid or names (elements 117, 118); while locked the element is put back
// to the opposite of on, with message 287.
void set_color_set_display_grid(uint8_t on);
void set_color_set_display_text(uint8_t on);
// Shows the colour set's layout, lock and sort type on its elements (123, 124, 121, 116, 118, 117, 119,
// 122), enables its editing elements while unlocked and redraws element 113 "Color Set List".
void show_color_set_layout();
// Flips the lock of the colour set against editing, shows it on element 119 and enables the editing
// elements (116-118, 121-124) exactly while unlocked.
void toggle_color_set_lock();
// An empty operation.
void toggle_color_set_palette();

// The colour sliders: each keeps its component (16.16) and shows it; track_rgb_components makes the
// rounded components the current colour while a slider is dragged, apply_rgb_components when it is let go
// or clicked (set_primary_color_from_control, Color/current_colors.h).
void set_red_component(int32_t value);
void set_green_component(int32_t value);
void set_blue_component(int32_t value);
void track_rgb_components();
void apply_rgb_components();
struct rgb_components {
    int32_t red, green, blue;
};
extern rgb_components color_slider_components;
// The component a "Set Red", "Set Green" or "Set Blue" slider shows; null for other commands.
int32_t* color_slider_value_for(const unsigned char* command);
