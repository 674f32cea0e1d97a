#pragma once
// The screen update of a running stroke: the engine reports every area it changed; the areas are united
// and redrawn at most once every 2 ticks while the stroke runs, and once more at its end, when wet paint
// takes effect. Rectangles are in the stroke target's coordinates.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct stroke_update_state {
    Rect stroke_bounds; // union of every rectangle reported for the current stroke
    uint8_t stroke_bounds_empty;
    Rect drawn_area; // union of what was redrawn since it was last emptied
    uint8_t drawn_area_empty;
    uint32_t last_update_tick; // tick of the last redraw; the engine context holds its address
    Rect pending_update;       // changed and not yet redrawn
    uint8_t pending_empty;
    uint8_t update_as_you_go; // areas are redrawn while the stroke runs
};

extern stroke_update_state stroke_update;

// Resets the rectangles and the redraw clock for a new stroke.
void reset_stroke_update();
// An engine callback: r changed; redrawn at once when force is set or 2 ticks have passed. Answers 0.
int16_t add_stroke_changed_rect(Rect* r, void* unused, uint8_t force);
// While the stroke runs and the engine reports nothing (the pen held still), what it reported last is
// redrawn once 2 ticks have passed since the last redraw.
void redraw_stroke_update_when_due();
// Shows what is pending and applies the wet paint effects. Answers 0.
int16_t finish_stroke_update();
