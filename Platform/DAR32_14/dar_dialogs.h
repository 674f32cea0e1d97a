#pragma once
// Dialogs of the window layer. A dialog is a layer window of kind 2 made from a 'DLOG' template and the
// 'DITL' item list it names; it owns its items (buttons, check boxes, radio buttons, pop-up menus, static
// and edit texts, user items drawn by the program) and one text field that edits the current edit text
// item. Item numbers count from 1 in list order.
//
// 'DLOG' (big-endian): bounds (top, left, bottom, right; global), window definition (i16), visible (u8),
// close box (u8), reference value (i32), item list id (i16), title (length-prefixed).
// 'DITL' (big-endian): item count less one (i16), then per item: 4 zero bytes, its box (top, left, bottom,
// right; local), type (u8: kind in bits 0-6, 0x80 disabled), data length (u8) and that many bytes (the
// text or title; a pop-up menu's data is its menu id as i16), padded to an even length.
#include <cstdint>

#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_windows.h"

struct dar_menu;

constexpr int16_t dialog_window_kind = 2;

// Item kinds: bits 0-6 of an item's type; bit 0x80 disables the item (a press hits nothing).
constexpr int16_t user_item = 0;
constexpr int16_t control_item = 4; // 4 to 7 are controls
constexpr int16_t push_button_item = 4;
constexpr int16_t check_box_item = 5;
constexpr int16_t radio_button_item = 6;
constexpr int16_t popup_control_item = 7;
constexpr int16_t static_text_item = 8;
constexpr int16_t edit_text_item = 16;
constexpr int16_t item_disabled = 0x80;
// Hidden items are moved right by this much: an item whose left edge lies past 8191 is hidden.
constexpr int16_t hidden_item_shift = 16384;
constexpr int16_t hidden_item_left = 8192;

using user_item_proc = void (*)(WindowPtr dialog, int16_t item);

// One item of a dialog's list. handle: the text of text items, the ControlHandle of control items (see
// dialog_item_control), null for user items.
struct dialog_item_entry {
    Handle handle = nullptr;
    Rect box{};
    uint8_t type = 0;
    uint8_t data_length = 0;
    user_item_proc procedure = nullptr; // user items
    bool secret = false;                // an edit text shown as bullets (a password)
};

// The text field that edits one text at a time: the characters live in the text handle it points at.
// Offsets count characters from 0; the selection runs from start to end (equal: a caret).
struct dialog_text_field {
    WindowPtr owner = nullptr;
    Handle text = nullptr;
    Rect box{};
    int16_t selection_start = 0, selection_end = 0;
    int16_t anchor = 0; // the end a Shift-click or Shift-arrow extends from
    int16_t scroll = 0; // pixels of text scrolled out at the left
    bool active = false;
    bool disabled = false; // drawn greyed on the face
    bool secret = false;   // a bullet stands for each character; a double-click selects the whole text
    bool caret_shown = false;
    uint32_t caret_changed = 0; // ticks
    uint32_t last_press = 0;    // ticks of the last press that placed the caret
    int16_t last_press_at = -1; // where it placed it; -1 after a double-click or before any press
};

// Loads the dialog of that id hidden, behind the given window (window_in_front() for in front of all,
// null for behind all). storage is unused (the layer allocates). Null when the template or its items are
// missing or damaged, or memory is short.
[[nodiscard]] WindowPtr load_dialog(int16_t id, void* storage, WindowPtr behind);
// A dialog made from an item list in memory ('DITL' layout), hidden, with these global bounds and title;
// its id is 0. Null when the list is damaged or memory is short.
[[nodiscard]] WindowPtr new_dialog_from_items(const Rect* bounds, ConstStringPtr title, Handle items,
                                              WindowPtr behind, bool go_away, int32_t reference);
// Disposes of the dialog's items and controls, then its window.
void close_dialog(WindowPtr dialog);
// Called as any window goes: a dialog's items and controls go with it (dispose_window of a dialog is
// close_dialog).
void forget_dialog_window(WindowPtr w);
bool is_dialog_window(WindowPtr w);
// The id the dialog was loaded from (0 for another window).
int16_t get_dialog_id(WindowPtr dialog);

// Draws every shown item of the dialog into its port (the text field last).
void draw_dialog(WindowPtr dialog);
int16_t count_dialog_items(WindowPtr dialog);
// The item list itself (count items), for the program's own dialog handling; null for another window.
dialog_item_entry* get_dialog_item_list(WindowPtr dialog, int16_t* count);
dialog_text_field* get_dialog_text_field(WindowPtr dialog);
// The index (from 0) of the item the text field edits, -1 when none.
int16_t get_dialog_edit_index(WindowPtr dialog);
void set_dialog_edit_index(WindowPtr dialog, int16_t index);

// An item of a dialog: its type (with the disabled bit), handle and box (local); false with kind 0 when
// the dialog has no such item.
bool get_dialog_item(WindowPtr dialog, int16_t item, int16_t* kind, Handle* handle, Rect* box);
// Sets an item's type, handle and box; a control item keeps its kind and control (only its disabled bit
// and box change, the control moving with the box). A replaced text handle goes back to the caller; the
// dialog frees the handles it holds when it closes.
void set_dialog_item(WindowPtr dialog, int16_t item, int16_t kind, Handle handle, const Rect* box);
// Makes the item a user item drawn by the procedure (type keeps the disabled bit given in kind).
void set_dialog_item(WindowPtr dialog, int16_t item, int16_t kind, user_item_proc procedure, const Rect* box);
ControlHandle dialog_item_control(WindowPtr dialog, int16_t item);
// Hiding moves the item right by hidden_item_shift (its control hides); showing moves it back.
void hide_dialog_item(WindowPtr dialog, int16_t item);
void show_dialog_item(WindowPtr dialog, int16_t item);
// A secret edit text (a password) shows a bullet for each character, whatever the character, and its
// characters are wiped when the dialog lets the text go.
void set_dialog_item_secret(WindowPtr dialog, int16_t item, bool secret);
bool dialog_item_secret(WindowPtr dialog, int16_t item);
// Enables or disables an item: the disabled bit, and for a control its highlight.
void set_dialog_item_enabled(WindowPtr dialog, int16_t item, bool enabled);

// Text of a dialog item: the item's handle holds its characters (at most 255 are read back).
void set_item_text(Handle item, ConstStringPtr text);
void get_item_text(Handle item, StringPtr text);
// Text of an item by number: edit and static texts, and the titles of controls; the item is redrawn.
void set_dialog_item_text(WindowPtr dialog, int16_t item, ConstStringPtr text);
void get_dialog_item_text(WindowPtr dialog, int16_t item, StringPtr text);
// Makes an edit text item current and selects characters start to end (pinned to the text; 0 to 0x7FFF
// selects all).
void select_item_text(WindowPtr dialog, int16_t item, int16_t start, int16_t end);

// Native pop-up menu items (kind 7): the menu they show and the number of the chosen item.
void set_dialog_popup(WindowPtr dialog, int16_t item, dar_menu* menu, int16_t value);
int16_t get_dialog_popup_value(WindowPtr dialog, int16_t item);
void set_dialog_popup_value(WindowPtr dialog, int16_t item, int16_t value);

// The text field's operations. The field edits the handle it points at in place.
void text_field_point_at(dialog_text_field* field, Handle text, const Rect* box);
void text_field_activate(dialog_text_field* field);
void text_field_deactivate(dialog_text_field* field);
// A press at a local point places the caret there; with extend the selection runs from the anchor to it.
// A second press at the same place within the double-click time selects the word there (a run of letters,
// digits and decimal points or commas).
void text_field_click(dialog_text_field* field, Point local, bool extend);
// A typed character: printable characters replace the selection (the text holds at most 255); 8 deletes
// before the caret, 0x7F after it; 0x1C and 0x1D move left and right, Home (0x01) and 0x1E to the start,
// End (0x04) and 0x1F to the end (with Shift, 0x200 in modifiers, they extend the selection); Ctrl+A
// (command_key with 'a') selects the whole text. Others are ignored.
void text_field_key(dialog_text_field* field, uint8_t ch, uint16_t modifiers);
void text_field_select(dialog_text_field* field, int16_t start, int16_t end);
// Blinks the caret of an active field with an empty selection.
void text_field_idle(dialog_text_field* field);
void text_field_draw(dialog_text_field* field);

// True when the event belongs to a dialog: a press in a dialog's content, an update or activate of a
// dialog, or a key or null event while the frontmost window is a dialog.
bool is_dialog_event(const event_record* event);
// The layer's own handling of a dialog event; true when an item was hit, with the dialog and item.
bool handle_dialog_event(const event_record* event, WindowPtr* dialog, int16_t* item);

// A filter sees each event first; true when it handled it, with the item to return.
using modal_filter_proc = bool (*)(WindowPtr dialog, event_record* event, int16_t* item);
// The standard filter: Return and Enter hit the default item (1) and Escape or Ctrl-. the cancel item (2)
// when they are enabled push buttons.
bool standard_dialog_filter(WindowPtr dialog, event_record* event, int16_t* item);
modal_filter_proc get_standard_dialog_filter();
// Runs the frontmost dialog modally until an item is hit and returns it: each event goes to the filter
// (the standard one when null), then to the dialog; presses outside the dialog only beep. Under the
// headless presenter, 0 once the injected input has run out (nothing more can come).
int16_t run_modal_dialog(modal_filter_proc filter);
