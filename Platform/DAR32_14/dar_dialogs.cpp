#include "Platform/DAR32_14/dar_dialogs.h"

// Dialog items arrive with the dialog resources; until a dialog carries items there is nothing to draw.
void draw_dialog(WindowPtr dialog) { (void)dialog; }

int16_t count_dialog_items(WindowPtr dialog) {
    (void)dialog;
    return 0;
}
