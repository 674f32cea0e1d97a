#pragma once
// The pattern shift: Shift held with the grabber (or Space) on a canvas that wraps around drags its
// pattern cyclically under the mouse until the button is released, as one undo step and one
// "shift_pattern" token.
#include "Platform/DAR32_14/dar_events.h"

void shift_pattern_tool(const event_record* event);
