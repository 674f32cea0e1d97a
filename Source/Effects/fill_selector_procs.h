#pragma once
// The fill selector widget and the text font pop-up.
#include <cstdint>

#include "Controls/element_roles.h"

class palette_obj;

void draw_fill_selector(palette_obj* widget, RgnHandle update);
bool click_fill_selector(palette_obj* widget, event_record* event);
void setup_text_font_menu(ControlHandle popup);

// Registers this folder's procedures with the element binders (once at start-up; again changes nothing).
void register_fill_selector_procs();
