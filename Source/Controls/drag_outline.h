#pragma once
// Dragging the outline of a rectangle across the screen from a press inside it.
#include <cstdint>

#include "Platform/DAR32_14/dar_drag_outline.h"
#include "Platform/DAR32_14/dar_types.h"

// rect and press are in the current port's coordinates. Waits until the mouse leaves the square of half-size
// slop around the press: 0 when the button is released first. Then drags the rectangle's outline; 1 when
// the drag was abandoned or ends inside the rectangle (or in the strip above the first monitor), 2 when it
// ends elsewhere. offset (vertical, horizontal) receives the distance moved once the outline was dragged.
int16_t drag_rect_outline(const Rect* rect, Point press, int16_t slop, Point* offset,
                          drag_action_proc action);
