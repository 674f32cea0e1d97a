#pragma once
// Brush tracking: four values measured from a sample stroke, 16.16. Two of them shape the pen's pressure
// response: raw pressures at or above pressure_scale (a fraction of the tablet's range) give full
// pressure, and pressure_power is the exponent of the curve below it. They are kept in the preferences
// file as 'BTST' id 0, each value big-endian.
#include <cstdint>

extern int32_t velocity_scale; // 100.0 by default
extern int32_t velocity_power; // 0.34375 by default
extern int32_t pressure_scale; // 1.0 by default
extern int32_t pressure_power; // 2.0 by default

struct tracking_settings {
    int32_t velocity_scale;
    int32_t velocity_power;
    int32_t pressure_scale;
    int32_t pressure_power;
};
constexpr tracking_settings kDefaultTracking{0x640000, 0x5800, 0x10000, 0x20000};

void get_tracking_settings(tracking_settings* out);
// Takes the four values, rebuilds the pressure table and saves them.
void set_tracking_settings(const tracking_settings* settings);
// 'BTST' id 0 of the preferences file (load_tracking_settings is declared with the stroke start-up); a
// missing or damaged resource gives the defaults. The forms with a file take that resource file.
void save_tracking_settings();
void save_tracking_settings_to(int16_t file);
void load_tracking_settings_from(int16_t file);

// One packet of a sample stroke: position (16.16, dialog coordinates), time (ticks) and raw pressure
// (16.16 fraction of the tablet's range).
struct tracking_sample {
    int32_t x, y;
    int32_t time;
    int32_t pressure;
};
// The sample stroke measured into settings: the top speed and pressure become the scales and the
// averages set the powers (so the average maps to half), each held to its slider's range. A pair whose
// average equals its top (or whose top is not above 0) stays as it was. False when no packet counted.
bool measure_tracking_sample(const tracking_sample* samples, int32_t count, tracking_settings* settings);
