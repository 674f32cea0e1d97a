#pragma once
// The backgrounds the brush lab's canvas is cleared to: a checkered box, a colour, the paper (none), the
// current pattern tiled, or another document's picture. Strokes are tried over the background, so choosing
// one clears the lab's canvas to it.
#include <cstdint>

struct canvas;
struct picture;

// The menu's command ids of the kinds, and the kind of another document's picture.
enum brush_lab_background_kind : int16_t {
    lab_background_document = 5,
    lab_background_checkered = 40,
    lab_background_color = 41,
    lab_background_none = 42,
    lab_background_pattern = 43,
    lab_background_select_color = 44, // asks for the colour, then is a colour background
};

// The two colours and the side of the checkered box's squares.
constexpr uint32_t kLabCheckerLight = 0xE6E6E6, kLabCheckerDark = 0xCCCCCC;
constexpr int16_t kLabCheckerSquare = 16;

struct brush_lab_background {
    int16_t kind = lab_background_none;
    uint32_t color = 0xFFFFFF; // of a colour background (0x00RRGGBB)
    // A pattern background repeats this picture from the canvas's top left; a document background places
    // it there once, the paper beyond it. Not owned.
    picture* source = nullptr;
};

// The background's colour at a canvas point (0x00RRGGBB); the paper colour where a source is missing or
// does not reach.
uint32_t lab_background_pixel(const brush_lab_background& background, const canvas* c, int32_t x, int32_t y);

// Paints the whole canvas (its image plane, the selection byte kept) with the background, as one undo step;
// false, nothing changed, without a canvas, for a kind that is not one of the above, or for a pattern or
// document background without its picture.
bool paint_brush_lab_background(canvas* c, const brush_lab_background& background);
