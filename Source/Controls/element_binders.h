#pragma once
// Binders between palette widgets and the program's procedures: a widget that draws, is clicked,
// scrolls or is built asks, by the element name or command name of its definition, for the procedure of
// its role, and gets it or none. The owners of the procedures register them (`register_element_procs`,
// Controls/element_roles.h; all of them at start-up through Palettes/element_proc_owners.h); a widget
// asks afresh on every call, so a procedure registered later is still found. Also the factory of the
// controls hosted in rectangle widgets, a widget's cursor and the test for the mixer pad.
#include <cstdint>

#include "Controls/element_roles.h"
#include "Controls/paletted_buddy.h"

class palette_obj;

// By the widget's element name.
program_rect_draw_fn program_rect_draw_proc(const palette_obj* widget);
quickdraw_rect_draw_fn quickdraw_rect_draw_proc(const palette_obj* widget);
quickdraw_rect_click_fn quickdraw_rect_click_proc(const palette_obj* widget);
quickdraw_rect_resize_fn quickdraw_rect_resize_proc(const palette_obj* widget);
masked_picture_click_fn masked_picture_click_proc(const palette_obj* widget);
masked_picture_marker_fn masked_picture_marker_proc(const palette_obj* widget);
masked_picture_paint_fn masked_picture_paint_proc(const palette_obj* widget);
scroll_bar_click_fn scroll_bar_click_proc(const palette_obj* widget);
scroll_state_fn scroll_state_proc(const palette_obj* widget);
// The menu set-up of an element, and of a pop-up or picture-menu widget by its element name.
menu_setup_fn element_menu_setup_proc(int16_t id);
menu_setup_fn popup_menu_setup_proc(const palette_obj* widget);
menu_setup_fn picture_menu_setup_proc(const palette_obj* widget);
popup_setup_fn popup_item_setup_proc(const palette_obj* widget);
// What choosing another item of a pop-up does, by its element name; null for the elements whose pop-ups only
// run their command.
menu_choice_fn popup_menu_choice_proc(const palette_obj* widget);
// True for the widget of element 225 "Mixer Palette Click".
bool is_mixer_pad_element(const palette_obj* widget);

// By a command name (length-prefixed).
program_rect_click_fn program_rect_click_proc(ConstStringPtr command);
program_rect_double_click_fn program_rect_double_click_proc(ConstStringPtr command);
// Sliders' procedures, for the 112 setting commands: the change procedure stores the value the slider
// moved through the setting's command; the attach procedure binds the slider to the value it shows (the
// owner's own binding where it registered one for the command).
slider_change_fn slider_change_proc_for(ConstStringPtr command);
slider_attach_fn slider_attach_proc(ConstStringPtr command);
// Number of commands that have slider procedures.
int count_slider_commands();
// Whether the control is the stand-in a slider's change procedure runs its command with while the slider
// is dragged (the released slider runs the command again with itself).
bool is_slider_drag_control(const palette_obj* control);

// How a slider's value of the value type (1 to 11) is shown; null for other types.
value_text_fn slider_value_text_proc(int16_t value_type);
// The double-click procedure of an icon button group by its tool name ("Tool", "Mixer Tool").
tool_double_click_fn tool_double_click_proc(ConstStringPtr tool_name);

// The control a rectangle widget hosts, made for its element name; null for other names or when memory
// is short (the widget then keeps to its procedures). The widget owns what is made.
CPalettedBuddy* create_element_buddy(palette_obj* widget);
// The widget's cursor: the mixer's for the mixer shadow picture, else -1.
int16_t element_cursor_id(const palette_obj* widget);
