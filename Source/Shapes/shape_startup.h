#pragma once
// Start-up of the shapes: their defaults (shape_layer.h) and buffers (curve_flattening.h), and the
// selection buffer here.

[[nodiscard]] bool alloc_shape_selection_buffer();
