#pragma once
// Running a plug-in chosen from its menu.
#include <cstdint>

// kind: 0 acquire, 1 export, 2 filter; item: the plug-in's place in its menu from 1; menu: the filter
// menu. No plug-in lists are built yet, so no item names a plug-in: nothing runs and 0 is answered.
int16_t invoke_plugin(int16_t kind, int16_t item, int16_t menu, void* object);
// Runs the item-th suite plug-in of the menu as a filter; there are none yet.
void invoke_ai_filter_plugin(int16_t item, int16_t menu);
