#pragma once
// The floating-point control word: exceptions masked, as the program runs with them. Callers save the word,
// set their own (around plug-ins, for example) and restore it.
#include <cstdint>

uint32_t get_fpu_control();
// Loads a control word as given.
void set_fpu_control(uint32_t control_word);

// Procedures that do nothing, for tables and start-up steps where no action is wanted.
void no_action(void* argument);
void no_action();
