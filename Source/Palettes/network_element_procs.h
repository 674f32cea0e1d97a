#pragma once
// The networked session's widgets: the chat square and the list of users.
#include <cstdint>

#include "Controls/element_roles.h"

class palette_obj;

// Without a session there is nothing to show or take.
void draw_chat_square(palette_obj* widget, RgnHandle update);
bool click_chat_square(palette_obj* widget, event_record* event);
void draw_net_user_list(palette_obj* widget, RgnHandle update);
bool click_net_user_list(palette_obj* widget, event_record* event);
bool click_net_user_list_scroll(palette_obj* widget, event_record* event);
void net_user_list_scroll_state(palette_obj* widget, int16_t* minimum, int16_t* total, int16_t* current,
                                int16_t* visible);

// Registers this folder's procedures with the element binders (once at start-up; again changes nothing).
void register_network_element_procs();
