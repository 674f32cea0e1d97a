// Least forms of the sampling buffers and thumbnail settings; the layer options are kept for the layer code.
#include "Pictures/picture_startup.h"

uint8_t preserve_transparency_option = 0;
uint8_t pick_up_underlying_color_option = 0;

bool alloc_sampling_buffers() {
    return true;
}
void load_thumb_list_settings() {}
void set_preserve_transparency(uint8_t on) {
    preserve_transparency_option = on ? 1 : 0;
}
void set_pick_up_underlying_color(uint8_t on) {
    pick_up_underlying_color_option = on ? 1 : 0;
}
