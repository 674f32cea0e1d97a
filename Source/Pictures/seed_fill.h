#pragma once
// Span seed fill: the 4-connected region of inside pixels around a seed, reported as horizontal
// runs. The caller's test says whether a pixel belongs to the region and is not filled yet; it must
// answer false outside the picture, and filled pixels must stop answering true.
#include <cstdint>

using seed_fill_inside = int32_t (*)(int32_t x, int32_t y);
using seed_fill_action = void (*)(int32_t x_left, int32_t x_right, int32_t y);

// The same test a run at a time, for callers that can test many pixels at once: the next run of the
// span [lo, hi] of row y from x on. It finds the first inside pixel p of [x, hi]; with none it answers
// hi + 1 and marks nothing. Otherwise it marks the run through p (leftwards past p only when p = lo,
// rightwards as far as it goes), puts the first pixel after it in *right and answers its left end.
using seed_fill_run = int32_t (*)(int32_t x, int32_t lo, int32_t hi, int32_t y, int32_t* right);

// 0 when the region was filled, -1 when memory ran out or the fill was stopped (the runs reported so far
// stay reported).
int32_t seed_fill(int32_t x, int32_t y, seed_fill_inside inside, seed_fill_action fill);
int32_t seed_fill(int32_t x, int32_t y, seed_fill_run next_run, seed_fill_action fill);
// Called from the test or the run callback: the fill ends before its next span.
void stop_seed_fill();
