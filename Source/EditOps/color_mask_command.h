#pragma once
// Colour mask and colour select: a new mask channel, or a new selection, of how near each pixel's colour
// lies to the reference colour (Color/color_mask.h), in one undo step with its token "color_mask" or
// "color_select". Colour mask runs through dialog 139 from the menu; colour select runs at once.
#include <span>

#include "Base/effect_declaration.h"
#include "Color/color_mask.h"
#include "Platform/DAR32_14/dar_types.h"
#include "Scripts/script_registry.h"

struct canvas;
struct picture;

// Apply engine with its own dialog and its token of two names; the kept settings are color_mask_settings.
extern const effect_declaration color_mask_effect;

// from_script: no dialog, the kept settings, layers committed unasked. select: a selection in place of a
// new mask. The membership tables must be built (the runner's engine builds them from its parameters).
void run_color_mask(bool from_script, bool select);

// The pass over area (the target's coordinates) with the built tables: into the current mask channel
// (colour mask), the canvas's selection (colour select), or, with preview set, tinting the open effect
// preview. False when its rows could not be had (error 11) or the user stopped it.
bool color_mask_rows(picture* target, const Rect& area, bool select, bool preview);

// The token (opcode 109; extra 1 for "color_mask", 0 for "color_select") to every recording session.
void record_color_mask(bool select, const color_mask_params& p);

// Maps a point of the document window (local) to the picture, for the dialog's pick of the reference
// colour by a click in the document; the document windows lie above this folder: the shell installs it
// (install_shell_hooks). Until then a click in the document picks nothing.
using color_mask_window_mapper = Point (*)(const canvas* c, Point window);
void set_color_mask_window_mapper(color_mask_window_mapper mapper);

// "color_mask" and "color_select".
std::span<const script_command_handler> color_mask_script_handlers();
