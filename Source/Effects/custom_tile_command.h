#pragma once
// "custom_tile": the script command that carries the custom tile effect's settings (flat tiles parted by
// grout, their outlines from bricks, a pattern, the clone source's luminance, the paper grain or a mask).
// Playing a token stores them; no engine applies them.
#include <cstdint>

struct script_session;
struct script_token;

// The line source is an item of menu 527; the grout colour is 0x00RRGGBB; use_grout is 0 or 1; the other
// values are 16.16 (the angle in degrees).
struct custom_tile_settings_record {
    int16_t using_source = 0;
    uint32_t grout_colour = 0;
    uint8_t use_grout = 0;
    int32_t blur_radius = 0, blur_passes = 0, thickness = 0, brick_width = 0, brick_height = 0;
    int32_t angle = 0, scale = 0, threshold = 0;
};
extern custom_tile_settings_record custom_tile_settings;

bool custom_tile_command(int16_t mode, script_session* session, script_token* token, void* context,
                         int32_t alias);
