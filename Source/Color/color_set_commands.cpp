#include "Color/color_set_commands.h"

#include <algorithm>
#include <string>

#include "Color/color_set_options.h"
#include "Color/colour_command_services.h"
#include "Color/current_color_set.h"
#include "Controls/alerts.h"
#include "Color/current_colors.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"

rgb_components color_slider_components;
color_set_layout g_color_set_layout;
uint8_t color_set_changed;
int16_t color_set_sort_type;

namespace {

int32_t whole(int32_t value) {
    return static_cast<int32_t>((static_cast<int64_t>(value) + 0x8000) >> 16);
}
int32_t byte_of(int32_t value) {
    const int32_t v = whole(value);
    return v < 0 ? 0 : v > 255 ? 255 : v;
}
} // namespace

namespace {

constexpr int16_t kLocked = 287;
constexpr int16_t kMostRowsOrColumns = 1024;
constexpr int16_t kLargestSquare = 256;

// A colour set is open and may be changed; a locked one says so.
bool color_set_editable() {
    if (!current_color_set(0).block) return false;
    if (color_set_locked) {
        report_error(kLocked);
        return false;
    }
    return true;
}

enum class step { increment, decrement, twice, half };

int16_t stepped(int16_t value, step how, int16_t most) {
    int32_t v = value;
    switch (how) {
    case step::increment:
        v += 1;
        break;
    case step::decrement:
        v -= 1;
        break;
    case step::twice:
        v *= 2;
        break;
    case step::half:
        v /= 2;
        break;
    }
    return static_cast<int16_t>(std::clamp<int32_t>(v, 1, most));
}

void laid_out_again() {
    redraw_element(kElementColorSetList, false);
    color_set_changed = 1;
}

void step_rows(step how) {
    if (!color_set_editable()) return;
    g_color_set_layout.rows = stepped(g_color_set_layout.rows, how, kMostRowsOrColumns);
    set_element_short_value(kElementColorSetRows, g_color_set_layout.rows, false);
    laid_out_again();
}

void step_columns(step how) {
    if (!color_set_editable()) return;
    g_color_set_layout.columns = stepped(g_color_set_layout.columns, how, kMostRowsOrColumns);
    set_element_short_value(kElementColorSetColumns, g_color_set_layout.columns, false);
    laid_out_again();
}

void step_square(step how, bool width) {
    if (!color_set_editable()) return;
    if (width)
        set_swatch_size(stepped(swatch_width, how, kLargestSquare), swatch_height);
    else
        set_swatch_size(swatch_width, stepped(swatch_height, how, kLargestSquare));
    color_set_changed = 1;
}

// The editing elements (116-118, 121-124) are enabled exactly while the set is unlocked.
void enable_color_set_controls() {
    set_element_state(kElementColorSetLock, color_set_locked != 0, false);
    for (int16_t e : {116, 117, 118, 121, 122, 123, 124})
        enable_element(color_set_locked == 0, e, true);
}

void display_option(uint8_t* option, int16_t element, uint8_t on) {
    if (!current_color_set(0).block) return;
    if (color_set_locked) {
        set_element_state(element, !on, true);
        report_error(kLocked);
        return;
    }
    *option = on ? 1 : 0;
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

void delete_color_from_color_set() {}

void set_color_set_sort_type(int16_t index) {
    if (!current_color_set(0).block) return;
    if (color_set_locked) {
        set_element_short_value(kElementColorSetSortType, color_set_sort_type, true);
        report_error(kLocked);
        return;
    }
    color_set_sort_type = index;
    set_element_short_value(kElementColorSetSortType, index, false);
    laid_out_again();
}

void set_color_set_display_grid(uint8_t on) {
    display_option(&color_set_show_grid, kElementColorSetDisplayGrid, on);
}

void set_color_set_display_text(uint8_t on) {
    display_option(&color_set_display_names, kElementColorSetDisplayText, on);
}

void show_color_set_layout() {
    set_element_short_value(kElementColorSetSquareHeight, swatch_height, false);
    set_element_short_value(kElementColorSetSquareWidth, swatch_width, false);
    set_element_short_value(kElementColorSetRows, g_color_set_layout.rows, false);
    set_element_short_value(kElementColorSetColumns, g_color_set_layout.columns, false);
    set_element_state(kElementColorSetDisplayText, g_color_set_layout.text_height != 0, false);
    set_element_state(kElementColorSetDisplayGrid, g_color_set_layout.spacing != 0, false);
    set_element_short_value(kElementColorSetSortType, color_set_sort_type, false);
    enable_color_set_controls();
    redraw_element(kElementColorSetList, false);
}

void toggle_color_set_lock() {
    color_set_locked = color_set_locked ? 0 : 1;
    enable_color_set_controls();
}

void toggle_color_set_palette() {}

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
    const std::string name(reinterpret_cast<const char*>(command + 1), command[0]);
    if (name == "Set Red") return &color_slider_components.red;
    if (name == "Set Green") return &color_slider_components.green;
    if (name == "Set Blue") return &color_slider_components.blue;
    return nullptr;
}

namespace {
uint32_t slider_components_rgb() {
    const rgb_components& c = color_slider_components;
    return static_cast<uint32_t>(byte_of(c.red) << 16 | byte_of(c.green) << 8 | byte_of(c.blue));
}
} // namespace

void track_rgb_components() {
    set_primary_color_from_control(slider_components_rgb(), true);
}

void apply_rgb_components() {
    set_primary_color_from_control(slider_components_rgb(), false);
}
