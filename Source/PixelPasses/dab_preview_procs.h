#pragma once
// The brush dab preview widget: drawn on white, and switched by its button.
#include <cstdint>

#include "Controls/element_roles.h"

class palette_obj;

// The dab itself is not drawn on it yet.
// The white ground of the preview.
void draw_brush_dab_preview(GrafPtr target, const Rect* area, int16_t phase);
bool click_toggle_brush_dab_preview(palette_obj* widget, event_record* event);
