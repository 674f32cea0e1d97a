#pragma once
// The outline of a window being dragged: an inverting frame in the grey pattern around a content
// rectangle, with room for a title bar.
#include "Platform/DAR32_14/dar_ports.h"

// With port current, inverts a frame around r grown by 1 pixel on every side and by 12 more at the top;
// then the pen is normal again and window_port (when given) is made current. Drawing it twice takes it
// away. Through the screen port (get_screen_port) r is in global coordinates and the frame shows over
// every window.
void xor_window_outline(GrafPtr port, GrafPtr window_port, const Rect* r);
