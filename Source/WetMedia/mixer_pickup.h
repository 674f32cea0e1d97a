#pragma once
// The colour mixer's services to the brush engine: the pick-up colours that a brush loaded from the mixer
// pad, and samples of the pad. Without a mixer pad nothing is sampled.
#include <cstdint>

constexpr int16_t kMaxPickupColors = 16;

// True when a sample point has been set on the mixer pad.
bool mixer_sample_point_set();
// Copies up to count stored pick-up colours (0x00RRGGBB) out; answers how many were copied.
int16_t get_pickup_colors(uint32_t* colors, int16_t count);
// Stores up to kMaxPickupColors colours.
void put_pickup_colors(const uint32_t* colors, int16_t count);
// Marks the stored pick-up colours usable or not; storing colours does not change it.
void set_pickup_valid(bool valid);
bool pickup_valid();
// The pad's colour at a pad position; false without a mixer pad.
bool mixer_sample_at(int16_t x, int16_t y, uint32_t* color);
