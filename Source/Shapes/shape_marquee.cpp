/*
 * Picks the toggle item's text: string 134 while shown, otherwise 133.
 */
#include "Shapes/shape_marquee.h"

#include "Base/text_bytes.h"

uint8_t shape_marquee_shown = 0;

void shape_menu_item_text(StringPtr out) {
    get_indexed_pstring63(out, 400, shape_marquee_shown ? 134 : 133);
}
