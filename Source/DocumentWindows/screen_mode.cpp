/*
 * The shared screen mode state, off at start with no window.
 */
#include "DocumentWindows/screen_mode.h"

uint8_t screen_mode_on = 0;
uint8_t screen_mode_changing = 0;
uint8_t screen_mode_resizing = 0;
layer_window* screen_mode_window = nullptr;
