/*
 * Holds the last point set, (0, 0) until then.
 */
#include "Palettes/position_readout.h"

namespace {

Point g_position{0, 0};

} // namespace

void set_position_readout(Point p) {
    g_position = p;
}

Point position_readout() {
    return g_position;
}
