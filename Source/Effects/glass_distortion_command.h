#pragma once
// "glass_distortion": the script command that carries the glass distortion's settings (the picture moved
// by a height map from the paper grain, the luminance or a mask). Playing a token stores them; no engine
// applies them.
#include <cstdint>

struct script_session;
struct script_token;

// The height source (using) and the map and quality are items of their menus; direc (radians) and soften
// are 16.16; inv and behind are 0 or 1.
struct glass_distortion_settings_record {
    float scale = 0;
    int16_t using_source = 0;
    float normalize = 0;
    int16_t nsamples = 0;
    uint8_t inv = 0;
    int32_t direc = 0;
    int16_t quality = 0;
    int32_t soften = 0;
    int16_t map = 0;
    uint8_t behind = 0;
};
extern glass_distortion_settings_record glass_distortion_settings;

bool glass_distortion_command(int16_t mode, script_session* session, script_token* token, void* context,
                              int32_t alias);
