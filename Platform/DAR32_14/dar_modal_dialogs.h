#pragma once
// Answered dialogs, by resource id, for the dialogs that have no 'DLOG' and 'DITL' resources yet. A dialog
// keeps a value and a text for each of its items; the program sets them, runs the loop item hit by item
// hit, and reads them back. Nothing is shown: every loop answers from a queue of prepared hits (tests and
// scripted runs fill it); with the queue empty the answer is Cancel (item 2). Dialogs with resources are
// real windows (dar_dialogs.h), answered by the user's clicks and keys.
#include <cstdint>
#include <string>

#include "Platform/DAR32_14/dar_types.h"

constexpr int16_t kModalDialogItems = 32;
constexpr int16_t kModalDialogCancel = 2;

struct modal_dialog {
    int16_t id;
    Str255 title;
    int16_t values[kModalDialogItems + 1];  // check boxes, radio buttons, list selections
    Str255 texts[kModalDialogItems + 1];    // text fields, button titles, picked list names
    uint8_t enabled[kModalDialogItems + 1]; // 1 active, 0 dimmed
};

// A new dialog of that id, every item enabled with value 0 and an empty text; null when memory is short.
modal_dialog* open_modal_dialog(int16_t id);
void close_modal_dialog(modal_dialog* dialog);

// Items outside 1..kModalDialogItems are ignored (reads give 0 or an empty text).
void set_dialog_value(modal_dialog* dialog, int16_t item, int16_t value);
int16_t get_dialog_value(const modal_dialog* dialog, int16_t item);
void set_dialog_text(modal_dialog* dialog, int16_t item, ConstStringPtr text);
void get_dialog_text(const modal_dialog* dialog, int16_t item, StringPtr text);
void set_dialog_enabled(modal_dialog* dialog, int16_t item, bool enabled);

// The next item the user hit. A prepared hit may first put a text into its item (what was typed into a
// field, or the name of the list row clicked). A hit on a dimmed item is passed over.
int16_t modal_dialog_hit(modal_dialog* dialog);

struct PreparedDialogHit {
    int16_t item = kModalDialogCancel;
    bool with_text = false;
    std::string text;
};
void queue_dialog_hit(const PreparedDialogHit& hit);
void clear_dialog_hits();
// The ids of the dialogs opened so far, for tests: the last one, and how many.
int16_t last_modal_dialog_id();
uint32_t modal_dialogs_opened();
// A copy of the dialog of that id closed last (id 0 when none was), for tests to read what it showed.
modal_dialog last_closed_modal_dialog(int16_t id);
