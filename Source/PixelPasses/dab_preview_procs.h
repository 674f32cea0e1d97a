#pragma once
// The brush dab preview widget: the brush's footprint or its dab on white, switched by a click.
#include <cstdint>

#include "Controls/element_roles.h"

class palette_obj;

void draw_brush_dab_preview(GrafPtr target, const Rect* area, int16_t phase);
bool click_toggle_brush_dab_preview(palette_obj* widget, event_record* event);

// Registers this folder's procedures with the element binders (once at start-up; again changes nothing).
void register_dab_preview_procs();
