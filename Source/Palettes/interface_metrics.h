#pragma once
// The interface metrics: 'P3IN' 0 of the start-up resource file, 20 bytes (converted to the program's
// byte order by the resource layer). The program runs with the built-in values; the resource is read and
// written only on request.
#include <cstdint>

struct interface_metrics {
    int16_t knob_shadow_dh = 3; // the narrow sliders' knob shadow offset
    int16_t knob_shadow_dv = 3;
    int16_t shadow_width = 6;                   // of the knob shadow and of the mini buttons' pressed look
    int16_t kept_a = 2, kept_b = 2, kept_c = 4; // stored with the metrics only
    uint32_t kept_color = 3830368;
    uint32_t outside_picture_color = 0x606060; // 0x00RRGGBB around the canvas
};

constexpr int32_t kInterfaceMetricsBytes = 20;

interface_metrics& current_interface_metrics();
// Reads 'P3IN' 0 of the file into the metrics when it is there and whole (20 bytes or more); the current
// resource file is given back.
void load_interface_metrics(int16_t file);
// Writes the metrics as 'P3IN' 0 of the file: one of exactly 20 bytes is reused, one of another size
// replaced. Nothing is written without memory or a file open for writing.
void save_interface_metrics(int16_t file);
