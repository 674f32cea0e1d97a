#pragma once
// The Fill Selector widget (element 380): what the bucket and the Fill command fill with, by the fill
// source. With the current colour it is the main colour selector, whose list sets the current colour;
// with a gradient or a weave it shows what the bucket's swatch shows; with the clone source nothing.
#include "Controls/element_roles.h"

class palette_obj;

// Draws with the palette window as the port; nothing without a widget.
void fill_selector_draw(palette_obj* widget, RgnHandle update);
// With the current colour: the main colour selector, given the current colour, pops up its list over the
// widget (true). Other sources take no press here (false).
bool fill_selector_click(palette_obj* widget, event_record* event);

// Registers this folder's procedures with the element binders (once at start-up; again changes nothing).
void register_fill_selector_procs();
