#pragma once
// Bringing every brush control up to date with the current variant: each shows the variant's value (or
// the value the brush controls keep for it) and is enabled only where its setting means something for
// the kind of brush in hand.
#include <cstdint>

// Set while the refresh runs.
extern uint8_t brush_controls_refreshing;

// The whole pass; answers the last enable state it sent (1 enabled, 0 disabled).
int16_t refresh_brush_controls();

// The kinds of brush the controls follow (by dab type, stroke type and method).
struct BrushControlConditions {
    bool computed, circular_computed, bristle, airbrush, liquid_ink, featured, jittered, grain, colour,
        angled, bleeding, resaturating, well, depth, wet;
};
BrushControlConditions brush_control_conditions();
