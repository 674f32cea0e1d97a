#pragma once
// The Network palette's widgets: the chat square, the list of users with its scroll bar and the three
// lights, drawn from the session's state (Network/session_chat_panel.h, the token's light).
#include <cstdint>

#include "Controls/element_roles.h"

class palette_obj;

void draw_chat_square(palette_obj* widget, RgnHandle update);
// A click starts a line to type (Return sends it).
bool click_chat_square(palette_obj* widget, event_record* event);
void draw_net_user_list(palette_obj* widget, RgnHandle update);
bool click_net_user_list(palette_obj* widget, event_record* event);
bool click_net_user_list_scroll(palette_obj* widget, event_record* event);
void net_user_list_scroll_state(palette_obj* widget, int16_t* minimum, int16_t* total, int16_t* current,
                                int16_t* visible);
// The lights (243 green, 245 red, 246 yellow) draw themselves: lit while a session runs and the token
// stands at them.

// Lays the chat square and the user list out for the rows their widgets hold, and redraws them
// (nothing without the Network palette).
void layout_chat_panel();

// Registers this folder's procedures with the element binders (once at start-up; again changes nothing).
void register_network_element_procs();
