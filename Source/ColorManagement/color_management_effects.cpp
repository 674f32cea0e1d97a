#include "ColorManagement/color_management_effects.h"

#include "ColorManagement/enforce_printables.h"

namespace {
constexpr const effect_declaration* kColorManagementEffects[] = {
    &enforce_printables_effect,
};
} // namespace

std::span<const effect_declaration* const> color_management_effects() {
    return kColorManagementEffects;
}
