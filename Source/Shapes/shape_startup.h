#pragma once
// Start-up of the shapes: their defaults and buffers.
#include <cstdint>

void init_shape_defaults();
[[nodiscard]] bool init_shape_buffers();
[[nodiscard]] bool alloc_shape_selection_buffer();
