#pragma once
// Brush choices tied to the pen in hand and the repeating dab fill of the brush code.
#include <cstdint>

// The pen that came into proximity (event data of the tablet hook): during a stroke the stroke is
// suspended, the brush variant kept for that pen end applied, and the stroke resumed with it.
void choose_pen_variant(const void* event_data);
// Makes the brush variant kept for a pen end (1 stylus, 2 eraser) current; nothing while none is kept.
void apply_pen_variant(int32_t pointer_type);
// Stops the repeating dab fill.
void stop_repeating_dab_fill();
