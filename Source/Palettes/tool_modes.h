#pragma once
// The mode of the tools that have one (the adjusters and selection tools, kinds 2 and 5 to 8), kept per
// tool kind.
#include <cstdint>

// The current tool's mode; 0 for tools without one.
int16_t get_tool_mode();
// Sets the current tool's mode; nothing for tools without one.
void set_tool_mode(int16_t mode);
