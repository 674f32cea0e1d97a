#pragma once
// Giving the canvas a new rectangle by adding (or, negative, cutting) rows and columns at its four sides.
// Every plane and mask is rebuilt at the new size, the shared part copied; the step keeps the old ones.
#include <cstdint>

#include "Base/effect_declaration.h"
#include "Pictures/picture.h"

constexpr int16_t kCanvasSizeOpcode = 135;
constexpr int16_t kCropOpcode = 265;
constexpr int32_t kCanvasBoundsTokenLength = 16; // the header and four 16-bit sides

// The canvas's new size, worked out in 32 bits; false when either side falls outside 1..32767.
bool canvas_bounds_fit(int32_t height, int32_t width, int32_t top, int32_t left, int32_t bottom, int32_t right,
                       int16_t* new_height, int16_t* new_width);
// The canvas's own part of the change, into the open step of c. False when memory ran short: the canvas,
// its planes and masks are then as they were and the step holds nothing of the change.
[[nodiscard]] bool apply_canvas_bounds(canvas* c, int16_t top, int16_t left, int16_t bottom, int16_t right);
// The same for one layer of the current document (a pixel, watercolour, liquid ink or plug-in layer): its
// planes and the masks of its list rebuilt, its pixels kept where they lie on the canvas, its bounds made
// those of its content. False, the layer as it was, when the new size falls outside 1..32767 or memory ran
// short.
[[nodiscard]] bool apply_layer_bounds(picture* layer, int16_t top, int16_t left, int16_t bottom,
                                      int16_t right);
// apply_layer_bounds for every pixel layer of the group, nested groups entered, other kinds left as they
// are; the group then takes their bounds. True when any layer changed.
bool apply_group_bounds(picture* group, int16_t top, int16_t left, int16_t bottom, int16_t right);
// The additions at the four sides (negative: cuts).
struct canvas_size_params {
    int16_t top = 0, left = 0, bottom = 0, right = 0;
};
// Canvas Size as an effect: dialog 163, an apply engine, the token "canvas_size" (or "crop" for a cut on
// every side).
extern const effect_declaration canvas_size_effect;
// Changes the current canvas, or its current layer or group, by the four additions, one undo step and its
// token; a shape or text layer current changes nothing. Four additions of 0, a result outside 1..32767
// pixels, or a change that cannot be completed, leave the document and its undo list as they were. After a
// cut of the canvas, the top-level layers and the paths it left wholly outside go, in steps of their own.
// Without given the additions come from the Canvas Size dialog (the effect from the menu).
void change_canvas_bounds(uint8_t given, int16_t top, int16_t left, int16_t bottom, int16_t right);
// "Expand Floater": the Canvas Size dialog for the current layer; nothing without one.
void run_layer_canvas_size();
// The tokens of a change to every recording session: the four additions, or for a cut the amounts cut.
void record_canvas_size_token(int16_t top, int16_t left, int16_t bottom, int16_t right);
void record_crop_token(int16_t cut_top, int16_t cut_left, int16_t cut_bottom, int16_t cut_right);
