// The engine's stroke calls: pen samples become dabs.
#include "Platform/Daubery/daubery.h"

void Daubery_brush_first_point(BrushSavePnt*, StrokeParams*, StructuredCloneParams*, uint8_t) {}
void Daubery_brush_next_point(BrushSavePnt*, StrokeParams*, StructuredCloneParams*, uint8_t) {}
void Daubery_brush_draw_end() {}
