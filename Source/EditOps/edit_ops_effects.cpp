/*
 * Collects the addresses of seven effect declarations in one constant table and returns a view of
 * it, which stays valid because the table has static storage.
 */
#include "EditOps/edit_ops_effects.h"

#include "EditOps/canvas_bounds.h"
#include "EditOps/color_mask_command.h"
#include "EditOps/fill_command.h"
#include "EditOps/mask_generation.h"
#include "EditOps/picture_flips.h"
#include "EditOps/resize_dialog.h"

namespace {
constexpr const effect_declaration* kEditOpsEffects[] = {
    &fill_effect,        &flip_horizontal_effect, &flip_vertical_effect, &generate_mask_effect,
    &canvas_size_effect, &resize_effect,          &color_mask_effect,
};
} // namespace

std::span<const effect_declaration* const> edit_ops_effects() {
    return kEditOpsEffects;
}
