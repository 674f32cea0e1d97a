/*
 * Answers whether a numbered window of the palette list is shown, and passes on the menu text of a
 * card's toggle item.
 */
#include "Palettes/palette_toggles.h"

#include "Palettes/card_palettes.h"
#include "Palettes/palette_windows.h"
#include "Platform/DAR32_14/dar_windows.h"

int16_t palette_window_shown_state(int16_t window) {
    WindowPtr w = palette_list_window(window);
    if (!w) return -1;
    return w->visible ? 1 : 0;
}

int16_t palette_toggle_item_text(int16_t palette_number, StringPtr out) {
    card_menu_item_text(palette_number, out);
    return 0;
}
