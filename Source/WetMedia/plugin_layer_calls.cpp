#include "WetMedia/plugin_layer_calls.h"

// No plug-in host is loaded yet: a plug-in layer has no plug-in to accept a brush, and no brush plug-in can
// be selected.
bool plugin_floater_brush_down(event_record*, uint8_t* locked, uint8_t* own_picture, picture*) {
    if (locked) *locked = 0;
    if (own_picture) *own_picture = 0;
    return false;
}

void lock_plugin(picture*) {}

void unlock_plugin(picture*) {}

bool plugin_brush_active() {
    return false;
}

bool send_plugin_brush_go(void*) {
    return false;
}
