#pragma once
// The auto-painting palette's playback settings and its Play and Stop buttons.
#include <cstdint>

struct autopaint_playback_settings {
    int32_t randomness = 0; // 16.16
    int32_t pressure = 0;
    int32_t length = 0;
    int32_t direction = 0;
    int32_t size = 0;
    uint8_t pressure_random = 0;
    uint8_t length_random = 0;
    uint8_t direction_random = 0;
    int32_t stroke_number = 0; // choice + 1
    void* stroke_points = nullptr;
    uint8_t playing = 0;
};

// The settings, made on first use.
autopaint_playback_settings* get_playback_settings();

void set_autopaint_randomness(int32_t value);
void set_autopaint_pressure(int32_t value);
void set_autopaint_length(int32_t value);
void set_autopaint_direction(int32_t value);
void set_autopaint_size(int32_t value);
// Each keeps its byte and shows it as a state on element 425, 426 or 427.
void set_autopaint_pressure_random(uint8_t on);
void set_autopaint_length_random(uint8_t on);
void set_autopaint_direction_random(uint8_t on);
// Chooses stroke index + 1; the stored strokes are not built yet, so no points are loaded.
void set_autopaint_stroke(autopaint_playback_settings* settings, int16_t index);
// Shows Playing off and Stopping on; without a loaded stroke (none can be loaded yet) it ends there.
void play_autopaint_script(autopaint_playback_settings* settings);
// Shows Playing on and Stopping off.
void stop_autopaint_script(autopaint_playback_settings* settings);
