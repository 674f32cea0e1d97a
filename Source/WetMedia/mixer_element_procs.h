#pragma once
// The colour mixer's widgets: its eleven swatches, its pad, its swatch button, its tools and its cursor.
#include <cstdint>

#include "Controls/element_roles.h"

class palette_obj;

// The eleven swatches of the mixer, one each; white until the mixer keeps its colours.
void draw_mixer_swatch_1(GrafPtr target, const Rect* area, int16_t phase);
void draw_mixer_swatch_2(GrafPtr target, const Rect* area, int16_t phase);
void draw_mixer_swatch_3(GrafPtr target, const Rect* area, int16_t phase);
void draw_mixer_swatch_4(GrafPtr target, const Rect* area, int16_t phase);
void draw_mixer_swatch_5(GrafPtr target, const Rect* area, int16_t phase);
void draw_mixer_swatch_6(GrafPtr target, const Rect* area, int16_t phase);
void draw_mixer_swatch_7(GrafPtr target, const Rect* area, int16_t phase);
void draw_mixer_swatch_8(GrafPtr target, const Rect* area, int16_t phase);
void draw_mixer_swatch_9(GrafPtr target, const Rect* area, int16_t phase);
void draw_mixer_swatch_10(GrafPtr target, const Rect* area, int16_t phase);
void draw_mixer_swatch_11(GrafPtr target, const Rect* area, int16_t phase);
bool click_mixer_palette(palette_obj* widget, event_record* event);
void paint_mixer_palette(palette_obj* widget);
bool click_mixer_swatch(palette_obj* widget, event_record* event);
void mixer_tool_double_click(int16_t value);

// The cursor of the mixer pad: the normal cursor until the mixer tools set their own.
int16_t mixer_current_cursor();

// Registers this folder's procedures with the element binders (once at start-up; again changes nothing).
void register_mixer_element_procs();
