#pragma once
// Start-up of the picture services: the sampling buffers, the thumbnail list settings and the layer options.
#include <cstdint>

[[nodiscard]] bool alloc_sampling_buffers();
void load_thumb_list_settings();
void set_preserve_transparency(uint8_t on);
void set_pick_up_underlying_color(uint8_t on);
// The two layer options new layers and strokes start from.
extern uint8_t preserve_transparency_option;
extern uint8_t pick_up_underlying_color_option;
