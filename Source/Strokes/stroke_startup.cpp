// Least form: the stroke driver starts with its defaults (the tracking settings are loaded by
// brush_tracking).
#include "Strokes/stroke_startup.h"

void init_stroke_driver() {}
