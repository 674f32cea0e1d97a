#include "Controls/dialog_manager.h"

#include "Platform/DAR32_14/dar_dialogs.h"

bool dialog_item_hit(event_record* event, WindowPtr dialog, int16_t* item) {
    (void)event;
    // Only a dialog with items can report a hit.
    if (!dialog || count_dialog_items(dialog) == 0) return false;
    *item = 0;
    return false;
}
