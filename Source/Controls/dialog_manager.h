#pragma once
// The dialog manager's handling of events of modeless dialogs.
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_windows.h"

// Lets the dialog manager handle an event of a modeless dialog; true with the item number when an item
// was hit.
bool dialog_item_hit(event_record* event, WindowPtr dialog, int16_t* item);
