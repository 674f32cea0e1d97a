#pragma once
// The brush widgets of the palettes: the current brush, look and variant, the variant label, the brushes
// palette menu, the method pop-ups, and the value texts of angles and whole numbers.
#include <cstdint>

#include "Controls/element_roles.h"

class palette_obj;

void draw_current_brush(palette_obj* widget, RgnHandle update);
bool click_current_brush(palette_obj* widget, event_record* event);
void draw_current_brush_look(palette_obj* widget, RgnHandle update);
bool click_current_brush_look(palette_obj* widget, event_record* event);
void draw_current_variant(palette_obj* widget, RgnHandle update);
bool click_current_variant(palette_obj* widget, event_record* event);
// The split label: category above, variant below, not erased first.
void draw_current_variant_label(palette_obj* widget, RgnHandle update);
void draw_brushes_palette_menu(palette_obj* widget, RgnHandle update);
bool click_brushes_palette_menu(palette_obj* widget, event_record* event);

// An angle (16.16 radians) in whole degrees: with units in the format of message 373 (the Japanese
// system's own format there), else "%3d"; leading spaces removed.
void format_angle_degrees(int32_t value, unsigned char* out, int16_t with_unit);
// A 16.16 value rounded to a whole number (halves up).
void format_whole_number(int32_t value, unsigned char* out, int16_t flag);

// Registers this folder's procedures with the element binders (once at start-up; again changes nothing).
void register_brush_element_procs();
