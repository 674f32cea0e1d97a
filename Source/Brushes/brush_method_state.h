#pragma once
// The brush method category the method menus show, what the current variant needs of the layer it paints
// on, and the Use Stroke Data switch.
#include <cstdint>

// Category 0..8 (8: the plug-in methods); element 55 "Brush Method" shows it.
int16_t get_brush_method();
void set_brush_method(int16_t method);
// The method pop-ups show the current variant's pen type as its method and submethod, and the controls
// that depend on the method follow; run whenever a variant is applied.
void apply_variant_method();

// True when the current variant (not an image hose) paints in a way that wants the layer's composite
// method switched to 1: a computed dab with a build-up method.
bool brush_wants_layer_method();
// Sets needs_method_0 (cover methods and the image hose) and needs_method_1 (build-up methods) for the
// current variant; both 0 for the rest.
void classify_brush_layer_method();
extern uint8_t needs_method_0;
extern uint8_t needs_method_1;

// While set and the kept stroke holds points, live strokes take their expression values from it.
extern uint8_t use_stroke_data;
