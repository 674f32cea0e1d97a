/*
 * Changes the layout, display options and lock of the shared g_color_set and mirrors them on the
 * palette's elements, and keeps the colour sliders' components. A layout step runs through
 * step_value, which tests the lock, computes the new value, stores and shows it, and ends in
 * laid_out_again. Names and grid go through display_option, which parks the value while it is off.
 * The sliders only fill color_slider_components; the current colour changes when
 * track_rgb_components or apply_rgb_components packs them into one RGB value.
 */
#include "Color/color_set_commands.h"

#include <algorithm>
#include <string>

#include "Color/color_set_options.h"
#include "Color/color_set_window.h"
#include "Color/current_color_set.h"
#include "Color/current_colors.h"
#include "CommandRegistry/command_groups.h"
#include "CommandRegistry/command_state.h"
#include "Controls/alerts.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"

// Kept unrounded in 16.16, so that rounding happens only when a colour is made from them.
// color_slider_value_for hands out pointers into this object.
rgb_components color_slider_components;

namespace {

int32_t whole(int32_t value) {
    // Adding half before the shift rounds to the nearest whole: 127.5 is 0x7F8000 and becomes 128.
    // The 64-bit sum keeps values near the 32-bit maximum from overflowing.
    return static_cast<int32_t>((static_cast<int64_t>(value) + 0x8000) >> 16);
}
int32_t byte_of(int32_t value) {
    const int32_t v = whole(value);
    // Keeps a component inside its own eight bits when the three are packed; 255.5 rounds to 256
    // and is cut to 255.
    return v < 0 ? 0 : v > 255 ? 255 : v;
}

// A colour set is open and may be changed; a locked one says so.
bool color_set_editable() {
    if (!g_color_set.entries) return false;
    if (g_color_set.locked) {
        report_error(kColorSetLocked);
        return false;
    }
    return true;
}

enum class step { increment, decrement, twice, half };

// The stepped value, or -1 when the step changes nothing at all: an increment at the limit. A height is
// not doubled at the limit either.
int16_t stepped(int16_t value, step how, int16_t most, bool height) {
    int32_t v = value;
    switch (how) {
    case step::increment:
        // Returning -1 makes step_value leave before it stores anything, so the set is not marked
        // modified.
        if (v >= most) return -1;
        v += 1;
        break;
    case step::decrement:
        // At 1 this reaches 0 and the clamp brings it back to 1. That is still a valid result, so
        // the list is laid out again and the set marked modified although the value stayed the
        // same.
        v -= 1;
        break;
    case step::twice:
        if (height && v >= most) return -1;
        v = int16_t(v * 2); // doubled as a 16-bit value
        break;
    case step::half:
        v /= 2;
        break;
    }
    // The result stays within 1..most: 600 rows doubled are 1200 and become 1024, and half of 1 is
    // 0 and becomes 1.
    return static_cast<int16_t>(std::clamp<int32_t>(v, 1, most));
}

// The common end of a layout change. The first visible row is reset after the rebuild and before
// the last redraw, so that this redraw starts at the top.
void laid_out_again() {
    rebuild_color_set_list();
    color_set_first_visible_row = 0;
    redraw_element(kElementColorSetList, false);
    g_color_set.modified = 1;
}

void step_value(int16_t* value, int16_t element, step how, int16_t most, bool height) {
    if (!color_set_editable()) return;
    const int16_t v = stepped(*value, how, most, height);
    // Only the refusal is negative, since accepted values are at least 1.
    if (v < 0) return;
    *value = v;
    set_element_short_value(element, v, false);
    laid_out_again();
}

void step_rows(step how) {
    step_value(&g_color_set.rows, kElementColorSetRows, how, kColorSetMostRowsOrColumns, false);
}
void step_columns(step how) {
    step_value(&g_color_set.columns, kElementColorSetColumns, how, kColorSetMostRowsOrColumns, false);
}
void step_square(step how, bool width) {
    if (width)
        step_value(&g_color_set.square_width, kElementColorSetSquareWidth, how, kColorSetLargestSquare,
                   false);
    else
        step_value(&g_color_set.square_height, kElementColorSetSquareHeight, how, kColorSetLargestSquare,
                   true);
}

// Names and grid: off keeps the value to bring back; on brings it back.
void display_option(int16_t* value, int16_t* saved, int16_t element, uint8_t on) {
    if (!g_color_set.entries) return;
    // A refused request leaves value and saved untouched and sets the element to the opposite of
    // what was asked.
    if (g_color_set.locked) {
        set_element_state(element, !on, true);
        report_error(kColorSetLocked);
        return;
    }
    // A text height of 12 switched off is kept in saved while the value becomes 0; switching on
    // copies the 12 back.
    if (on) {
        *value = *saved;
    } else {
        *saved = *value;
        *value = 0;
    }
    laid_out_again();
}

} // namespace

void increment_color_set_rows() {
    step_rows(step::increment);
}
void decrement_color_set_rows() {
    step_rows(step::decrement);
}
void double_color_set_rows() {
    step_rows(step::twice);
}
void halve_color_set_rows() {
    step_rows(step::half);
}
void increment_color_set_columns() {
    step_columns(step::increment);
}
void decrement_color_set_columns() {
    step_columns(step::decrement);
}
void double_color_set_columns() {
    step_columns(step::twice);
}
void halve_color_set_columns() {
    step_columns(step::half);
}
void increment_color_square_width() {
    step_square(step::increment, true);
}
void decrement_color_square_width() {
    step_square(step::decrement, true);
}
void double_color_square_width() {
    step_square(step::twice, true);
}
void halve_color_square_width() {
    step_square(step::half, true);
}
void increment_color_square_height() {
    step_square(step::increment, false);
}
void decrement_color_square_height() {
    step_square(step::decrement, false);
}
void double_color_square_height() {
    step_square(step::twice, false);
}
void halve_color_square_height() {
    step_square(step::half, false);
}

void set_color_set_square_size(int16_t width, int16_t height) {
    // The size is stored as given; the 1..256 clamp belongs to the step commands and is not
    // applied here.
    g_color_set.square_width = width;
    g_color_set.square_height = height;
    set_element_short_value(kElementColorSetSquareWidth, width, false);
    set_element_short_value(kElementColorSetSquareHeight, height, false);
    laid_out_again();
}

void delete_color_from_color_set() {}

void set_color_set_text_display(uint8_t on) {
    display_option(&g_color_set.text_height, &color_set_saved_text_height, kElementColorSetDisplayText, on);
}

void set_color_set_grid_display(uint8_t on) {
    display_option(&g_color_set.spacing, &color_set_saved_spacing, kElementColorSetDisplayGrid, on);
}

void toggle_color_set_text() {
    color_set_display_names = color_set_display_names ? 0 : 1;
    set_color_set_text_display(color_set_display_names);
    set_command_enabled(command_group_color_set_names, color_set_display_names);
}

void toggle_color_set_grid() {
    color_set_show_grid = color_set_show_grid ? 0 : 1;
    set_color_set_grid_display(color_set_show_grid);
    set_command_enabled(command_group_color_set_grid, color_set_show_grid);
}

bool color_set_text_shown() {
    return color_set_display_names != 0;
}
bool color_set_grid_shown() {
    return color_set_show_grid != 0;
}

void enable_color_set_controls() {
    const bool locked = g_color_set.locked != 0;
    set_element_state(kElementColorSetLock, locked, false);
    // The lock element is not in this list, so it stays usable for unlocking.
    for (int16_t e : {kElementColorSetColumns, kElementColorSetDisplayGrid, kElementColorSetDisplayText,
                      kElementColorSetRows, kElementColorSetSortType, kElementColorSetSquareHeight,
                      kElementColorSetSquareWidth})
        enable_element(!locked, e, true);
}

void show_color_set_sizes() {
    set_element_short_value(kElementColorSetSquareHeight, g_color_set.square_height, false);
    set_element_short_value(kElementColorSetSquareWidth, g_color_set.square_width, false);
    set_element_short_value(kElementColorSetRows, g_color_set.rows, false);
    set_element_short_value(kElementColorSetColumns, g_color_set.columns, false);
}

void show_color_set_layout() {
    // Copies the set to its elements without going through laid_out_again, so showing a set does
    // not mark it modified. The names and grid states come from a non-zero text height and
    // spacing, not from the menu flags.
    show_color_set_sizes();
    set_element_state(kElementColorSetDisplayText, g_color_set.text_height != 0, false);
    set_element_state(kElementColorSetDisplayGrid, g_color_set.spacing != 0, false);
    set_element_short_value(kElementColorSetSortType, g_color_set.sort_type, false);
    enable_color_set_controls();
    color_set_first_visible_row = 0;
    redraw_element(kElementColorSetList, false);
}

void toggle_color_set_lock() {
    // The lock is switched without touching the modified mark.
    g_color_set.locked = g_color_set.locked ? 0 : 1;
    enable_color_set_controls();
}

void toggle_color_set_palette() {}

void rebuild_color_set_list() {
    rebuild_color_set_window_list();
    redraw_element(kElementColorSetList, false);
}

void set_red_component(int32_t value) {
    color_slider_components.red = value;
    set_element_value(kElementColorRed, value, false);
}
void set_green_component(int32_t value) {
    color_slider_components.green = value;
    set_element_value(kElementColorGreen, value, false);
}
void set_blue_component(int32_t value) {
    color_slider_components.blue = value;
    set_element_value(kElementBlue, value, false);
}

int32_t* color_slider_value_for(const unsigned char* command) {
    if (command == nullptr) return nullptr;
    // The command is a length byte followed by that many characters, with no terminator needed:
    // "Set Red" starts with 7. The comparison is exact, including case.
    const std::string name(reinterpret_cast<const char*>(command + 1), command[0]);
    if (name == "Set Red") return &color_slider_components.red;
    if (name == "Set Green") return &color_slider_components.green;
    if (name == "Set Blue") return &color_slider_components.blue;
    return nullptr;
}

namespace {
uint32_t slider_components_rgb() {
    const rgb_components& c = color_slider_components;
    // Red 255.0, green 128.0 and blue 0 give 0xFF8000; the top byte is 0.
    return static_cast<uint32_t>(byte_of(c.red) << 16 | byte_of(c.green) << 8 | byte_of(c.blue));
}
} // namespace

void track_rgb_components() {
    set_primary_color_from_control(slider_components_rgb(), true);
}

void apply_rgb_components() {
    set_primary_color_from_control(slider_components_rgb(), false);
}
