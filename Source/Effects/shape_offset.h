#pragma once
// Moving a shape's outline by an offset, as commands that move shapes and their undo steps do.
#include <cstdint>

struct shape_layer;

// Moves every point of the shape's outline, its curve points and its holes by (dh, dv), 16.16 like the
// points, and recomputes the shape's bounds. Nothing for a shape without an outline.
void offset_shape(shape_layer* shape, int32_t dh, int32_t dv);
