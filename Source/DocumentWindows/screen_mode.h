#pragma once
// Screen mode: the current document window maximised with the frame, scroll bars hidden.
#include <cstdint>

struct layer_window;

extern uint8_t screen_mode_on;
extern uint8_t screen_mode_changing;     // set while screen mode is entered or left
extern uint8_t screen_mode_resizing;     // set while the document window is maximised for it
extern layer_window* screen_mode_window; // the document window that screen mode maximised
