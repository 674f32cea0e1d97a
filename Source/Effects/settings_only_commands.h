#pragma once
// Script commands of effects that keep their settings only (no engine applies them yet): playing one
// stores its values. "adjust_dye_concentration", "posterize", "negative", "maze" and "zoom_blur"
// (Effects/zoom_blur.h).
#include <cstdint>
#include <span>

#include "Scripts/script_registry.h"

struct dye_concentration_settings {
    double maximum = 0, minimum = 0;
    int16_t using_choice = 0; // an item of menu 122
};
extern dye_concentration_settings g_dye_concentration;

struct posterize_settings {
    int16_t levels = 0;
};
extern posterize_settings g_posterize;

// The maze: patterned and show-solution flags as 0 or 1, a pattern 0..3, the seed and thickness as
// written, two colours 0x00RRGGBB.
struct maze_settings {
    int16_t patterned = 0, patnum = 0, show_solution = 0;
    int32_t seed = 0;
    int16_t thickness = 0;
    uint32_t colour1 = 0, colour2 = 0;
};
extern maze_settings g_maze;

std::span<const script_command_handler> settings_only_script_handlers();
