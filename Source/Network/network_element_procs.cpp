/*
 * Supplies the procedures behind palette widgets 98 and 244 and registers them together. The draws
 * paint nothing, the clicks answer false and the scroll state is all zeros, so these procedures
 * neither show nor change anything. Tables pair a widget number with its procedure, and
 * register_network_element_procs hands the bundle of tables to the element binders.
 */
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

// The procedures of this folder's palette widgets, registered with the element binders.
namespace {

// A widget has one entry per kind of procedure: 244 stands in all four tables, 98 in the draws and
// clicks alone.
const element_binding<quickdraw_rect_draw_fn> kNetworkQuickdrawDraws[] = {{98, draw_chat_square},
                                                                          {244, draw_net_user_list}};
const element_binding<quickdraw_rect_click_fn> kNetworkQuickdrawClicks[] = {{98, click_chat_square},
                                                                            {244, click_net_user_list}};
const element_binding<scroll_bar_click_fn> kNetworkScrollClicks[] = {{244, click_net_user_list_scroll}};
const element_binding<scroll_state_fn> kNetworkScrollStates[] = {{244, net_user_list_scroll_state}};
const element_procs kNetworkProcs{.quickdraw_draws = kNetworkQuickdrawDraws,
                                  .quickdraw_clicks = kNetworkQuickdrawClicks,
                                  .scroll_clicks = kNetworkScrollClicks,
                                  .scroll_states = kNetworkScrollStates};

} // namespace

// The bundle and its tables have static storage, so they outlive this call.
void register_network_element_procs() {
    register_element_procs(kNetworkProcs);
}
