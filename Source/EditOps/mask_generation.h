#pragma once
// Generating a mask from the picture: one 8-bit value for each pixel of the operation area, from the paper
// grain, the clone source, the luminance or the distance from the current colour, stored in the current
// layer's transparency, the current mask or a new mask made for it; one undo step and its script token.
#include <cstdint>
#include <span>

#include "Base/effect_declaration.h"
#include "Platform/DAR32_14/dar_types.h"
#include "Scripts/script_registry.h"

struct picture;

// The sources of generate_source.
enum generate_mask_source : int16_t {
    generate_from_grain = 1,
    generate_from_clone_difference = 2,
    generate_from_clone_selection = 3,
    generate_from_luminance = 4,
    generate_from_clone_luminance = 5,
    generate_from_colour_distance = 6,
};

// Kept from one use to the next for the run of the program.
extern int16_t generate_source;    // 1..6
extern bool generate_inverted;     // store 255 minus each value
extern bool generate_limit_to_selection; // set by each run: the operation area is not a rectangle

// The source a run can take: without a clone source the clone sources become the luminance, and the clone
// source's selection needs selected paths or a selection mask on it.
int16_t usable_generate_source(int16_t source);
// The settings of a run: the source (1..6) and whether 255 minus each value is stored.
struct generate_mask_params {
    int16_t source = generate_from_luminance;
    int16_t inverted = 0;
};
// Auto Mask as an effect (an apply engine with its own dialog and its token of two names); the kept
// settings are generate_source and generate_inverted.
extern const effect_declaration generate_mask_effect;
// Generate mask on the current document; from_script skips the dialog, takes the kept settings and
// commits layers unasked.
void run_generate_mask(bool from_script);
// The row engine over area (the target's coordinates) into the current channel; false without its runs
// (error 11 reported) or when the user stopped it, with rows already written left to the caller's step.
bool generate_mask_rows(picture* target, Rect* area, int16_t source, bool inverted);
// The "generate_mask" token with the source and the flag, to every recording session.
void record_generate_mask(int16_t source, bool inverted);
// Dialog 118's own part once its fields are shown: the hidden item hidden, the clone sources offered only
// where they can be had.
void generate_mask_dialog_opened(void* dialog, void* params);
// "generate_mask" and "generate_selection".
std::span<const script_command_handler> generate_mask_script_handlers();
