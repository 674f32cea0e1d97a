#pragma once
// One step of the program's modal dialog loops: waits for the next event and hands it to the dialog, or to
// the shell's filter (menus, palettes, other windows' updates) when it is not the dialog's. The shown
// dialog stays in front of every other dialog and document window while its loop runs, and its default
// button keeps its outline when the dialog is drawn again.
#include <cstdint>
#include <functional>

#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_windows.h"

enum class dialog_step {
    item,  // an item was hit: *item holds it
    other, // the event was handled elsewhere, or nothing came; ask again
    end,   // the loop must end (the program's filter said so, or no more input can come)
};

// A loop's own look at each event before the dialog gets it (a list's clicks and arrow keys, a timer, the
// menu bar while a choice is captured): true when it took the event, with the item it answers in *item
// (0 for none, and the loop asks again).
using dialog_event_look = std::function<bool(event_record* event, int16_t* item)>;

// Whether a look's event (a press, a null event) falls in `window`'s content; when it does, `local`
// receives its point local to that window. False for no window.
bool event_in_window_content(const event_record& event, WindowPtr window, Point* local);

// Takes each event of a modal dialog's loop that is not the dialog's own; false ends the loop. The shell
// installs it (install_shell_hooks); while none is installed such an event ends the loop.
using dialog_event_filter = bool (*)(event_record* event, WindowPtr dialog);
void set_dialog_event_filter(dialog_event_filter filter);
// Hands an event of another window to the installed filter, as the dialog loops do; false when none is
// installed or the filter says the loop must end.
bool filter_background_dialog_event(event_record* event, WindowPtr dialog);

// event receives the event taken, for loops that look at it (a press for a sample area).
dialog_step next_dialog_step(WindowPtr dialog, int16_t* item, event_record* event = nullptr,
                             const dialog_event_look& look = nullptr);

// A dialog that asks for a name in one text field: the field starts with `text`, selected; OK (item 1) is
// dimmed while the text is empty or longer than `longest_for_ok`. OK (or Return) with a name not empty
// first asks `accept` (when given), which may change the text, or refuse (saying why) and keep the dialog
// up; a name still too long is then passed over; otherwise the answer is true with the name in `text`.
// `field_hit`, when given, runs after each hit on the field. Cancel (item 2) answers false. The menus are
// modal while it is up.
bool run_name_dialog(int16_t dialog_id, int16_t field, unsigned char* text, int longest_for_ok,
                     const std::function<bool(unsigned char* text)>& accept = nullptr,
                     const std::function<void(WindowPtr dialog, unsigned char* text)>& field_hit = nullptr);
