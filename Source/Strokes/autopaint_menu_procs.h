#pragma once
// The Auto-Painting palette's widgets: the stroke pop-up, filled from the strokes menu, and the settings its
// sliders show and change.
#include <cstdint>

#include "Controls/element_roles.h"

class palette_obj;

// Gives the pop-up the strokes menu with the chosen stroke current; the stroke named by item 9 of string
// list 1004 is chosen when the menu holds it.
void setup_autopaint_stroke_menu(ControlHandle popup);
// The setting an Auto-Painting slider shows and changes, by its command ("AutoPaint Randomness",
// "AutoPaint Pressure", "AutoPaint Length", "AutoPaint Direction", "AutoPaint Size"); null for another.
int32_t* autopaint_slider_value_for(ConstStringPtr command);

// Registers this folder's procedures with the element binders (once at start-up; again changes nothing).
void register_autopaint_menu_procs();
