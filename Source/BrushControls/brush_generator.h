#pragma once
// The brush controls' own random generator, apart from the program's main one: scripts record its state
// and seed it again, so that a replayed stroke draws the same random variation.
#include <cstdint>

// A seed of 0 or below, which the generator cannot step from, becomes 0x1234567.
void seed_brush_generator(int32_t seed);
// The current 32-bit state.
int32_t brush_generator_state();
// One step of the generator; its new state.
int32_t brush_generator_next();
