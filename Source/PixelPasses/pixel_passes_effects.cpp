/*
 * Lists the effect declarations of the pixel passes in one constant table of pointers. The
 * returned span stays valid for the whole run, and an effect missing from the table is not handed
 * out.
 */
#include "PixelPasses/pixel_passes_effects.h"

#include "PixelPasses/adjust_colors.h"
#include "PixelPasses/brightness_contrast.h"
#include "PixelPasses/correct_colors.h"
#include "PixelPasses/distort.h"
#include "PixelPasses/equalize.h"
#include "PixelPasses/fade.h"

namespace {
constexpr const effect_declaration* kPixelPassesEffects[] = {
    &equalize_effect,
    &fade_effect,
    &distort_effect,
    &brightness_contrast_effect,
    &correct_colors_effect,
    &adjust_colors_effect,
};
} // namespace

std::span<const effect_declaration* const> pixel_passes_effects() {
    return kPixelPassesEffects;
}
