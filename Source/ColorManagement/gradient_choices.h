#pragma once
// Gradient choices from the gradient palette's controls, and the printable colours effect.
#include <cstdint>

// The gradient selector's list and the gradient library are not built yet: no index names a gradient,
// and the order and type setters, which need a current gradient, change nothing.
void select_gradient_by_index(int16_t index);
void set_gradient_order(int16_t order);
void set_gradient_type(int16_t type);
