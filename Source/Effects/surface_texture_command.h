#pragma once
// Effects > Surface Control > Apply Surface Texture and its two script commands: the engine of
// Effects/surface_texture.h over the area of the current layer or canvas, lit by the effect's own lights,
// set in the surface texture dialog (Effects/surface_texture_dialog.h) or played from a token, in one undo
// step. "new_apply_surface_texture" carries every parameter and light (and is the one recorded);
// "apply_surface_texture", the older form, one light from one of eight directions.
#include <cstdint>
#include <span>

#include "Base/effect_declaration.h"
#include "Effects/surface_texture.h"
#include "Scripts/script_registry.h"
#include "Strokes/surface_lighting.h"

constexpr uint16_t kNewSurfaceTextureOpcode = 156, kOldSurfaceTextureOpcode = 16;
constexpr int16_t kSurfaceTextureDialog = 33;

// One run's parameters: the engine's values and the lights with their exposure, as a token carries them.
struct surface_texture_run {
    surface_texture_params values;
    float exposure = 1.0f;
    int16_t light_count = 0;
    surface_light lights[kMaxLights] = {};
};

// The last run's parameters (a menu run starts from the program's, gathered afresh).
extern surface_texture_run surface_texture_last_run;
extern const effect_declaration surface_texture_effect;

// The program's parameters and the effect's lights as a run's, and back (the lighting table rebuilt).
void surface_texture_run_now(surface_texture_run* out);
bool install_surface_texture_run(const surface_texture_run& run);
// False for a run the engine cannot take: a light count outside 1..20, a value that is no finite number,
// a softening outside 0..50.
bool surface_texture_run_acceptable(const surface_texture_run& run);

// played_back 0: from the menu, with the dialog; 1: the program's parameters applied at once.
void surface_texture_command(int16_t played_back);
void surface_texture_menu_command();
// Writes the "new_apply_surface_texture" token of the program's parameters and lights to every recorder.
void record_surface_texture_token();

bool new_apply_surface_texture_handler(int16_t mode, script_session* session, script_token* token,
                                       void* context, int32_t alias);
bool apply_surface_texture_handler(int16_t mode, script_session* session, script_token* token, void* context,
                                   int32_t alias);
std::span<const script_command_handler> surface_texture_script_handlers();
