/*
 * Keeps three things in step when the style changes: the stored value, its element and the stroke
 * marker.
 */
#include "AppShell/brush_draw_style.h"

#include "AppShell/brush_engine_options.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Strokes/stroke_marker.h"

void set_brush_draw_style(int16_t style) {
    brush_draw_style = static_cast<uint8_t>(style);
    set_element_short_value(kElementBrushDrawStyle, style, true);
    if (style != 1) erase_stroke_marker();
}
