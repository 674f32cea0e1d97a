#pragma once
// Dialog windows of the window layer: a dialog is a layer window of kind 2 that owns a list of items.
#include "Platform/DAR32_14/dar_windows.h"

constexpr int16_t dialog_window_kind = 2;

// Draws every item of the dialog into its port.
void draw_dialog(WindowPtr dialog);
// Number of items of the dialog (0 for a window that has none).
int16_t count_dialog_items(WindowPtr dialog);

// Text of a dialog item: the item's handle holds its characters.
void set_item_text(Handle item, ConstStringPtr text);
void get_item_text(Handle item, StringPtr text);

constexpr int16_t push_button_item = 4;
// An item of a dialog: its kind, handle and box (local); false with kind 0 when the dialog has no such item.
bool get_dialog_item(WindowPtr dialog, int16_t item, int16_t* kind, Handle* handle, Rect* box);
