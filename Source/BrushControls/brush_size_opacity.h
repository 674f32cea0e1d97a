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

// The size range in logarithmic form: the radius is e^(centre + half-range), the smallest radius
// e^(centre - half-range). These write the current variant.
extern int32_t size_center;
extern int32_t size_half_range;
extern int32_t shown_min_radius_fraction; // "Set Brush Size Plus Minus" (element 81)
extern int32_t shown_size_step;           // "Set Brush Size Step" (element 82)
void set_size_center(int32_t center);
void set_size_half_range(int32_t half_range);
// The smallest radius as a fraction of the radius; the half-range follows, the centre stays.
void set_min_radius_fraction(int32_t fraction);
void min_radius_fraction_changed();
void apply_min_radius_fraction();
// The size step (radius_log).
void set_size_step(int32_t step);
void size_step_changed();
void apply_size_step();

// Flips the current variant's use of the clone colour, records it (short value 18), shows it, and offers
// the clone elements while cloning or painting with the clone's colour.
void toggle_use_clone_color();
// Shows the use of the clone colour on element 341; while it is on with a brush in hand the colour
// swatches are disabled and the toolbar's Use Clone Color is lit.
void show_use_clone_color();
