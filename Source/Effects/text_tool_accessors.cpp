/*
 * Holds the text tool's settings in the global g_text_tool and keeps the palette controls in step
 * with them. Values arrive by two paths: a setter stores a value and passes it on to the controls,
 * while a bound slider holds the address of its setting and writes there without going through a
 * setter. register_text_tool_procs hands the element binders the tables that connect the sliders
 * and the font pop-up to the functions here. Applying a value to a text layer is a separate commit
 * call, which reset_text_tool makes after the setters that have one.
 */
#include "Effects/text_tool_accessors.h"

#include <cstring>

#include "Controls/custom_slider.h"
#include "Controls/element_binders.h"
#include "Controls/element_ids.h"
#include "Controls/element_roles.h"
#include "Controls/ui_elements.h"
#include "Scripts/script_token.h"
#include "Text/font_menu.h"
#include "Text/text_script_tokens.h"
#include "Text/text_tool_commands.h"
#include "Text/text_tool_settings.h"

namespace {

void keep(int32_t* setting, int32_t value, int16_t element) {
    *setting = value;
    set_element_value(element, value, false);
}

custom_slider* bind(custom_slider* slider, int32_t* setting) {
    // A null slider is handed back as it came, and the setting's change-open flag is left alone.
    if (slider == nullptr) return slider;
    // The slider keeps this address, so the setting must outlive it; the fields of g_text_tool are
    // global and do.
    slider->value = setting;
    clear_text_change_open(setting);
    return slider;
}

void record_header_alone(int16_t opcode) {
    // The last field counts the header itself, so a token without arguments carries just the
    // header size, the same number of bytes that is recorded.
    const script_token header{static_cast<uint16_t>(opcode), 0, kScriptTokenHeaderSize};
    record_token(&header, kScriptTokenHeaderSize, script_data_token);
}

// The three named sliders change their setting in place while dragged: the binders' change procedure
// hands the setting to the slider's command through the value found here.
int32_t* text_slider_setting(ConstStringPtr command) {
    if (command == nullptr) return nullptr;
    const struct {
        const char* name;
        int32_t* setting;
    } sliders[] = {
        {"Set Text Point Size", &g_text_tool.point_size},
        {"Set Text Tracking", &g_text_tool.tracking},
        {"Set Text Leading", &g_text_tool.leading},
    };
    // The command is a Pascal string: byte 0 is its length and the text follows without a
    // terminator. Lengths are compared first, so memcmp never reads past either text; "Set Text
    // Leading" matches only when byte 0 is 16.
    for (const auto& s : sliders)
        if (command[0] == std::strlen(s.name) && std::memcmp(command + 1, s.name, command[0]) == 0)
            return s.setting;
    // Any other command gets null, so only these three settings can be reached by name.
    return nullptr;
}

// By the slider commands' numbers: 479 "Set Text Point Size", 477 "Set Text Leading", 482 "Set Text
// Tracking"; the unnamed 478 (opacity), 471 (blur), 472 (blur direction) and 474 (curve centering).
const element_binding<slider_attach_fn> kTextSliderBinds[] = {
    {479, bind_text_point_size},      {477, bind_text_leading}, {482, bind_text_tracking},
    {478, bind_text_opacity},         {471, bind_text_blur},    {472, bind_text_blur_direction},
    {474, bind_text_curve_centering},
};
const element_binding<popup_setup_fn> kTextPopupSetups[] = {{kElementTextFont, register_text_font_popup}};
const element_procs kTextToolProcs{.popup_setups = kTextPopupSetups,
                                   .slider_binds = kTextSliderBinds,
                                   .slider_setting = text_slider_setting};

} // namespace

int16_t text_settings_target() {
    return g_text_tool.settings_target;
}

void set_text_point_size(int32_t v) {
    keep(&g_text_tool.point_size, v, kElementTextPointSize);
}
void set_text_leading(int32_t v) {
    keep(&g_text_tool.leading, v, kElementTextLeading);
}
void set_text_tracking(int32_t v) {
    keep(&g_text_tool.tracking, v, kElementTextTracking);
}
void set_text_opacity(int32_t v) {
    keep(&g_text_tool.opacity, v, kElementTextOpacity);
}
void set_text_blur(int32_t v) {
    keep(&g_text_tool.blur, v, kElementTextBlur);
}
void set_text_blur_direction(int32_t v) {
    keep(&g_text_tool.blur_direction, v, kElementTextBlurDirection);
}
void set_text_curve_centering(int32_t v) {
    keep(&g_text_tool.curve_centering, v, kElementTextCurveCentering);
}

void set_text_font_index(int16_t index) {
    g_text_tool.font_entry = index;
    // The control counts from 0 and the font menu from 1: entry 1 is stored as 1 and shown as 0.
    set_element_short_value(kElementTextFont, static_cast<int16_t>(index - 1), false);
}

float get_text_point_size() {
    // The setting is 16.16 fixed point, so a stored 1572864 comes out as 24.0 points.
    return static_cast<float>(g_text_tool.point_size) / 65536.0f;
}

CFont* get_text_tool_font() {
    if (font_menu() == nullptr) return nullptr;
    // Entries past the fifth are the separator and the more-fonts entry: no font of their own.
    return font_menu_font(g_text_tool.font_entry == 0 ? int16_t{1} : g_text_tool.font_entry);
}

custom_slider* bind_text_point_size(custom_slider* slider) {
    return bind(slider, &g_text_tool.point_size);
}
custom_slider* bind_text_leading(custom_slider* slider) {
    return bind(slider, &g_text_tool.leading);
}
custom_slider* bind_text_tracking(custom_slider* slider) {
    return bind(slider, &g_text_tool.tracking);
}
custom_slider* bind_text_opacity(custom_slider* slider) {
    return bind(slider, &g_text_tool.opacity);
}
custom_slider* bind_text_blur(custom_slider* slider) {
    return bind(slider, &g_text_tool.blur);
}
custom_slider* bind_text_blur_direction(custom_slider* slider) {
    return bind(slider, &g_text_tool.blur_direction);
}
custom_slider* bind_text_curve_centering(custom_slider* slider) {
    return bind(slider, &g_text_tool.curve_centering);
}

void register_text_font_popup(popup_item* popup) {
    if (popup == nullptr) return;
    // A sixth pop-up is left unbound: its menu stays the one it was made with.
    add_font_popup(popup);
    // The rebuild has to follow the joining, because it is what binds the pop-up to the menu.
    build_font_menu();
}

void record_text_to_shapes_token() {
    record_header_alone(kTextToShapesCommand);
}
void record_text_to_layers_token() {
    record_header_alone(kTextToLayersCommand);
}

void text_undo_hook() {}
void text_startup_hook() {}

void reset_text_tool() {
    constexpr int32_t one = 1 << 16;
    set_text_shadow_state(0);
    // The target goes back to 0, the text, before any value is committed, so the commits below do
    // not run with the shadow as their target.
    set_text_settings_target(0);
    set_text_align(0);
    // The commit calls take no value, so each setter must store its default before its commit
    // runs.
    set_text_blur(0);
    commit_text_blur();
    set_text_blur_direction(0);
    commit_text_blur_direction();
    set_text_composite_method(0);
    set_text_curve_style(0);
    set_text_curve_centering(0);
    commit_text_curve_centering();
    set_text_font_index(1);
    font_menu_choice();
    set_text_leading(one);
    commit_text_leading();
    set_text_opacity(one);
    commit_text_opacity();
    set_text_point_size(24 * one);
    commit_text_point_size();
    set_text_tracking(0);
    commit_text_tracking();
}

void register_text_tool_procs() {
    register_element_procs(kTextToolProcs);
}
