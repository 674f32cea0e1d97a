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
#include "Platform/DAR32_14/dar_types.h"
#include "Scripts/script_registry.h"

constexpr uint16_t kMotionBlurOpcode = 9, kSharpenOpcode = 20, kSoftenOpcode = 21, kHighpassOpcode = 22;

struct canvas;
struct picture;

// The current target of the current document as the focus effects and the image processor work on it: a
// mask channel in the document's coordinates, else the current pixel layer or the canvas, with the
// operation area in the target's coordinates.
struct focus_target {
    canvas* doc = nullptr;
    picture* layer = nullptr;  // the current layer when it is the target
    picture* target = nullptr; // the layer or the canvas
    Rect area{};
    bool mask = false, transparency = false;
    bool whole = false;    // the whole target or a rectangular selection: no selection blend
    bool weighted = false; // a soften of a layer made with margins that keeps its coverage
};

// A layer of another kind, or one with a pending transform, made plain pixels: asked from the menu,
// unasked from a script. False when the layer is a group or the commit was refused.
bool commit_focus_layer(effect_run how);
// The target (committing the layer unasked when it must be); soften decides whether it is weighted.
// False when there is none (no document, a group, a layer of another kind).
bool choose_focus_target(bool soften, focus_target* out);

// One run over the current target inside one undo step of the command: a soften of a weighted or
// transparency target first grows the areas by margin (not the area itself under a selection); the
// engine's false takes back the grown areas and fails the run (*failed), as a step that could not keep
// the pixels does (message 11). After success the step is committed and the area redrawn.
struct focus_target_run {
    int16_t command = 0;
    bool soften = false;
    int16_t margin = 0;
    bool (*engine)(const focus_target& target, const void* data) = nullptr;
    const void* data = nullptr;
};
bool run_on_focus_target(const focus_target_run& run, bool* failed);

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
