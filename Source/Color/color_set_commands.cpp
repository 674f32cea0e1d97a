#include "Color/color_set_commands.h"

#include "Color/color_set_options.h"
#include "Color/current_colors.h"
#include "Controls/ui_elements.h"

rgb_components color_slider_components;

namespace {
constexpr int16_t kColorSetLockElement = 119;

int32_t whole(int32_t value) {
    return static_cast<int32_t>((static_cast<int64_t>(value) + 0x8000) >> 16);
}
int32_t byte_of(int32_t value) {
    const int32_t v = whole(value);
    return v < 0 ? 0 : v > 255 ? 255 : v;
}
} // namespace

void increment_color_set_rows() {}
void decrement_color_set_rows() {}
void double_color_set_rows() {}
void halve_color_set_rows() {}
void increment_color_set_columns() {}
void decrement_color_set_columns() {}
void double_color_set_columns() {}
void halve_color_set_columns() {}
void increment_color_square_width() {}
void decrement_color_square_width() {}
void double_color_square_width() {}
void halve_color_square_width() {}
void increment_color_square_height() {}
void decrement_color_square_height() {}
void double_color_square_height() {}
void halve_color_square_height() {}

void delete_color_from_color_set() {}
void set_color_set_sort_type(int16_t) {}
void set_color_set_display_grid(uint8_t) {}
void set_color_set_display_text(uint8_t) {}

void toggle_color_set_lock() {
    color_set_locked = color_set_locked ? 0 : 1;
    set_element_state(kColorSetLockElement, color_set_locked != 0, false);
    for (int16_t e : {116, 117, 118, 121, 122, 123, 124})
        enable_element(color_set_locked == 0, e, true);
}

void toggle_color_set_palette() {}

void set_red_component(int32_t value) {
    color_slider_components.red = value;
    set_element_value(108, value, false);
}
void set_green_component(int32_t value) {
    color_slider_components.green = value;
    set_element_value(105, value, false);
}
void set_blue_component(int32_t value) {
    color_slider_components.blue = value;
    set_element_value(104, value, false);
}

void apply_rgb_components() {
    const rgb_components& c = color_slider_components;
    const auto rgb = static_cast<uint32_t>(byte_of(c.red) << 16 | byte_of(c.green) << 8 | byte_of(c.blue));
    set_primary_and_secondary_colors(rgb, secondary_color());
}
