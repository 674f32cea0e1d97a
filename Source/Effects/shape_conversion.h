#pragma once
// Whether the selected shapes can be turned into a selection.
#include <cstdint>

// 1 when Convert To Selection can act; shape conversion is not built yet, so 0.
int16_t convert_to_selection_possible();
