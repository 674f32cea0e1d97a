#pragma once
// The text tool's settings as the rest of the program reads and sets them: each setter stores one value of
// text_tool_settings (Text/text_tool_settings.h) and sends it to every control of its element without
// redraw, so that every control that shows the setting agrees; each binding points a palette slider at
// its setting, which the slider then edits in place, and clears the setting's change-open flag, so that
// the next drag opens an undo step of its own. Applying a setting to the current text layer is the text
// tool's (Text/text_tool_commands.h).
#include <cstdint>

class CFont;
struct custom_slider;
struct popup_item;

// Which part of the current text the shared controls edit: 0 the text, 1 its shadow
// (set_text_settings_target switches it).
int16_t text_settings_target();

void set_text_point_size(int32_t value);      // element 334 "Text Point Size"
void set_text_leading(int32_t value);         // element 332 "Text Leading"
void set_text_tracking(int32_t value);        // element 337 "Text Tracking"
void set_text_opacity(int32_t value);         // element 333 "Text Opacity"
void set_text_blur(int32_t value);            // element 325 "Text Blur"
void set_text_blur_direction(int32_t value);  // element 326 "Text Blur Direction"
void set_text_curve_centering(int32_t value); // element 328 "Text Curve Centering"
// The font menu entry (from 1); element 331 "Text Font" shows index - 1.
void set_text_font_index(int16_t index);

// What a new text layer takes: the point size in points, and the font of the current font menu entry
// (entry 1 for entry 0); none while there is no font menu. (The windowing layer's get_text_font is the
// port's font number.)
float get_text_point_size();
CFont* get_text_tool_font();

custom_slider* bind_text_point_size(custom_slider* slider);
custom_slider* bind_text_leading(custom_slider* slider);
custom_slider* bind_text_tracking(custom_slider* slider);
custom_slider* bind_text_opacity(custom_slider* slider);
custom_slider* bind_text_blur(custom_slider* slider);
custom_slider* bind_text_blur_direction(custom_slider* slider);
custom_slider* bind_text_curve_centering(custom_slider* slider);

// The set-up of element 331's pop-ups: the pop-up joins the font menu's pop-ups (at most five) and the
// menu is built again, which binds it to the menu and the current entry.
void register_text_font_popup(popup_item* popup);

// The header-only tokens of "text_to_shapes" (313) and "text_to_layers" (312), to every recording session.
void record_text_to_shapes_token();
void record_text_to_layers_token();

// Fixed points of the undo code (a step opened, undone or redone: installed as its event hook) and of
// start-up that the text settings take no part in.
void text_undo_hook();
void text_startup_hook();

// "Reset Text Tool": every setting back to its default through its setter and the text tool's apply
// operation, the choices reset between them, so that a current text layer takes each as its own undo
// step and token; the font only when entry 1 is not the chosen one. Tracking goes to 0, not to the
// 0.0625 the program starts with.
void reset_text_tool();

// Registers the text sliders' bindings and element 331's set-up with the element binders.
void register_text_tool_procs();
