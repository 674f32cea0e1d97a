#pragma once
// The mixer's pick-up colours on the brush. A stroke that starts while the program takes pick-up colours
// ("Use Pick-up Color" on) carries the mixer's pick-up strip, or, when the mixer holds none but its dropper
// remembered a pad point, the pad's colours along the row through that point at the brush's width. Each dab
// of the stroke is painted with the strip's colours across it, from the stroke's left to its right (the
// strip's flag byte turns the order round, as the mixer's bristles lie), each over the current colour by
// the paint it holds. A colour chosen in the program lets the strip go.
#include <cstdint>

constexpr int kPickupStripColors = 100;

// At a stroke's first point, for a brush of this radius: loads the strip when the program offers one.
void pickup_stroke_begin(float radius);
// The stroke ended: the brush holds no strip.
void pickup_stroke_end();
bool pickup_strip_loaded();
// The place on the path whose dabs the strip colours: its centre, the unit axis from the strip's first
// side to its last and the half-width across it (pixels).
void pickup_set_place(float x, float y, float axis_x, float axis_y, float half_width);
// Colours of the n pixels from column x0 of row y (target pixels) for the current place, each strip
// colour laid over current (0x00RRGGBB) by its coverage.
void pickup_row_colours(int y, int x0, int n, uint32_t current, uint32_t* out);
// The strip colour (0xAARRGGBB, AA the coverage as the mixer keeps it) for a pixel centre.
uint32_t pickup_colour_at(float x, float y);
// The strip as loaded, kPickupStripColors entries, and its flag byte (tests).
const uint32_t* pickup_strip_colours(uint8_t* flag);
