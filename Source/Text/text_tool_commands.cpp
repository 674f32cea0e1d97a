#include "Text/text_tool_commands.h"

#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Text/text_tool_settings.h"

namespace {
void keep(int32_t* setting, int32_t value, int16_t element) {
    *setting = value;
    set_element_value(element, value, false);
}
} // namespace

void set_text_tool_point_size(int32_t v) {
    keep(&g_text_tool.point_size, v, 334);
}
void set_text_tool_leading(int32_t v) {
    keep(&g_text_tool.leading, v, 332);
}
void set_text_tool_tracking(int32_t v) {
    keep(&g_text_tool.tracking, v, 337);
}
void set_text_tool_opacity(int32_t v) {
    keep(&g_text_tool.opacity, v, 333);
}
void set_text_tool_blur(int32_t v) {
    keep(&g_text_tool.blur, v, 325);
}
void set_text_tool_blur_direction(int32_t v) {
    keep(&g_text_tool.blur_direction, v, 326);
}
void set_text_tool_curve_centering(int32_t v) {
    keep(&g_text_tool.curve_centering, v, 328);
}

void set_text_tool_align(int16_t alignment) {
    g_text_tool.align = alignment;
    set_element_short_value(kElementTextAlign, static_cast<int16_t>(2 - alignment), false);
}

void set_text_tool_font(int16_t item) {
    g_text_tool.font_entry = item;
    set_element_short_value(kElementTextFont, static_cast<int16_t>(item - 1), false);
}

void set_text_tool_shadow_state(int16_t value) {
    g_text_tool.shadow_state = value;
    set_element_short_value(kElementTextShadowState, static_cast<int16_t>(2 - value), false);
}

void set_text_tool_settings_for(int16_t value) {
    g_text_tool.settings_target = value;
    set_element_short_value(kElementTextSettingsFor, static_cast<int16_t>(1 - value), false);
}

void set_text_tool_composite_method(int16_t method) {
    g_text_tool.composite_method = method;
    set_element_short_value(kElementTextCompositeMethod, method, false);
}

void set_text_tool_curve_style(int16_t style) {
    g_text_tool.curve_style = style;
    enable_element(style != 0, kElementTextCurveCentering, true);
    set_element_short_value(kElementTextCurveStyle, style, false);
}

void apply_text_tool_point_size() {}
void apply_text_tool_leading() {}
void apply_text_tool_tracking() {}
void apply_text_tool_opacity() {}
void apply_text_tool_blur() {}
void apply_text_tool_blur_direction() {}
void apply_text_tool_curve_centering() {}
void apply_text_tool_font() {}
