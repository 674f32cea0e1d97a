#pragma once
// The plug-in layer menu's choice: the plug-in layer plug-in at that index (from 1) of its list is told
// "Plugin Floater Menu Hit" (with a header-only block); nothing past the end of the list.
#include <cstdint>

inline constexpr char kSelectorFloaterMenuHit[] = "Plugin Floater Menu Hit";

void invoke_plugin_floater(int16_t index);
