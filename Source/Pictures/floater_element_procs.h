#pragma once
// The Layers palette's widgets: the layer list's scroll bar and the pop-ups of the layer composite depth and
// method.
#include <cstdint>

#include "Controls/element_roles.h"

class palette_obj;
class CFloThumbList;
struct picture;

// The Layers list that element 193 draws and clicks: the one its palette hosts, else one that stands in.
CFloThumbList& layers_list_object();
// Idle work: while the Layers palette is shown and its list is hosted, redraws the thumbnails of the
// rows whose thumbnails changed, and only those.
void refresh_layer_list_thumbnails();
// Draws icon in place of the layer's kind icon in its row of the Layers list, while the list shows and the
// row is in view; true when drawn.
bool set_layer_row_icon(const picture* layer, int16_t icon);

bool click_floater_list_scroll(palette_obj* widget, event_record* event);
void floater_list_scroll_state(palette_obj* widget, int16_t* minimum, int16_t* total, int16_t* current,
                               int16_t* visible);
void draw_floater_list(palette_obj* widget, RgnHandle update);
bool click_floater_list(palette_obj* widget, event_record* event);
// The pop-ups of the current layer's depth and composite methods: each gets its menu, with the setting's
// item (setting + 1) chosen and check-marked.
void setup_floater_composite_depth_menu(ControlHandle popup);
void setup_floater_composite_method_menu(ControlHandle popup);
// A choice on those pop-ups (index = the method): the setting takes it and the current layer gets it, as one
// undo step, recorded as a script's value command; a method the setting refuses is not applied.
void choose_floater_composite_depth(int16_t index);
void choose_floater_composite_method(int16_t index);
// The setting a Layers palette slider shows and changes, by its command ("Set Floater Opacity", "Set Floater
// Feather", "Set Shape Stroke Width"); null for another command.
int32_t* layer_slider_value_for(ConstStringPtr command);

// Registers this folder's procedures with the element binders (once at start-up; again changes nothing).
void register_floater_element_procs();
