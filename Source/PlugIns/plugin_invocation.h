#pragma once
// Running a plug-in chosen from its menu.
#include <cstdint>

#include "PlugIns/suite_plugins.h"

// The selector a filter plug-in is run with, and its block: the header, then two words the host clears.
inline constexpr char kSelectorFilterGo[] = "Plugin Filter Go";
struct plugin_filter_message {
    suite_message header;
    void* reserved[2];
};

// The message shown when a plug-in is chosen while a networked session is open.
constexpr int16_t kPluginInSessionMessage = 544;

// In a networked session: message 544 shown, true.
bool plugin_refused_in_session();
// kind: 0 acquire, 1 export, 2 filter; item: the plug-in's place in its menu from 1; menu: the filter
// menu. Refused with a message while a networked session is open. No Photoshop-format plug-ins are
// hosted, so no item names one: nothing runs. The result is 0.
int16_t invoke_plugin(int16_t kind, int16_t item, int16_t menu, void* object);
// Runs the item-th filter plug-in of the plug-in menu with that id ("Plugin Filter Go" with a cleared
// block); refused with a message while a networked session is open, nothing for an item that names none.
// What the plug-in writes through the suites is one undo step; a plug-in that fails leaves no change.
void invoke_ai_filter_plugin(int16_t item, int16_t menu);
