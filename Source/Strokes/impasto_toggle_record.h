#pragma once
// The impasto display toggle as a script token: {298, 0, 10} and the new state as a 16-bit value.
#include <cstdint>

constexpr uint16_t opcode_impasto_toggle = 298;

// Records the toggle to every recording session; visible is 0 or 1.
void record_impasto_toggle(uint8_t visible);
