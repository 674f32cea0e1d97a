#include "Network/network_element_procs.h"

void draw_chat_square(palette_obj*, RgnHandle) {}

bool click_chat_square(palette_obj*, event_record*) {
    return false;
}

void draw_net_user_list(palette_obj*, RgnHandle) {}

bool click_net_user_list(palette_obj*, event_record*) {
    return false;
}

bool click_net_user_list_scroll(palette_obj*, event_record*) {
    return false;
}

void net_user_list_scroll_state(palette_obj* widget, int16_t* minimum, int16_t* total, int16_t* current,
                                int16_t* visible) {
    (void)widget;
    // Nothing to scroll: the bar stays inactive.
    *minimum = 0;
    *total = 0;
    *current = 0;
    *visible = 0;
}
