#pragma once
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

// The user-abort poll of long operations: Escape or Command-period waiting in the event queue.

// Looks ahead in the queue without taking events; after a cancel, throws the pending mouse and key events
// away and latches the abort. Returns the latched flag.
bool check_user_abort();
// Long operations clear the latch when they start or finish.
void set_user_abort_latched(bool latched);
bool user_abort_latched();

// Waiting while the mouse is pressed, for press-and-drag handling.
struct layer_port;
// Result 2: the button was released (its mouse-up is taken; point holds where it went up); 5: the mouse
// moved (point holds the new position). Points are local to the port.
void wait_mouse_change(layer_port* port, Point* point, int16_t* result);
// As wait_mouse_change without sleeping, with a limit in seconds (0 means 99999); result 8 when the limit
// passes. Flag bit 0 leaves the mouse-up queued. modifiers (when given) receives the current modifiers.
void wait_mouse_change_timed(layer_port* port, int16_t flags, int16_t seconds, Point* point, uint16_t* modifiers,
                             int16_t* result);
