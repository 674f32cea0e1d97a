#include "Color/underpainting_settings.h"

#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"

underpainting_settings g_underpainting_settings;

void set_smart_blur(int32_t value) {
    g_underpainting_settings.smart_blur = value;
    set_element_value(kElementSmartBlurSlider, value, true);
}

void set_edge_amount(int32_t value) {
    g_underpainting_settings.edge_amount = value;
    set_element_value(kElementEdgeSlider, value, true);
}

void set_underpainting_style(int16_t style) {
    g_underpainting_settings.style = style;
}

void set_edge_effect_type(int16_t type) {
    g_underpainting_settings.edge_effect_type = type;
}
