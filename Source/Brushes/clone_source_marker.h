#pragma once
// The cross-hair that marks, in the clone source's window, where a clone stroke reads.
#include <cstdint>

// The marker is drawn (XOR) at this source position; forgetting it clears the flag without drawing.
extern uint8_t clone_source_marker_shown;
extern int16_t clone_source_marker_x, clone_source_marker_y;

// Moves the marker to (x, y) in the clone source's coordinates.
void move_clone_source_marker(int16_t x, int16_t y);
// Takes the marker off the screen.
void erase_clone_source_marker();
