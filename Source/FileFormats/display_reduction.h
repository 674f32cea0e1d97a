#pragma once
// Pre-reduction of a square block of pixels before the canvas display draws it at a strong zoom-out, while
// the preference to filter the view below 100 % is on (kPrefsFilterBelow100, Base/general_prefs.h): the
// block is averaged down by a whole factor (or by two thirds), each pixel weighed by its coverage, so that
// the blit that follows only scales by what is left and transparent pixels do not darken the result.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

// The factor for a view ratio q = 1 / zoom (16.16): 0 below 1.5, kTwoThirds from 1.5 below 2, else 2, 3,
// 4, 5, 6, 6, 8, 8, 10, 10, 12 (12 to 15) and 16 from 16 on, by q's whole part.
constexpr int32_t kTwoThirds = -1;
int32_t display_reduction_factor(Fixed q);

// Whether pre-reduction is on and the zoom calls for a reduction.
bool display_reduces_at(Fixed zoom);

// With pre-reduction on and a reduction at this zoom, rounds top and left down and bottom and right up to
// multiples of the factor (3 for the two-thirds reduction), so that reduced blocks line up.
void snap_rect_to_reduction(Rect* r, Fixed zoom);

// Reduces the n x n block (32-bit pixels: top byte, red, green, blue; coverage is 255 minus the top byte)
// when pre-reduction is on and the zoom calls for it, into a scratch tile kept for the run; the mask plane
// (bytes, a row stride of four times the block's width), when given, is reduced too and *mask points at
// the reduced one. *zoom becomes the view ratio q in every case; *n and the eight 16.16 mapping values are
// divided by the factor. opaque: every pixel weighs fully. Answers the pixels to draw (the block itself
// when nothing was reduced, or when no scratch tile could be had).
const uint32_t* reduce_for_display(const uint32_t* pixels, const uint8_t** mask, Fixed* zoom, int32_t* n,
                                   Fixed mapping[8], bool opaque);
