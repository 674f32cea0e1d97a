/*
 * Defines the straight-line marker's erase call with an empty body.
 */
#include "Strokes/stroke_marker.h"

void erase_stroke_marker() {}
