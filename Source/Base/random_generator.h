#pragma once
// The program's pseudo-random generator: the Park-Miller minimal standard over one global state.
// The same source is compiled into GessaryRIPLib, where it keeps a state of its own (the library
// exports none of these names), so saving or seeding the program's state never reaches the library's.
#include <cstdint>

extern int32_t random_state;
extern uint8_t random_seeded;

// One Park-Miller step with Schrage's factorisation; a pure function of the state.
int32_t random_step(int32_t state);
// Seeds the state on first use (millisecond tick count, 0x1234567 when that is 0); returns the state.
int32_t random_get_seed();
// Advances the global state by one step.
void random_next();
// Bits 15 to 30 of the state after one step.
uint16_t random_word();
// Twice the distance from 0x8000 of the mean of three words: 0..65536, small values far more likely.
int32_t random_mean3_deviation();
