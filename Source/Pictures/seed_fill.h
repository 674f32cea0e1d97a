#pragma once
// Span seed fill: the 4-connected region of inside pixels around a seed, reported as horizontal
// runs. The caller's test says whether a pixel belongs to the region and is not filled yet; it must
// answer false outside the picture, and filled pixels must stop answering true.
#include <cstdint>

using seed_fill_inside = int32_t (*)(int32_t x, int32_t y);
using seed_fill_action = void (*)(int32_t x_left, int32_t x_right, int32_t y);

// The same tests a run at a time, for callers that can test many pixels at once; each marks what it
// takes. `next`: the first inside pixel of [x, hi] (marked), hi + 1 when none. `left`: marks x, x - 1, ...
// while inside and answers the leftmost marked (x + 1 when none). `right`: marks x, x + 1, ... while
// inside and answers the first pixel left out.
struct seed_fill_runs {
    int32_t (*next)(int32_t x, int32_t hi, int32_t y);
    int32_t (*left)(int32_t x, int32_t y);
    int32_t (*right)(int32_t x, int32_t y);
};

// 0 when the region was filled, -1 when memory ran out or the fill was stopped (the runs reported so far
// stay reported).
int32_t seed_fill(int32_t x, int32_t y, seed_fill_inside inside, seed_fill_action fill);
int32_t seed_fill(int32_t x, int32_t y, const seed_fill_runs& runs, seed_fill_action fill);
// Called from the test or the run callback: the fill ends before its next span.
void stop_seed_fill();
