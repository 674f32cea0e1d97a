#pragma once
// The palette windows as the shell sees them: the palette list, fitting palettes to the frame, the Quick
// Guide panel, palette tooltips, the palette text field that holds the keyboard focus and the control shown
// in its hover look. Palettes are created from the palette definitions; until then the list is empty.
#include <cstdint>

#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_windows.h"

// The palette list, in index order (index 1 is the first palette).
int16_t palette_list_count();
WindowPtr palette_list_window(int16_t index);
void prepare_palette_list();
// Places a palette window with its top-left at (h, v) (whole-window bounds) and shows it; move_palette
// places it without showing it.
void place_palette(int16_t index, int16_t h, int16_t v);
void move_palette(int16_t index, int16_t h, int16_t v);
// The second palette list (the list palettes); entry n can be hidden.
void hide_second_list_palette(int16_t entry);
bool load_palette_layout(int16_t layout);
void refresh_palette_layout_state();
void update_palette_menus();
void refit_palettes_to_frame();
void refit_palettes_after_display_change();

// The Quick Guide panel.
void quick_guide_hide();
void quick_guide_show();
void quick_guide_note_frame_minimizing(bool minimizing);

// Palette tooltips.
bool palette_tooltips_on();
bool palette_tooltip_shown();
void hide_palette_tooltip();
void toggle_tooltips();

// Keyboard focus of palette text fields.
bool palette_text_field_has_focus();
void clear_palette_text_focus();
// A key-down for the palette widget holding the keyboard focus (a slider's text box, a text field);
// false, the key left to others, when no widget has the focus.
bool palette_focus_key_down(const event_record& event);
// Selects the whole text of the palette field holding the keyboard (Select All while typing there); false
// when no field has it.
bool select_palette_focus_text();
// Tab (backwards with Shift): what was typed into the palette field holding the keyboard is taken (its
// command runs), and the keyboard goes on to the next (previous) field of its page, all of its text
// selected, so that typing goes on there; false when no field has the keyboard.
bool move_palette_focus_text(bool backwards);
void blink_palette_caret();

// The palette control shown in its hover look, or null.
void* hovered_palette_control();
// Forgets the hovered control when global point has left it, redrawing it plainly.
void update_hovered_palette_control(Point global);
