/*
 * Keeps each palette choice in the shared underpainting record and reruns the effect only when the
 * choice differs from the one last used. The sliders compare against applied values that are read
 * but not written here, while the pop-ups record their own previous index once the run returns.
 */
#include "Color/underpainting_settings.h"

#include <cstring>

#include "Color/underpainting.h"
#include "Controls/element_ids.h"
#include "Controls/element_roles.h"
#include "Controls/ui_elements.h"

void set_underpainting_smart_blur(int32_t value) {
    underpainting_state& s = underpainting();
    s.smart_blur = value;
    set_element_value(kElementSmartBlurSlider, value, true);
    // Compared as percents, so 32768 and 32800 (both about 50 %) count as equal; the new value is
    // stored and shown, but the fraction stays as it was.
    if (fixed_to_percent(s.smart_blur_applied) == fixed_to_percent(value)) return;
    s.smart_blur_fraction = value / 65536.0;
    run_underpainting();
}

void set_underpainting_edge_amount(int32_t value) {
    underpainting_state& s = underpainting();
    s.edge_amount = value;
    set_element_value(kElementEdgeSlider, value, true);
    if (fixed_to_percent(s.edge_amount_applied) == fixed_to_percent(value)) return;
    s.edge_fraction = value / 65536.0;
    // With edge type 0 the fraction is still updated, ready for a run after a type is picked.
    if (s.edge_type != 0) run_underpainting();
}

void set_underpainting_style(int16_t index) {
    if (index < 0 || index >= kUnderpaintingStyleCount) return;
    underpainting_state& s = underpainting();
    s.style = index;
    // Returning here also leaves the five colour settings as they stand, without reloading them
    // from the style.
    if (index == s.style_previous) return;
    const underpainting_style& chosen = s.styles[index];
    s.brightness = chosen.brightness;
    s.contrast = chosen.contrast;
    s.hue = chosen.hue;
    s.saturation = chosen.saturation;
    s.value = chosen.value;
    run_underpainting();
    s.style_previous = s.style;
}

void set_underpainting_edge_type(int16_t index) {
    if (index < 0 || index > 3) return;
    underpainting_state& s = underpainting();
    s.edge_type_chosen = index;
    if (index == s.edge_type_previous) return;
    s.edge_type = index;
    run_underpainting();
    s.edge_type_previous = s.edge_type_chosen;
}

namespace {

int32_t* underpainting_slider_value_for(const unsigned char* command) {
    if (command == nullptr) return nullptr;
    const auto named = [&](const char* name) {
        // The command is a length-prefixed string: the length byte must match before that many
        // bytes are compared, case included.
        return command[0] == std::strlen(name) && std::memcmp(command + 1, name, command[0]) == 0;
    };
    // The caller gets the address of the live field; writing through it does not trigger a run.
    if (named("Set Smart Blur")) return &underpainting().smart_blur;
    if (named("Set Edge Amount")) return &underpainting().edge_amount;
    return nullptr;
}

const element_procs kUnderpaintingProcs{.slider_setting = underpainting_slider_value_for};

} // namespace

void register_underpainting_element_procs() {
    register_element_procs(kUnderpaintingProcs);
}
