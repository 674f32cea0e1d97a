#pragma once
// The Info palette's read-outs, the palette scroll bar and the tools palette's double click.
#include <cstdint>

#include "Controls/element_roles.h"

class palette_obj;

// The read-outs draw nothing until the Info palette is laid out.
void draw_info_preview(palette_obj* widget, RgnHandle update);
void draw_info_docinfo(palette_obj* widget, RgnHandle update);
void draw_info_xy(palette_obj* widget, RgnHandle update);
void draw_info_wh(palette_obj* widget, RgnHandle update);
void draw_info_tl(palette_obj* widget, RgnHandle update);
void draw_info_br(palette_obj* widget, RgnHandle update);
bool click_palette_scroll(palette_obj* widget, event_record* event);
void palette_scroll_state(palette_obj* widget, int16_t* minimum, int16_t* total, int16_t* current,
                          int16_t* visible);
void tool_palette_double_click(int16_t value);
