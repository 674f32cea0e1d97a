#pragma once
// The layer's mouse tracking: while it is on, a drag that started in a window keeps reporting to the
// program even when the mouse leaves the window (the press already holds the mouse for its window; this
// records that a tool asked for it).
#include <cstdint>

void set_mouse_tracking(int16_t on);
bool mouse_tracking_on();
