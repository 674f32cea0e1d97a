#pragma once
// Following the mouse after a press on a scroll bar of the window layer.
#include <cstdint>

#include "Platform/DAR32_14/dar_controls.h"

// Follows the mouse after a press at a local point of a visible, active scroll bar until the button is
// released (the release is taken from the queue; later input stays queued). An arrow or page part calls
// the action at each step with the control and the part, or 0 while the mouse is off that part. The
// thumb follows the mouse along the bar without an action; the value where it is released becomes the
// bar's value. The part pressed, or 0 when the press was not on a part of an active scroll bar.
int16_t track_scroll_bar(ControlHandle c, Point local, control_action_proc action);
