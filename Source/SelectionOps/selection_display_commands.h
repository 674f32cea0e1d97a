#pragma once
// The selection display options that ask the user: the mask colour chosen in the system colour picker,
// reached by the "Set Mask Color" swatch.
#include "Controls/element_roles.h"

// "Set Mask Color": the picker starts at the current mask colour; a confirmed colour becomes the mask
// colour (recorded); Cancel changes nothing.
void choose_mask_color();
// The swatch's press: choose_mask_color; true (the press is taken).
bool click_set_mask_color(palette_obj* widget, event_record* event);
// Registers the swatch's press with the element binders.
void register_selection_display_procs();
