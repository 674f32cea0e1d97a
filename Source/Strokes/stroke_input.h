#pragma once
// The program-wide state of a live brush stroke from the mouse or the tablet, as far as the stroke driver
// and the script's stroke commands read it, and the end of such a stroke.
#include <cstdint>

struct event_record;
struct VariantSwap;

struct stroke_input_state {
    uint8_t stroke_active;      // a stroke is being tracked in a document window
    uint16_t start_modifiers;   // modifier word of the starting click (0x800 option)
    uint8_t plugin_locked;      // the plug-in layer was locked for this stroke
    uint8_t plugin_own_picture; // the plug-in asked to be painted through its layer's own picture
};
extern stroke_input_state stroke_input;

// Ends the active stroke (event null when ended from elsewhere, such as an abort of the driver): the driver
// finishes the stroke and the variant swap ends. Nothing while no stroke is active.
void end_brush_stroke(event_record* event);
// The program's one variant swap of tablet strokes, made on first use.
VariantSwap* stroke_variant_swap();
