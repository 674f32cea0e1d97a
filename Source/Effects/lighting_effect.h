#pragma once
// Effects > Surface Control > Apply Lighting and the "apply_lighting" script command: the area of the
// current layer or canvas lit by the lighting setup's lights (Effects/lighting_model.h), set up in the
// lighting dialog (Effects/lighting_dialog.h) or played from a token, in one undo step.
#include <cstdint>
#include <span>

#include "Base/effect_declaration.h"
#include "Platform/DAR32_14/dar_types.h"
#include "Scripts/script_registry.h"

constexpr uint16_t kApplyLightingOpcode = 62;
// What one token may carry: the most a compiled line announces.
constexpr int16_t kMostLightingLights = 1000;

struct lighting_light_values {
    float x = 0, y = 0, distance = 0;
    float direction_x = 0, direction_y = 0, direction_z = 0;
    float spread = 0, brightness = 0;
    uint32_t colour = 0;
};

// The run's parameters: the setup as values, the lights in ring order.
struct lighting_params {
    float exposure = 1, ambient_red = 1, ambient_green = 1, ambient_blue = 1;
    int16_t light_count = 0;
    lighting_light_values lights[kMostLightingLights];
};

extern lighting_params lighting_kept;
extern const effect_declaration lighting_effect;

// The lighting setup's lights and values as parameters, and back into the setup (its ring emptied first).
void lighting_params_from_setup(lighting_params* out);
bool lighting_setup_from_params(const lighting_params& p);
// False for parameters the engine cannot take: a light count outside 0..1000, a value that is no finite
// number, a spread of 0 or less.
bool lighting_params_acceptable(const lighting_params& p);

// The area the effect lights now: the current pixel layer's (its own coordinates) or the canvas's, and
// whether it comes from a selection mask; false when there is none.
struct picture;
bool lighting_area_now(picture** target, Rect* area, bool* through_mask);

// Runs the effect on the current document: the dialog first unless a script drives it, which lights the
// area with the lights the setup holds now. The setup is empty afterwards.
void run_lighting_effect(bool from_script);
void apply_lighting_menu_command();
// Records the token of the setup's lights to every recording session.
void record_apply_lighting_token();

bool apply_lighting_command(int16_t mode, script_session* session, script_token* token, void* context,
                            int32_t alias);
std::span<const script_command_handler> lighting_script_handlers();
