#pragma once
// The plug-in layer command that the command tables call.
#include <cstdint>

// Returns the current plug-in layer to its first state.
void revert_plugin_layer();
