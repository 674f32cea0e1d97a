#pragma once
// Brush choices tied to the pen in hand and the repeating dab fill of the brush code.
#include <cstdint>

// Chooses the brush variant kept for the pen that came into proximity (event data of the tablet hook).
void choose_pen_variant(const void* event_data);
// Stops the repeating dab fill.
void stop_repeating_dab_fill();
