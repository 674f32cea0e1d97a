#pragma once
// Whether the palettes that menu items show and hide are shown, and the texts of those items.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

// Window n of the palette list (counted from 1, as the Window menu's palette items toggle them): -1 when
// the list has no such window, else 1 while it is shown and 0 while it is hidden.
int16_t palette_window_shown_state(int16_t window);
// The text of a palette toggle item (numbers 124, 147, 159, 160, 161, 162) into a 64-byte buffer: the show
// or hide text of the card it toggles; nothing is written without that card.
int16_t palette_toggle_item_text(int16_t palette_number, StringPtr out);
