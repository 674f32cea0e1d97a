#pragma once
// The procedures that palette widgets find by their element or command name, one signature per role.
// The subsystem that owns what a widget shows supplies the procedure; the binders (element_binders.h)
// hand it to the widget.
#include <cstdint>

#include "Controls/custom_slider.h"
#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_regions.h"

class palette_obj;

// A program rectangle draws into its target in phases 2 and 3.
using program_rect_draw_fn = void (*)(GrafPtr target, const Rect* area, int16_t phase);
// A program rectangle's area filled with one colour (0x00RRGGBB); blank is white, what it shows while its
// owner has nothing to draw yet.
void paint_program_rect(GrafPtr target, const Rect* area, uint32_t colour);
void paint_blank_program_rect(GrafPtr target, const Rect* area);
using program_rect_click_fn = bool (*)(palette_obj* widget, event_record* event);
using program_rect_double_click_fn = void (*)();
// A quickdraw rectangle draws with the palette's port and clip set.
using quickdraw_rect_draw_fn = void (*)(palette_obj* widget, RgnHandle update);
using quickdraw_rect_click_fn = bool (*)(palette_obj* widget, event_record* event);
using quickdraw_rect_resize_fn = void (*)(int16_t dh, int16_t dv);
using masked_picture_click_fn = bool (*)(palette_obj* widget, event_record* event);
using masked_picture_marker_fn = void (*)(palette_obj* widget);
using masked_picture_paint_fn = void (*)(palette_obj* widget);
using scroll_bar_click_fn = bool (*)(palette_obj* widget, event_record* event);
using scroll_state_fn = void (*)(palette_obj* widget, int16_t* minimum, int16_t* total, int16_t* current,
                                 int16_t* visible);
// A value's text: the slider's formatter (value 16.16, length-prefixed out, non-zero: with units).
using value_text_fn = slider_value_formatter;
using slider_change_fn = slider_change_proc;
using slider_attach_fn = custom_slider* (*)(custom_slider* slider);
using menu_setup_fn = void (*)(ControlHandle popup);
// What a pop-up's choice does beyond its command: index is the chosen item - 1.
using menu_choice_fn = void (*)(int16_t index);
using tool_double_click_fn = void (*)(int16_t value);
