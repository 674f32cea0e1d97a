#include "WetMedia/plugin_layer_calls.h"

// No brush plug-in can be selected yet.
bool plugin_brush_active() {
    return false;
}

bool send_plugin_brush_go(void*) {
    return false;
}
