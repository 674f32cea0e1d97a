#pragma once
// Brush plug-ins move their stroke and method numbers between runs; a stored variant names its plug-in so
// that its numbers can be found again.
#include <cstdint>

struct BrushVariant;

// Sets the variant's plug-in stroke type or plug-in method to the number the installed plug-in named by
// the length-prefixed name has now; false when no such plug-in is installed (the variant is unchanged).
bool remap_plugin_variant(const uint8_t* plugin_name, BrushVariant* variant);
