/*
 * Collects this folder's effect declarations in one constant table and returns a view of it.
 */
#include "ColorManagement/color_management_effects.h"

#include "ColorManagement/enforce_printables.h"
#include "ColorManagement/express_in_image.h"

namespace {
// Static storage keeps the returned span valid.
constexpr const effect_declaration* kColorManagementEffects[] = {
    &express_in_image_effect,
    &express_in_image_legacy_effect,
    &enforce_printables_effect,
};
} // namespace

std::span<const effect_declaration* const> color_management_effects() {
    return kColorManagementEffects;
}
