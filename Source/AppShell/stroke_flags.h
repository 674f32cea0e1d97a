#pragma once
// Flags that a finished brush stroke leaves for the main loop's idle refresh.
#include <cstdint>

// Set at a stroke's end: the next idle refresh (palettes due, mouse up) updates the layer and channel
// displays and clears it.
extern uint8_t stroke_changed_layers;
// The main loop's painting-activity flag: set when a brush stroke starts and when it ends; the main
// dispatcher reads and clears it.
extern uint8_t painting_activity;
