/*
 * Accepts gradient, order and type choices without changing any state.
 */
#include "ColorManagement/gradient_choices.h"

void select_gradient_by_index(int16_t) {}
void set_gradient_order(int16_t) {}
void set_gradient_type(int16_t) {}
