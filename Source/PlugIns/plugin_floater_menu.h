#pragma once
// Runs the dynamic plug-in layer kind with that index (from 1); the plug-in layer menu is not built yet,
// so no layer is made.
#include <cstdint>

void invoke_plugin_floater(int16_t index);
