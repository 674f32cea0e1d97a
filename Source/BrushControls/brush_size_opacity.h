#pragma once
// The brush size that the brush size commands set in pixels, and the use-clone-colour switch. The swap of
// the brush controls is the brush preview's (get_preview_variant_swap); the opacity is set by
// set_brush_opacity and apply_brush_opacity (brush_setting_commands.h).
#include <cstdint>

// The size the controls show, in pixels.
extern float displayed_brush_size;

// Size in 16.16 pixels, into the swap's target variant (to_target, when there is one) or the current
// variant; the controls show it and the dab is built again when next needed.
void set_brush_size(int32_t size, uint8_t to_target);

// Flips the current variant's use of the clone colour, records it (short value 18) and shows it on
// element 341.
void toggle_use_clone_color();
