#pragma once
// Choosing the tool in hand from the tools palette's numbering (1 to 26).
#include <cstdint>

// Makes the tool current: the tool property bar shows its page and the tool takes its own state.
void select_tool(int16_t tool);
