#pragma once
// Sizing a layer window from the mouse (its size box) and from its zoom box.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct layer_window;

// Follows the mouse after a press on the window's size box until the button is released, sizing the
// window's outline with the mouse; limits: top and left the smallest height and width of the content,
// bottom and right the largest. The new content size as (height << 16) | width, or 0 when it is the
// size the window had (the window itself is not sized).
int32_t grow_window(layer_window* w, Point start, const Rect* limits);
// Zooms the window: part 8 (zoom out) makes it fill its parent, part 7 (zoom in) gives it back the size
// and place it had before. The port rectangle follows.
void zoom_window(layer_window* w, int16_t part);
// True while the window is zoomed out to fill its parent.
bool is_window_zoomed(layer_window* w);
