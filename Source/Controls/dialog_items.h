#pragma once
// Small wrappers over the window layer's dialogs that every dialog of the program uses, and the
// program's pop-up menu items in dialogs. A popup item shows the name of the chosen item of a menu and
// opens the menu on a click; the program draws and tracks it itself unless the dialog's 'ASID' table marks
// the item as a native pop-up control of the window layer, which is then kept in step with the same
// value. All popup items of a dialog hang in one list whose head is the dialog window's user data.
#include <cstdint>

#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_menu_list.h"

// The next pending event whose kind is in mask; true when one was returned.
bool poll_event(uint16_t mask, event_record* event);
bool query_dialog_item(WindowPtr dialog, int32_t item, int16_t* kind, Handle* handle, Rect* box);
// An item's box (empty without the item) and its handle (null without one).
Rect dialog_item_box(WindowPtr dialog, int32_t item);
Handle dialog_item_handle(WindowPtr dialog, int32_t item);
// A colour swatch in the current port: framed in black, filled with the colour (0x00RRGGBB) inside.
void draw_color_swatch(Rect box, uint32_t colour);
// Removing a resource from its file and freeing its handle is the window layer's delete_resource.
[[nodiscard]] WindowPtr new_dialog(int32_t dialog_id, void* storage, WindowPtr behind);
// The width of a text in a font and size: font 3 at 9 is the dialog font, font 4 at 9 the list font; the
// port's font and size are kept.
int16_t measure_text_in_font(ConstStringPtr text, int16_t font, int16_t size);
// The same for entry index of a string list; the width also raises widest_label_width.
int16_t measure_list_string(int16_t list_id, int16_t index, int16_t font, int16_t size);
// Callers set it to 0, measure a set of labels, then read it to lay out a dialog.
extern int16_t widest_label_width;
// Removes leading blanks of a zero-terminated text in place.
void trim_leading_blanks(char* text);
// A new dialog starts with no popup items: its user data becomes null.
void clear_dialog_popups(WindowPtr dialog);

// Flag bits of a popup item.
constexpr uint8_t kPopupNative = 1;     // drawn and tracked by the window layer's pop-up control
constexpr uint8_t kPopupCallerMenu = 2; // the caller owns the menu (only with kPopupNative)

struct popup_item {
    popup_item* next = nullptr; // the next popup item of the same dialog
    WindowPtr dialog = nullptr;
    int16_t item = -1;       // -1 for a menu that is not a dialog item
    int16_t title_item = -1; // -1 when there is none
    Rect item_rect{};
    Rect title_rect{};
    MenuHandle menu = nullptr;
    int16_t* value = nullptr; // the caller's number of the chosen menu item
    int16_t menu_id = -1;     // -1 once released
    uint8_t enabled = 0;
    uint8_t flags = 0;
};

void init_popup_item(popup_item* record, int16_t resource_file, WindowPtr dialog, int16_t dialog_id,
                     int16_t item, int16_t title_item, int16_t menu_id, MenuHandle menu, int16_t* value,
                     user_item_proc draw, bool mark_current, bool translate_texts);
void draw_popup_item(popup_item* record);
// True when the value changed.
bool track_popup_item(popup_item* record);
void update_popup_item(popup_item* record, bool redraw);
void redraw_popup_item(popup_item* record);
void set_popup_menu(popup_item* record, int16_t menu_id, MenuHandle menu);
void enable_popup_item(popup_item* record);
void disable_popup_item(popup_item* record);
// 0 for a null record, -1 when already released; otherwise the menu is taken out of the menu list and
// disposed of (unless the caller owns it) and 0 returned.
int16_t release_popup_item(popup_item* record);
// Releases every popup item of the dialog, then clears its user data; the caller then closes the dialog.
void release_dialog_popups(WindowPtr dialog);
// The default drawing procedure of popup items: draws the record of that dialog and item.
void draw_popup_user_item(WindowPtr dialog, int16_t item);
