#pragma once
// Script commands of effects that keep their settings only (no engine applies them yet): playing one
// stores its values. "adjust_dye_concentration", "posterize" and "negative".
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

std::span<const script_command_handler> settings_only_script_handlers();
