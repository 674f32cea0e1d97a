#pragma once
// The fill region engine as the magic wand drives it: a bitmap of the target's pixels to change, grown
// from a seed by the span seed fill or marked over an area, and written into the canvas selection mask.
// Pixels are 32-bit, top byte first: on the canvas the selection mask, on a layer the inverted coverage
// (a layer's colours are compared and valued as if over white).
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct picture;
struct canvas;

struct fill_region_state {
    picture* target = nullptr;
    canvas* doc = nullptr;
    int16_t rows = 0, columns = 0;       // the target's size
    int16_t origin_h = 0, origin_v = 0;  // a layer's origin on the canvas; 0 for the canvas
    bool over_white = false;             // the target is a layer
    Rect area{};                         // the fill area, target coordinates
    Rect filled{};                       // the bounds of the marked pixels
    uint8_t* bits = nullptr;             // one bit a pixel, most significant first
    int32_t row_bytes = 0;
    uint32_t* row_buffer = nullptr;      // two rows of the target's width, for writing the mask
    bool stopped = false;                // the user asked the seed fill to stop
};
extern fill_region_state g_fill_region;

// The wand's target and area: its area rectangle when that is on, else the whole target; the wand's
// colour-set test; a layer's pixels composited over white.
void prepare_range_selection_fill(picture* target, canvas* doc);
// The bitmap of the target and the mask writer's rows, cleared; false (nothing kept) when memory is short.
[[nodiscard]] bool alloc_fill_region();
// False for a marked pixel; else whether the target's pixel there is in the wand's colour set.
bool region_pixel_matches(int32_t x, int32_t y);
// Marks the 4-connected region of matching pixels around the seed within the fill area; the filled
// bounds grow from the seed pixel. Polls for a user abort every 4096 spans and stops when asked.
void grow_region_scanline(int32_t x, int32_t y);
// Marks every matching pixel of the filled bounds.
void mark_color_range_pixels();
// For every marked pixel writes the wand's mask value of its colour into the top byte of the canvas pixel
// at its canvas position (clipped to the canvas); other pixels keep their mask.
void fill_region_to_selection();
// Frees the bitmap and the rows.
void free_fill_buffers();
