#pragma once
// What the brush engine reads of the brush controls palette: its current dab object and its record, and
// the mouse values that stand in for pen data a pointing device does not report.
#include <cstdint>

struct BrushDab;
class DabMethodObject;

// The engine fills both at start-up: its current dab object and its table of 20 dab method objects.
extern BrushDab* brush_controls_dab;                 // the palette's current dab object, or null
extern DabMethodObject** brush_controls_dab_methods; // the engine's method objects, or null
struct brush_controls_record {
    int16_t shown_panel; // the panel of the palette on view
    uint8_t expanded;    // the palette shows its full panel
};
extern brush_controls_record brush_controls;

// Pressure and wheel assumed for the mouse, 16.16 (the mouse expression controls).
extern int32_t mouse_pressure;
extern int32_t mouse_wheel;

// "Toggle Align to Path" (element 411): strokes follow a shape layer's path.
extern uint8_t align_to_path_toggle;
// True while the toggle is on; a document without a shape layer switches it off (and its element).
bool align_to_path_on();
// Run whenever the Layers palette is brought up to date: without a shape layer in the current document
// the toggle and its element go off. Whether there is a shape layer.
bool clear_align_without_shapes();
