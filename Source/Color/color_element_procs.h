#pragma once
// What the colour widgets of the palettes draw and do when clicked: the colour swatches, the hue ring, the
// colour triangle, the colour set list, and the pop-ups of the underpainting.
#include <cstdint>

#include "Controls/element_roles.h"

class palette_obj;

// The swatches show the brush engine's two colours, the edited one's with a two-pixel black frame and the
// other's with a one-pixel frame; in mask display (a mask channel current) every swatch is the grey of its
// colour's low byte. The hue ring, hue strip and triangle drag the edited colour's HSL and record it once
// at the release; the colour choice changes nothing until its palette is built; the colour set list is
// Color/color_set_grid.h.
void draw_background_color_swatch(GrafPtr target, const Rect* area, int16_t phase);
// Below 20 rows a plain fill; while the primary colour is dragged, the drag-start colour on the right.
void draw_current_color_swatch(GrafPtr target, const Rect* area, int16_t phase);
void draw_flat_color_swatch(GrafPtr target, const Rect* area, int16_t phase);
void draw_variable_color_swatch(GrafPtr target, const Rect* area, int16_t phase);
// True when the current canvas's current channel is a mask (kinds 2 to 4): every swatch shows greys.
bool mask_channel_is_current();
// The hue ring (a press on an opaque pixel of its map; hue 128 at the top, falling counter-clockwise),
// the horizontal (or, taller than wide, vertical) hue strip and the saturation-lightness triangle (grey
// edge on the left, the full hue at the middle of the right side): each drags the edited colour's HSL
// until the release, which records it once. Their markers follow the edited colour; the ring and strip
// paint their maps' opaque pixels in the hue each point gives, the triangle in the edited hue.
bool track_hue_ring(palette_obj* widget, event_record* event);
void place_hue_ring_marker(palette_obj* widget);
void paint_hue_ring(palette_obj* widget);
bool track_color_triangle(palette_obj* widget, event_record* event);
void place_color_triangle_marker(palette_obj* widget);
void render_color_triangle(palette_obj* widget);
bool track_hue_picker(palette_obj* widget, event_record* event);
void place_hue_picker_marker(palette_obj* widget);
void paint_hue_picker(palette_obj* widget);
// Exchanges the current and background colours and shows both swatches again.
bool click_swap_colors(palette_obj* widget, event_record* event);
bool click_set_background_color(palette_obj* widget, event_record* event);
bool click_set_current_color(palette_obj* widget, event_record* event);
bool click_show_color_palette(palette_obj* widget, event_record* event);
// A plain click (or none) steps the colour info mode 0 to 1 and 1 or 2 to 0; with Shift it becomes 2, or 0
// from 2. The current colour swatches redraw and command group 102 is on only in mode 0.
bool toggle_color_info_mode(palette_obj* widget, event_record* event);
void double_click_set_background_color();
void double_click_set_current_color();
// Keeps the pop-up to show the underpainting style later.
void setup_underpainting_style_menu(ControlHandle popup);
// Keeps the pop-up to show the edge effect type later.
void setup_edge_effect_type_menu(ControlHandle popup);

// The pop-ups kept by their menu set-up (null until set up).
extern ControlHandle underpainting_style_popup;
extern ControlHandle edge_effect_type_popup;

// Registers this folder's procedures with the element binders (once at start-up; again changes nothing).
void register_color_element_procs();
