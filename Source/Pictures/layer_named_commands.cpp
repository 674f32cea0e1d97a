/*
 * Keeps two palette settings in globals: each setter stores its value first and then shows it on
 * its element, and the auto-select option is also recorded, as 0 or 1.
 */
#include "Pictures/layer_named_commands.h"

#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Scripts/script_token.h"

int32_t shape_line_width_value = 1 << 16;
uint8_t auto_select_layer_option;

void set_line_width_field(int32_t width) {
    shape_line_width_value = width;
    set_element_value(kElementShapeStrokeWidth, width, false);
}

void set_auto_select_layer(int32_t, uint8_t on) {
    auto_select_layer_option = on ? 1 : 0;
    set_element_state(kElementAutoSelectLayer, on != 0, false);
    record_short_value(126, on ? 1 : 0);
}

void drop_floaters() {}
void apply_line_width_to_selection() {}
