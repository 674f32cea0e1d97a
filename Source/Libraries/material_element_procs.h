#pragma once
// The art material widgets of the palettes: the current paper, pattern, weave, nozzle and image, the image
// list, and the origin adjusters.
#include <cstdint>

#include "Controls/element_roles.h"

class palette_obj;

// The current paper ("Current Paper"): its grain from cell (0, 0), white before any paper.
void draw_current_paper(palette_obj* widget, RgnHandle update);
// The current pattern ("Current Pattern"): tiled from its corner, white before any pattern; a click lists
// the library's patterns.
void draw_current_pattern(palette_obj* widget, RgnHandle update);
bool click_current_pattern(palette_obj* widget, event_record* event);
// The current weave ("Current Weave"): laid out as a fill lays it, white before any weave; a click lists
// the library's weaves.
void draw_current_weave(palette_obj* widget, RgnHandle update);
bool click_current_weave(palette_obj* widget, event_record* event);
// The other material libraries are not built yet: their swatches show white and the clicks are not taken.
// The paper, pattern or weave swatch.
void draw_current_material_swatch(GrafPtr target, const Rect* area, int16_t phase);
void draw_current_material(palette_obj* widget, RgnHandle update);
bool click_current_material(palette_obj* widget, event_record* event);
// The current image ("Current Image"): the chosen portfolio layer fitted into the widget's square, white
// without one; a click lists the portfolio's layers.
void draw_current_image(palette_obj* widget, RgnHandle update);
bool click_current_image(palette_obj* widget, event_record* event);
bool click_image_list_scroll(palette_obj* widget, event_record* event);
bool click_adjust_grain_origin(palette_obj* widget, event_record* event);
bool click_adjust_pattern_origin(palette_obj* widget, event_record* event);

// Registers this folder's procedures with the element binders (once at start-up; again changes nothing).
void register_material_element_procs();
