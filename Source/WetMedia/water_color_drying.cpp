#include "WetMedia/water_color_drying.h"

#include "Pictures/picture.h"

bool water_color_drying_idle(canvas* c) {
    if (!c || !c->current_layer) return false;
    // Watercolour layers carry no wet paint until the wet-media layers exist.
    return false;
}
