#pragma once
// The plug-in layer menu's choice: the plug-in layer plug-in at that index (from 1) of its list is told
// "Plugin Floater Menu Hit" (with a header-only block), as the user's choice that the plug-in answers
// (plugin_layer_making.h); nothing past the end of the list, refused with a message in a networked session.
#include <cstdint>

inline constexpr char kSelectorFloaterMenuHit[] = "Plugin Floater Menu Hit";

void invoke_plugin_floater(int16_t index);
