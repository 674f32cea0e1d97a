/*
 * Draws the chat square, the user list and the three lights from the session's state, and turns
 * clicks on them into changes of the shared chat_panel. Drawing the square or the list lays the
 * panel out again from both widgets' present heights before its rows are fetched. The scroll
 * procedures work on chat_panel's first_user and user_rows, then have the list redrawn. The tables
 * near the end tie the procedures to element numbers, and nothing is bound until
 * register_network_element_procs hands them to the binders.
 */
#include "Palettes/network_element_procs.h"

#include <algorithm>
#include <mutex>
#include <string>

#include "Controls/element_ids.h"
#include "Controls/string_lists.h"
#include "Controls/text_in_rect.h"
#include "Controls/ui_elements.h"
#include "Network/network_critical_section.h"
#include "Network/session_chat_panel.h"
#include "Network/session_core.h"
#include "Network/session_flags.h"
#include "Network/session_lights.h"
#include "Palettes/palette_obj.h"
#include "Palettes/program_widgets.h"
#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_scroll_bar_tracking.h"

namespace {

constexpr int16_t kChatSquare = kElementChatSquare;
constexpr int16_t kNetUserList = kElementNetUserList;

// The rows, one under the other from the top of the frame inside the inset.
void draw_rows(const Rect& bounds, const std::vector<std::string>& rows) {
    erase_rect(&bounds);
    frame_rect(&bounds);
    // The bottom starts at 0 because the loop sets it from the top before each use.
    Rect row{int16_t(bounds.top + kChatPanelInset), int16_t(bounds.left + kChatPanelInset), 0,
             int16_t(bounds.right - kChatPanelInset)};
    for (const std::string& text : rows) {
        row.bottom = int16_t(row.top + kChatRowHeight);
        // A row that would cross the lower inset ends the drawing, so no row is cut in half. Were
        // the inset 3, the row height 12 and the frame 0 to 40, rows would end at 15, 27 and 39;
        // 39 lies past 37, so two are drawn.
        if (row.bottom > bounds.bottom - kChatPanelInset) break;
        Str255 shown{};
        cstring_into_pstring(text.c_str(), shown);
        (void)draw_label_text(shown, &row, kLabelSmall, 0, false);
        row.top = row.bottom;
    }
}

// Which light stands lit: none outside a running session.
int16_t lit_light_element() {
    session_core* core = running_session();
    if (core == nullptr || session_state != kSessionRunning) return 0;
    session_light light;
    {
        // The lock is held just for reading the token; the comparison below uses the local value
        // after it is released.
        std::lock_guard<std::recursive_mutex> hold(network_critical_section());
        light = core->token.light();
    }
    // Any light other than green or yellow counts as red.
    return light == light_green    ? kGreenLightElement
           : light == light_yellow ? kYellowLightElement
                                   : kRedLightElement;
}

uint32_t light_colour(int16_t element) {
    if (element == kGreenLightElement) return 0x00C000;
    if (element == kYellowLightElement) return 0xF0C000;
    return 0xE00000;
}

// The element number is a template argument because the draw table's functions receive only the
// widget and the region. Each light thus gets its own instance.
template <int16_t Element> void draw_light(palette_obj* widget, RgnHandle) {
    if (widget == nullptr) return;
    erase_rect(&widget->bounds);
    // Unlit, a light is its colour's outline; lit, it is filled.
    set_fore_color24(light_colour(Element));
    if (lit_light_element() == Element)
        paint_oval(&widget->bounds);
    else
        frame_oval(&widget->bounds);
    // Black is put back so that what is drawn next does not take the light's colour.
    set_fore_color24(0x000000);
}

// Passed to track_scroll_bar as its action. The range test leaves in_page_down as the one part the
// last branch of the step can mean.
void scroll_user_list_by(ControlHandle bar, int16_t part) {
    if (part < in_up_button || part > in_page_down) return;
    // At least one row, so that a page click still moves when user_rows is 0.
    const int16_t page = std::max<int16_t>(1, chat_panel.user_rows);
    const int16_t step = part == in_up_button     ? -1
                         : part == in_down_button ? 1
                         : part == in_page_up     ? int16_t(-page)
                                                  : page;
    // scroll_user_list settles the position, so it is read back rather than assumed. From 4 with 5
    // rows visible, page up asks for -1. If the position stays the same, neither the bar nor the
    // list is touched.
    const int16_t before = chat_panel.first_user;
    scroll_user_list(int16_t(before + step));
    if (chat_panel.first_user == before) return;
    set_control_value(bar, chat_panel.first_user);
    redraw_element(kNetUserList, true);
}

// Gives -1 for a missing widget, which keeps it distinct from a widget of height 0.
int16_t widget_height(int16_t element) {
    palette_obj* widget = find_element_quickdraw_rect(element);
    if (widget == nullptr) return -1;
    return int16_t(widget->bounds.bottom - widget->bounds.top);
}

} // namespace

void draw_chat_square(palette_obj* widget, RgnHandle) {
    if (widget == nullptr) return;
    // The rows that fit follow the square's height.
    lay_out_chat_panel(int16_t(widget->bounds.bottom - widget->bounds.top), widget_height(kNetUserList));
    draw_rows(widget->bounds, chat_square_rows());
}

bool click_chat_square(palette_obj* widget, event_record* event) {
    if (widget == nullptr || event == nullptr) return false;
    begin_chat_line();
    redraw_element(kChatSquare, true);
    return true;
}

void draw_net_user_list(palette_obj* widget, RgnHandle) {
    if (widget == nullptr) return;
    lay_out_chat_panel(widget_height(kChatSquare), int16_t(widget->bounds.bottom - widget->bounds.top));
    draw_rows(widget->bounds, user_list_rows());
}

bool click_net_user_list(palette_obj*, event_record*) {
    // The names are there to be read: a click chooses nothing.
    return false;
}

// Arrow and page steps are applied through the callback during tracking, while a thumb drag is
// applied once, after tracking returns. The result is true when tracking reports a part.
bool click_net_user_list_scroll(palette_obj* widget, event_record* event) {
    // The cast yields null both for a null widget and for one of another kind, so one test covers
    // both.
    auto* scroll = dynamic_cast<scroll_bar_object*>(widget);
    if (scroll == nullptr || scroll->bar == nullptr || event == nullptr) return false;
    // A copy is converted, so the event keeps its own coordinates.
    Point local = event->where;
    global_to_local(&local);
    const int16_t part = track_scroll_bar(scroll->bar, local, scroll_user_list_by);
    if (part == in_thumb) {
        scroll_user_list(get_control_value(scroll->bar));
        redraw_element(kNetUserList, true);
    }
    return part != 0;
}

// The total is the number of users, not the last scroll position: 12 users scrolled to 3 with 5
// visible give 0, 12, 3 and 5. All four pointers must be valid.
void net_user_list_scroll_state(palette_obj*, int16_t* minimum, int16_t* total, int16_t* current,
                                int16_t* visible) {
    *minimum = 0;
    *total = user_list_count();
    *current = chat_panel.first_user;
    *visible = chat_panel.user_rows;
}

void layout_chat_panel() {
    const int16_t chat = widget_height(kChatSquare), list = widget_height(kNetUserList);
    // One widget is enough to go on; the missing one's height is passed as -1.
    if (chat < 0 && list < 0) return;
    lay_out_chat_panel(chat, list);
    redraw_element(kChatSquare, false);
    redraw_element(kNetUserList, false);
}

// The procedures of the Network palette's widgets, registered with the element binders.
namespace {

const element_binding<quickdraw_rect_draw_fn> kNetworkQuickdrawDraws[] = {
    {kChatSquare, draw_chat_square},
    {kNetUserList, draw_net_user_list},
    {kGreenLightElement, draw_light<kGreenLightElement>},
    {kRedLightElement, draw_light<kRedLightElement>},
    {kYellowLightElement, draw_light<kYellowLightElement>}};
const element_binding<quickdraw_rect_click_fn> kNetworkQuickdrawClicks[] = {
    {kChatSquare, click_chat_square}, {kNetUserList, click_net_user_list}};
// The list and its scroll bar share one element number; the separate tables for each kind of
// widget keep their procedures apart.
const element_binding<scroll_bar_click_fn> kNetworkScrollClicks[] = {
    {kNetUserList, click_net_user_list_scroll}};
const element_binding<scroll_state_fn> kNetworkScrollStates[] = {{kNetUserList, net_user_list_scroll_state}};
const element_procs kNetworkProcs{.quickdraw_draws = kNetworkQuickdrawDraws,
                                  .quickdraw_clicks = kNetworkQuickdrawClicks,
                                  .scroll_clicks = kNetworkScrollClicks,
                                  .scroll_states = kNetworkScrollStates};

} // namespace

void register_network_element_procs() {
    register_element_procs(kNetworkProcs);
}
