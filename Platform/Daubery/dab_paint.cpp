// Laying one dab into the stroke target.
#include "Platform/Daubery/dab_engine.h"
#include "Platform/Daubery/daubery.h"
#include "Platform/Daubery/engine_state.h"

bool lay_dab(const DabInstance&, Rect*) {
    return false;
}

void dab_of_paint(Fixed, Fixed, Rect*, int32_t, int32_t, Fixed, Fixed, uint16_t, uint16_t, uint16_t, bool,
                  StructuredCloneParams*) {}
