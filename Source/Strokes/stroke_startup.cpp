// Least forms: the stroke driver starts with its defaults.
#include "Strokes/stroke_startup.h"

void load_tracking_settings() {}
void init_stroke_driver() {}
