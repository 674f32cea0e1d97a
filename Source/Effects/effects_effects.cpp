#include "Effects/effects_effects.h"

#include "Effects/drop_shadow.h"
#include "Effects/focus_effects.h"

namespace {
constexpr const effect_declaration* kEffectsEffects[] = {&drop_shadow_effect, &soften_effect,
                                                         &highpass_effect, &sharpen_effect};
} // namespace

std::span<const effect_declaration* const> effects_effects() {
    return kEffectsEffects;
}
