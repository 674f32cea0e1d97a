#pragma once
// Fade (Edit > Fade): every pixel the newest undo step changed moves from its present value back toward
// the value the step saved, by an amount from 0 (the change kept) to 100 percent (the state before it).
// The blend is made inside that step, which stays the document's newest: undo still gives back the state
// before the faded change. The dialog previews the blend over the changed area; the "fade" token plays it.
#include <cstdint>

#include "Base/effect_declaration.h"
#include "Platform/DAR32_14/dar_types.h"

struct picture;
struct undo_record;

struct fade_params {
    int16_t amount = 50; // percent, 0..100
};
// The amount kept from one fade to the next, 50 at start.
extern fade_params fade_kept;

extern const effect_declaration fade_effect;

// A step fade can take back part of: a pixel step of the image (not a mask), and for a layer a layer that
// still has the size the step saved.
bool fadeable_step(const undo_record* r);
// The fade menu command: the dialog for the newest step, then the blend and its token.
void fade_last_step();
// The rectangle the newest step changed, in document coordinates; false when it changed nothing.
bool fade_area(Rect* out);
// The dialog over the step's picture and area (the picture's coordinates); true on OK, the amount updated.
bool fade_dialog(picture* pic, const Rect& area, int16_t* amount);
// Blends the changed tiles of the newest step by the fraction (0..1) toward what the step saved; false,
// with the tiles already blended put back and message 11, when a tile cannot be had.
bool apply_fade(double fraction);
// The 16-bit weight of the saved colour for a fraction: trunc(fraction x 65535 + 0.5).
uint32_t fade_weight(double fraction);
