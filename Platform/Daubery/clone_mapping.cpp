// Clone mapping: where a target position takes its clone colour from.
#include "Platform/Daubery/daubery.h"
#include "Platform/Daubery/dab_engine.h"

void refigure_clone_mapping() {}
void map_clone_point(int16_t*, int16_t*) {}
void map_clone_short_short(Point*) {}
bool clone_source_position(float, float, float*, float*) { return false; }
