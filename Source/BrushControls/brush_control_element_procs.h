#pragma once
// The brush controls' wind direction widget and the value texts of their exponential and relative sliders.
#include <cstdint>

#include "Controls/element_roles.h"

class palette_obj;

bool click_wind_direction(palette_obj* widget, event_record* event);
void paint_wind_direction(palette_obj* widget);

// "%3.1f" of 2 e^v; "%4.1f" and "%4.2f" of e^v; (v - 1) x 100 rounded (v 16.16).
void format_doubled_exponential(int32_t value, unsigned char* out, int16_t flag);
void format_exponential_one_decimal(int32_t value, unsigned char* out, int16_t flag);
void format_exponential_two_decimals(int32_t value, unsigned char* out, int16_t flag);
void format_relative_percent(int32_t value, unsigned char* out, int16_t flag);

// Registers this folder's procedures with the element binders (once at start-up; again changes nothing).
void register_brush_control_element_procs();
