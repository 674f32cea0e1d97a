#pragma once
// The brush size and opacity of the brush controls, and the two toggles that the brush commands flip:
// align to path and use clone colour.
#include <cstdint>

struct VariantSwap;

// The swap of the brush controls: while it has a target, the controls may set that variant instead of
// the current one. Made on first use by the brush size and opacity commands and kept to the end.
extern VariantSwap* brush_controls_swap;

// What the controls show: the size in pixels and the opacity (0.0 to 1.0).
extern float displayed_brush_size;
extern float displayed_brush_opacity;

// Size in 16.16 pixels, into the swap's target variant (to_target, when there is one) or the current
// variant; the controls show it and the dab is built again when next needed.
void set_brush_size(int32_t size, uint8_t to_target);
// Opacity 16.16 (1.0 full): with to_target, into the swap's target variant when there is one; without,
// into the displayed opacity and the home variant. Element 75 "Brush Opacity" shows the displayed one.
void set_brush_opacity(int32_t opacity, uint8_t to_target);
// Writes the displayed opacity into the home variant, records it (long value 2) and hands it to the
// brush engine.
void apply_brush_opacity();

// Flips the align-to-path option; element 411 shows it on only while a brush tool is current.
void toggle_align_to_path();
// Flips the current variant's use of the clone colour, records it (short value 18) and shows it on
// element 341.
void toggle_use_clone_color();
