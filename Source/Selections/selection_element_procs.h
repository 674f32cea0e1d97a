#pragma once
// The selection and mask widgets of the palettes: the mask colour (the Selections palette's list and the
// Mask List draw through the palettes, Palettes/selection_list_element_procs.h and
// Palettes/mask_list_element_procs.h).
#include <cstdint>

#include "Controls/element_roles.h"

class palette_obj;

// The colour masks are shown in (a click on it chooses another: SelectionOps/selection_display_commands.h).
void draw_mask_color(GrafPtr target, const Rect* area, int16_t phase);

// Registers this folder's procedures with the element binders (once at start-up; again changes nothing).
void register_selection_element_procs();
