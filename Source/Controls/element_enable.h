#pragma once
// The enabled state of UI elements by element id, broadcast to every live instance of the element.
#include <cstdint>

void enable_element(bool enabled, int32_t element_id, int32_t redraw);
// Elements never touched are enabled.
bool element_enabled(int32_t element_id);
