#pragma once
// Broadcasts to UI elements by element id: every live instance of the element is redrawn or set.
#include <cstdint>

void redraw_element(int32_t element_id, int32_t flag);
void set_element_value(int32_t element_id, int32_t value, int32_t redraw);
// Number of redraw broadcasts an element has had (for tests and diagnostics).
uint32_t element_redraw_count(int32_t element_id);
