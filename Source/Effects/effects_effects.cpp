/*
 * Gathers the addresses of effect declarations defined elsewhere into one fixed table and hands it
 * out as a read-only span, so a caller can walk the effects without naming them.
 */
#include "Effects/effects_effects.h"

#include "Effects/auto_brushwork.h"
#include "Effects/drop_shadow.h"
#include "Effects/express_texture.h"
#include "Effects/focus_effects.h"
#include "Effects/fractal_texture_dialog.h"
#include "Effects/image_processor_command.h"
#include "Effects/lighting_effect.h"
#include "Effects/surface_texture_command.h"
#include "Effects/woodcut_command.h"
#include "Effects/sketch.h"

namespace {
// Being constexpr, the table needs no start-up code and its pointers are ready even during static
// initialisation; that says nothing of the declarations they point to. The array's length comes
// from its initialiser, so a new entry needs only its header and its address here.
constexpr const effect_declaration* kEffectsEffects[] = {&drop_shadow_effect,
                                                         &express_texture_effect,
                                                         &soften_effect,
                                                         &highpass_effect,
                                                         &sharpen_effect,
                                                         &image_processor_soften_effect,
                                                         &image_processor_sharpen_effect,
                                                         &image_processor_highpass_effect,
                                                         &fractal_texture_effect,
                                                         &lighting_effect,
                                                         &woodcut_effect,
                                                         &sketch_effect,
                                                         &auto_brushwork_effect,
                                                         &surface_texture_effect};
} // namespace

// The span copies nothing: it views the static array, so it stays valid for the whole run, and it
// takes its length, now 14, from the array's type. Callers meet the effects in table order.
std::span<const effect_declaration* const> effects_effects() {
    return kEffectsEffects;
}
