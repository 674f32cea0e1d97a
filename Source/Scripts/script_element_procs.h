#pragma once
// The script widgets of the palettes: the current script and the script list.
#include <cstdint>

#include "Controls/element_roles.h"

class palette_obj;

// The Scripts card's selector draws and opens the script selector; the list and its scroll bar show and move
// the listed script.
void draw_current_script(palette_obj* widget, RgnHandle update);
bool click_current_script(palette_obj* widget, event_record* event);
void draw_script_list(palette_obj* widget, RgnHandle update);
bool click_script_list(palette_obj* widget, event_record* event);
bool click_script_list_scroll(palette_obj* widget, event_record* event);
void script_list_scroll_state(palette_obj* widget, int16_t* minimum, int16_t* total, int16_t* current,
                              int16_t* visible);

// Registers this folder's procedures with the element binders (once at start-up; again changes nothing).
void register_script_element_procs();
