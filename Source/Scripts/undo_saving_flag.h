#pragma once
// Whether an undo step is open that saves tiles before their first write; the brush engine reads it.
#include <cstdint>

extern uint8_t undo_saving;
