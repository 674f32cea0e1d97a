#pragma once
// Whether the selected shapes can be turned into a selection.
#include <cstdint>

// 1 when the current document has a selected shape layer (inside open groups too) for Convert To Selection
// to act on, else 0. Open shapes count: converting them tells the user why they stay.
int16_t convert_to_selection_possible();
