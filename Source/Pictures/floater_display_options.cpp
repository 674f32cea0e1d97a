#include "Pictures/floater_display_options.h"

#include "AppShell/menu_item_texts.h"

uint8_t floater_show_marquee = 0;
uint8_t drop_with_mask = 0;

void display_floater_marquee_item_text(StringPtr out) {
    get_indexed_pstring63(out, 400, floater_show_marquee ? 18 : 17);
}
