#pragma once
// The auto-painting palette's playback settings and its Play and Stop buttons.
#include <cstdint>

struct autopaint_playback_settings {
    int32_t randomness = 0xCCCD; // 16.16: varied values lie in v (1 - r) .. v (1 + r)
    int32_t pressure = 0xD99A;   // factor on every point's pressure
    int32_t length = 0xC000;     // scale of the stroke about its centre
    int32_t direction = 0x32440; // rotation about the centre, radians
    int32_t size = 0xC000;       // factor on the brush radius while auto-painting
    uint8_t pressure_random = 1;
    uint8_t length_random = 1;
    uint8_t direction_random = 1;
    int32_t stroke_number = 1;     // choice + 1
    void* stroke_points = nullptr; // the kept points, parked while a run paints a working copy of them
    uint8_t playing = 0;           // an auto-painting run is in progress: copies are varied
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
// Chooses stroke index + 1 and loads that item of the strokes menu as the kept stroke, checked there.
void set_autopaint_stroke(autopaint_playback_settings* settings, int16_t index);
// Shows Playing off and Stopping on, paints varied copies of the kept stroke until a click (without a
// kept stroke, the chosen stroke is loaded first; nothing when there is none), then shows Playing on again.
void play_autopaint_script(autopaint_playback_settings* settings);
// Shows Playing on and Stopping off.
void stop_autopaint_script(autopaint_playback_settings* settings);
// Brings the palette's controls in line with the settings and the documents, as the layer controls are
// refreshed: the three variation boxes show their flags, Playing is on and Stopping off, and both buttons
// are enabled only while a document is open.
void refresh_auto_paint_controls();
