#pragma once
// Mouse presses routed to the window part that was hit, and the event filter of the program's modal
// dialogs, which keeps the windows behind a dialog usable.
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_windows.h"

struct window_record;

// focus_frame is 1 from the main dispatcher, 0 from flush_mouse_events.
void handle_mouse_down(event_record* event, uint8_t focus_frame);
// Hands pending presses and releases on while a document window tracks the mouse itself.
void flush_mouse_events();
using modal_update_callback = void (*)(event_record* event);
// Called by the modal dialog loops for every event they do not handle themselves; returns 1.
int16_t modal_dialog_filter(event_record* event, WindowPtr dialog, int16_t item, modal_update_callback update);

// The hidden 1 x 1 floating window in which drop-down selectors open, and its record.
WindowPtr* get_selector_popup_window();
window_record* get_selector_popup_record();
void set_selector_popup(WindowPtr window, window_record* record);

// A document window's effect preview while a modal effect dialog is open.
bool effect_preview_open();
