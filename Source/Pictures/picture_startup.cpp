// Least forms of the sampling buffers and thumbnail settings; the two layer options of the Layers palette,
// shown on their check boxes and recorded.
#include "Pictures/picture_startup.h"

#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Scripts/script_token.h"

namespace {
constexpr uint16_t kPreserveTransparencySlot = 127;
constexpr uint16_t kPickUpColorSlot = 129;
} // namespace

uint8_t preserve_transparency_option = 0;
uint8_t pick_up_underlying_color_option = 0;

bool alloc_sampling_buffers() {
    return true;
}
void load_thumb_list_settings() {}
void set_preserve_transparency(uint8_t on) {
    preserve_transparency_option = on ? 1 : 0;
    set_element_state(kElementPreserveTransparency, on != 0, true);
    record_short_value(kPreserveTransparencySlot, preserve_transparency_option);
    if (pick_up_underlying_color_option)
        record_short_value(kPickUpColorSlot, pick_up_underlying_color_option);
}
void set_pick_up_underlying_color(uint8_t on) {
    pick_up_underlying_color_option = on ? 1 : 0;
    set_element_state(kElementPickUpUnderlyingColor, on != 0, true);
    record_short_value(kPickUpColorSlot, pick_up_underlying_color_option);
}
