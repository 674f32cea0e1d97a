#pragma once
// The current (primary) and background (secondary) colours, 0x00RRGGBB, with their packed HSL forms, the
// one of the two that the palette edits, and the brush engine's copies. Main thread only.
#include <cstdint>

#include "Color/engine_color_state.h"

struct paint_color_state {
    uint32_t primary_hsl = 0x55FF8000;
    uint32_t primary = 0x00FF0000;
    uint32_t secondary_hsl = 0x0000FF00;
    uint32_t secondary = 0x00FFFFFF;
    // Both at the primary fields or both at the secondary fields; null until reset_colors.
    uint32_t* edited = nullptr;
    uint32_t* edited_hsl = nullptr;
    // Set: the colour sliders show the edited HSL's fields (color_sliders_hsv, color_display_modes.h).
    uint8_t hsv_sliders = 0;
};
extern paint_color_state paint_colors;

// The colours the brush engine paints with (each limited to the printable gamut while that is on) and the
// dye tables it mixes with: engine_color_state (engine_color_state.h). The engine's colour slots point at
// the two colours.

uint32_t primary_color();
uint32_t secondary_color();
// The colour the palette edits, the primary or the secondary one (the primary before the first reset).
uint32_t edited_color();
// True while the primary colour is the edited one (also before the first reset).
bool primary_color_edited();

// The brush engine's two colours (0x00RRGGBB, stored as given).
void set_brush_state_cur_color(uint32_t color);
void set_brush_state_bkg_color(uint32_t color);
// Tells the brush engine that its colours changed; it reads them at every dab, so nothing is kept. A new
// current colour (primary set) is what the brush paints next: the mixer paint it picked up gives way.
void brush_color_change(bool primary);

// The colour becomes the edited colour everywhere: engine, text, elements; its token is recorded.
void set_current_color(uint32_t color, bool redraw);
// set_current_color on the primary or the secondary colour, the edited colour staying the one it was.
void set_primary_color(uint32_t color, bool redraw);
void set_secondary_color(uint32_t color, bool redraw);
// The secondary, then the primary colour, each through set_current_color (two tokens, secondary first);
// the edited colour stays the one it was. The colours come as data (a variant, a dialog, the preferences):
// the selected text keeps its colour.
void set_primary_and_secondary_colors(uint32_t primary, uint32_t secondary);
// A single click on "Set Current Color" / "Set Background Color": that colour becomes the edited one.
bool select_primary_color();
bool select_secondary_color();
// A double click: the system colour picker on that colour; false only when the picker was cancelled.
bool pick_primary_color();
bool pick_secondary_color();
// Exchanges the two colours, their HSL forms and the engine's two colours; records both.
bool swap_colors();
// Start-up state: edited colour black (primary edited), engine colours black and white.
void reset_colors();
// reset_colors, then apply_current_color(0): the palettes' refresh.
void reset_and_apply_colors();
// The two colours into the general preferences (at quit).
void save_colors_to_prefs();
// The numeric colour elements (hue, saturation, value read-outs and the info corners) from the edited colour.
void update_color_value_elements(bool redraw);
// The three colour sliders moved to the edited colour's channels (16.16); a slider already there is left.
void sync_color_sliders();
// The sliders' rounded values become the edited colour.
void set_color_from_sliders();

// The current colour from a control of the colour palette: live while the control is still dragged, not
// live when it is let go or clicked. The shapes (apply_color_to_shape_stroke) and the follower below take
// every value, so that a drag changes the selected shapes or text as it goes and makes one undo step and
// one token of them; a click that changes nothing and ends no drag changes nothing. The release records
// the colour token once.
void set_primary_color_from_control(uint32_t color, bool live);
// What takes the current colour besides the shapes: the current text layer (text_color_changed, installed
// by the shell); null, nothing.
using primary_color_follower = void (*)(bool live);
void set_primary_color_follower(primary_color_follower follow);
primary_color_follower installed_primary_color_follower();
// The follower, not live (nothing when none is installed).
void apply_color_to_text(bool redraw);
