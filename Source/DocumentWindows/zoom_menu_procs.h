#pragma once
// The zoom factor pop-up of the document windows.
#include <cstdint>

#include "Controls/element_roles.h"

class palette_obj;

// Shows the current zoom choice: item 1 + its index.
void setup_zoom_factor_menu(ControlHandle popup);

// Registers this folder's procedures with the element binders (once at start-up; again changes nothing).
void register_zoom_menu_procs();
