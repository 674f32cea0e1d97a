#pragma once
// The script commands of two threshold effects that keep their settings only: "apply_screen" (three
// colours, two thresholds and the source that chooses among them) and "pop_art" (the source, a screen
// scale, two colours, an inversion and a contrast). Playing a token stores its values.
#include <cstdint>
#include <span>

#include "Scripts/script_registry.h"

struct apply_screen_settings {
    uint32_t colour1 = 0, colour2 = 0, colour3 = 0; // 0x00RRGGBB
    double threshold1 = 0, threshold2 = 0;
    int16_t using_choice = 0; // an item of menu 123
};
extern apply_screen_settings g_apply_screen;

struct pop_art_settings {
    int16_t using_choice = 0; // an item of menu 525
    int32_t scale = 0;        // 16.16
    uint32_t colour1 = 0, colour2 = 0;
    int16_t inverted = 0; // 0 or 1
    double contrast = 0;
};
extern pop_art_settings g_pop_art;

std::span<const script_command_handler> screen_script_handlers();
