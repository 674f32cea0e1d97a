#pragma once
// The floating-point control word: exceptions masked, as the program runs with them.
#include <cstdint>

uint32_t get_fpu_control();
// Loads a control word as given.
void set_fpu_control(uint32_t control_word);
