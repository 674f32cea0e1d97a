#pragma once
// Colour commands of the colour set palette and the colour sliders that palette controls run by name.
// The colour set commands do nothing while no colour set is loaded, and report message 287 while it is
// locked against editing.
#include <cstdint>

// The message of a change refused because the colour set is locked.
constexpr int16_t kColorSetLocked = 287;

// Layout steps of the colour set palette: each changes one dimension within its limits (rows and columns
// 1..1024, the square size 1..256), shows it on its element (121 rows, 116 columns, 124 square width, 123
// square height), shows the grid from its first row, redraws element 113 "Color Set List" and marks the
// set modified. Nothing without a colour set; message 287 and no change while it is locked. An increment
// at the limit (and doubling a height at 256) changes nothing at all.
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
// Sets the swatch size without the lock test (the menu's sizes, also with no set loaded), shows it on
// elements 124 and 123 and marks the set modified.
void set_color_set_square_size(int16_t width, int16_t height);

// An empty operation.
void delete_color_from_color_set();
// Show or hide the colour set's names or grid (elements 118, 117): off keeps the text height (spacing) to
// bring back and sets it to 0, on brings it back. While locked the element is put back to the opposite
// of on, with message 287.
void set_color_set_text_display(uint8_t on);
void set_color_set_grid_display(uint8_t on);
// The menu's Display Name and Show Grid: flip the shown state (even when the change is refused) and
// show or hide accordingly; command groups 166 and 165 follow.
void toggle_color_set_text();
void toggle_color_set_grid();
bool color_set_text_shown();
bool color_set_grid_shown();
// Shows the colour set's layout, lock and sort type on its elements (123, 124, 121, 116, 118, 117, 119,
// 122), enables its editing elements while unlocked, shows the grid from its first row and redraws
// element 113 "Color Set List".
void show_color_set_layout();
// Elements 123 and 124 <- the square height and width, 121 and 116 <- the rows and columns.
void show_color_set_sizes();
// State 119 <- locked; the editing elements (116-118, 121-124) enabled exactly while unlocked.
void enable_color_set_controls();
// Flips the lock of the colour set against editing and enables the editing elements to match.
void toggle_color_set_lock();
// An empty operation.
void toggle_color_set_palette();
// The colour set's entries or their order changed: what shows them is made again.
void rebuild_color_set_list();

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
