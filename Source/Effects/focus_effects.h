#pragma once
// The recordable focus effects: "soften", "highpass" and "sharpen" run the aperture filter
// (Effects/aperture_filter.h) over the current target of the current document inside one undo step and
// record their tokens; "motion_blur" only keeps its three settings. They have no menu items of their
// own: the interactive soften and sharpen are the image processor's. Each played token is held to the
// ranges its text line is (a value that is no number refuses it); a run that fails (memory, a stop, a
// mask channel without its mask) leaves no step and no token, and fails its token.
#include <cstdint>
#include <span>

#include "Base/effect_declaration.h"
#include "Scripts/script_registry.h"

constexpr uint16_t kMotionBlurOpcode = 9, kSharpenOpcode = 20, kSoftenOpcode = 21, kHighpassOpcode = 22;

struct focus_radius_values {
    float radius = 3.0f;
};
struct sharpen_values {
    float radius = 3.0f;
    float highlight = 1.0f; // gain where a pixel is brighter than its neighbourhood, 0..1
    float shadow = 1.0f;    // gain where it is darker
};
struct motion_blur_values {
    float radius = 10.0f;
    float angle = 0.0f; // radians
    float thinness = 0.1f;
};

// The settings, for the whole run of the program; played tokens change them.
extern focus_radius_values soften_settings;
extern focus_radius_values highpass_settings;
extern sharpen_values sharpen_settings;
extern motion_blur_values motion_blur_settings;

extern const effect_declaration soften_effect;
extern const effect_declaration highpass_effect;
extern const effect_declaration sharpen_effect;

// Apply the effect with its current settings: true when it was applied.
uint8_t run_soften();
uint8_t run_highpass();
uint8_t run_sharpen();
// Write the effect's token from the current settings to every recording session.
void record_soften();
void record_highpass();
void record_sharpen();

// The script commands, modes 0-4.
bool soften_command(int16_t mode, script_session* session, script_token* token, void* context, int32_t alias);
bool highpass_command(int16_t mode, script_session* session, script_token* token, void* context,
                      int32_t alias);
bool sharpen_command(int16_t mode, script_session* session, script_token* token, void* context,
                     int32_t alias);
bool motion_blur_command(int16_t mode, script_session* session, script_token* token, void* context,
                         int32_t alias);
// The four, for the registry's owners.
std::span<const script_command_handler> focus_script_handlers();
