#pragma once
// The on/off state of UI elements by element id (buttons that stay pressed, check boxes), broadcast to
// every live instance of the element.
#include <cstdint>

void set_element_state(int32_t element_id, int32_t state, int32_t redraw);
// Elements never set are off.
int32_t element_state(int32_t element_id);
