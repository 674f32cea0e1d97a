#pragma once
// The brush plug-in options that a palette control runs by name.
#include <cstdint>

// Sends the current brush plug-in its options selector; 0 when no brush plug-in is current, as now.
int16_t plugin_brush_options();
