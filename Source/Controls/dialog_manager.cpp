#include "Controls/dialog_manager.h"

bool dialog_item_hit(event_record* event, WindowPtr dialog, int16_t* item) {
    (void)event;
    (void)dialog;
    (void)item;
    // Dialogs get their items with the dialog resources; until then no event hits an item.
    return false;
}
