#pragma once
// Runs a declared effect (Base/effect_declaration.h), the same way for every one of them: the target (the
// current canvas or its pixel layer; groups refused; other layer kinds committed, asked from the menu,
// unasked from a script), a working copy of the parameters (Cancel drops it, success keeps it), the
// dialog bound from the field table with its live preview, the undo step, the engine's rows read,
// blended and written (or the apply engine), the roll-back of a failed or stopped run, the redraw and
// thumbnails, and the token. Last Effect is the catalogue's (Commands/effect_catalogue.h).
#include "Base/effect_declaration.h"
#include "Platform/DAR32_14/dar_types.h"

// params: the token's parameters for a script run; null takes the kept ones. True when the effect ran
// and changed the document; false when it was cancelled, refused or failed (nothing kept, no step, no
// token).
[[nodiscard]] bool run_effect(const effect_declaration& effect, effect_run how, const void* params);

// True when a played token's values are ones the effect does not take: the token then fails.
bool played_values_refused(const effect_declaration& effect, const void* params);

// A layer whose pixels an effect cannot change in place until it is committed: one of another kind than
// pixels, or a transformed image layer made with margins.
bool effect_layer_needs_commit(const picture* layer);

// An apply engine's target as the document makes it when the run starts: the current pixel layer, with the
// operation area in its own coordinates, or the canvas, with the area in the canvas's; masked when a
// selection other than a rectangle limits the area.
struct effect_apply_target {
    canvas* doc = nullptr;
    picture* target = nullptr;
    Rect area{};
    bool masked = false;
};
// False without a document, or when the current layer is one of another kind than pixels.
bool effect_apply_target_now(effect_apply_target* out);
