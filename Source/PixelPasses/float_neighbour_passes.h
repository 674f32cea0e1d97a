#pragma once
// Two in-place 3 x 3 passes over a rectangle of a float plane (float_blur.h), run on a blur context set up
// with the plane as its working plane and no scratch plane. A window of three rows as they were before the
// pass slides down the area, so each output is a pure 3 x 3 filter of the old values; the rows above the
// top and below the bottom repeat the edge rows, the columns beyond either side the edge columns.
// Progress goes to the given callback through blur_progress, with the scale and base the last blur left:
// fraction k / (width + height) after row k.
//
// The plane goes in by value and is released on every way out. Nothing changes when the plane is empty or
// has no database, the area is missing, misses the plane or is under 2 cells on a side (true: nothing to
// do), or when the context's buffers or the window's two further rows cannot be had (false, no message:
// the caller tells the user).
#include "PixelPasses/float_blur.h"

// The edge measure on a white ground: v = (8 centre - the eight neighbours) x amount, raised by 1 where it
// is not above 0.62, held to 0 .. 1. A flat neighbourhood gives 1; an amount of 0 changes nothing.
bool neighbour_edge_pass(blur_context* context, picture_database plane, const Rect* area, float amount,
                         pass_progress_proc progress);
// A cell above cell_threshold whose eight neighbours are all above neighbour_threshold becomes 1; every
// other cell stays.
bool neighbour_whiten_pass(blur_context* context, picture_database plane, const Rect* area,
                           float cell_threshold, float neighbour_threshold, pass_progress_proc progress);
