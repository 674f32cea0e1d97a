#pragma once
// The menu of the brush plug-ins' methods that the method pop-up shows for category 8; its id counts as
// 2158 and it stays in the menu list.
#include "Platform/DAR32_14/dar_types.h"

struct dar_menu;

// Made on first use; it lists no method while no brush plug-in is loaded.
dar_menu* brush_plugin_methods_menu();
