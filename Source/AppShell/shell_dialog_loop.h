#pragma once
// One step of the shell's modal dialog loops: waits for the next event and hands it to the dialog, or to
// the program (menus, other windows' updates) when it is not the dialog's.
#include <cstdint>

#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_windows.h"

enum class dialog_step {
    item,  // an item was hit: *item holds it
    other, // the event was handled elsewhere, or nothing came; ask again
    end,   // the loop must end (the program's filter said so, or no more input can come)
};

// event receives the event taken, for loops that look at it (a press for a sample area).
dialog_step next_dialog_step(WindowPtr dialog, int16_t* item, event_record* event = nullptr);
// The same for an event the loop has taken itself and looked at first.
dialog_step dispatch_dialog_event(WindowPtr dialog, event_record* event, int16_t* item);
