#pragma once
// State the tool and brush commands keep.
#include <cstdint>

// Flipped by its command: while set, two tool commands clear and set the window layer's key option
// instead of choosing a tool.
extern uint8_t tool_key_mode;
