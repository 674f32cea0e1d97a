#pragma once
// The grid overlay's settings kept with the image effects: the colours (0x00RRGGBB) of the grid's
// horizontal and vertical lines, as the grid colour selectors show and set them, the id of a new grid
// preset and the snap switch.
#include <cstdint>

uint32_t grid_vertical_color();
uint32_t grid_horizontal_color();
// Stores the colour; the current document's front window redraws its picture area so the grid shows it.
void set_grid_vertical_color(uint32_t color);
void set_grid_horizontal_color(uint32_t color);

// A resource id that no 'PGPS' grid preset of the current resource file has yet, for a new preset.
int16_t new_grid_preset_id();

// Points of strokes, shapes, crops and text snap to the grid while it is shown and this is set (on from
// start-up); the View > Snap to Grid mark reads it.
extern uint8_t snap_to_grid_on;
// Inverts the snap switch.
void toggle_snap_to_grid();
