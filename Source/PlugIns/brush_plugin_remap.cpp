#include "PlugIns/brush_plugin_remap.h"

// No brush plug-in is installed yet: every plug-in a variant names is missing.
bool remap_plugin_variant(const uint8_t*, BrushVariant*) {
    return false;
}
