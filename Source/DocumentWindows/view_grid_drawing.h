#pragma once
// The grid lines that cross a window rectangle, drawn anti-aliased into a 32-bit buffer of that
// rectangle's size (top-down rows), as the view's band drawing needs them.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct canvas;

void draw_grid_into_buffer(const canvas* c, uint32_t* buffer, const Rect& window);
