#pragma once
// What a brush stroke tells plug-in layers and plug-in brushes. The plug-in layer messages are the
// plug-in host's (PlugIns/plugin_layer_messages.h).
#include <cstdint>

#include "PlugIns/plugin_layer_messages.h"

// True when the variant's method or stroke type is a plug-in's and a brush plug-in is selected.
bool plugin_brush_active();
// The selected brush plug-in is told that the stroke goes ahead; true when it accepts.
bool send_plugin_brush_go(void* record);
