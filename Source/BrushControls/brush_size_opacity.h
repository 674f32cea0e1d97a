#pragma once
// The brush size controls and the use-clone-colour switch. The size is swap-aware: it is kept for the
// user's own (home) variant and for the variant of the tool in hand (the target, while that tool has one
// of its own), each as the logarithm of its radius that the Brush Size slider shows. The swap of the brush
// controls is the brush preview's (get_preview_variant_swap); the opacity and grain are set by
// set_brush_opacity and set_brush_grain (brush_setting_commands.h).
#include <cstdint>

// ln(radius) of the home variant and of the target variant, 16.16.
extern int32_t shown_size;
extern int32_t target_shown_size;
// The home variant's radius after the last size change, in pixels.
extern float displayed_brush_size;

// Radius in 16.16 pixels, into the target variant (to_target; nothing without one) or the home variant;
// the slider then shows the home size and both radii follow their shown sizes.
void set_brush_size(int32_t size, uint8_t to_target);
// The slider's logarithmic value into the target's or the home variant's shown size, then as above.
void set_size_shown(int32_t value, uint8_t to_target);
// Both radii from their shown sizes; the dab preview and the slider redraw at once.
void brush_size_changed();
// Records the home radius (long slot 105) and rebuilds the dab when it needs it.
void commit_brush_size();

// Flips the current variant's use of the clone colour, records it (short value 18) and shows it on
// element 341.
void toggle_use_clone_color();
