#include "Palettes/tool_selection.h"

// The tools palette and its property bar are not built yet: no tool changes.
void select_tool(int16_t) {}
