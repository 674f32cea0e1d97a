/*
 * Keeps one process-wide on/off flag; any nonzero argument turns it on.
 */
#include "Platform/DAR32_14/dar_mouse_tracking.h"

namespace {
bool g_tracking = false;
}

void set_mouse_tracking(int16_t on) {
    g_tracking = on != 0;
}

bool mouse_tracking_on() {
    return g_tracking;
}
