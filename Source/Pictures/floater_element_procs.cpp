#include "Pictures/floater_element_procs.h"

#include <new>
#include <string>

#include "Base/current_document.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Palettes/palette_obj.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/program_widgets.h"
#include "Platform/DAR32_14/dar_scroll_bar_tracking.h"
#include "Pictures/floater_list_buddy.h"
#include "Pictures/layer_method_setting.h"
#include "Pictures/layer_named_commands.h"
#include "Pictures/layer_palette_commands.h"
#include "Pictures/layer_palette_options.h"
#include "Pictures/layer_property_fields.h"
#include "Pictures/layer_thumb_list.h"
#include "Text/text_tool_settings.h"
#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_ports.h"

namespace {

// The list the widget shows until its palette hosts a list object of its own.
CFloThumbList g_standing_list;

constexpr int16_t kMethodMenu = 132;
constexpr int16_t kDepthMenu = 212;

// Gives the pop-up its own copy of the menu, with the setting's item chosen and check-marked.
void attach_setting_menu(ControlHandle popup, int16_t menu_id, int16_t setting) {
    if (popup == nullptr) return;
    MenuHandle menu = load_menu(menu_id);
    if (menu == nullptr) return;
    if (popup->owns_menu && popup->menu != nullptr) free_menu(popup->menu);
    popup->menu = menu;
    popup->owns_menu = true;
    const int16_t count = count_menu_items(menu);
    popup->maximum = count;
    const int16_t item = static_cast<int16_t>(setting + 1);
    for (int16_t i = 1; i <= count; ++i)
        check_menu_item(menu, i, i == item ? 1 : 0);
    set_control_value(popup, item);
}

// Each step of a press held on an arrow or the page area moves the list by that part's step.
void scroll_action(ControlHandle bar, int16_t part) {
    if (part < in_up_button || part > in_page_down) return;
    set_control_value(bar, scroll_layer_list_by_part(part));
}

} // namespace

CFloThumbList& layers_list_object() {
    floater_list_buddy* live = live_floater_list_buddy();
    return live != nullptr ? live->list : g_standing_list;
}

bool click_floater_list_scroll(palette_obj* widget, event_record* event) {
    auto* scroll = dynamic_cast<scroll_bar_object*>(widget);
    if (scroll == nullptr || scroll->bar == nullptr || event == nullptr || current_canvas == nullptr)
        return false;
    Point local = event->where;
    global_to_local(&local);
    // Arrows and page areas scroll at each step of the press; the thumb's value is taken on release.
    const int16_t part = track_scroll_bar(scroll->bar, local, scroll_action);
    if (part == in_thumb) set_layer_list_scroll(get_control_value(scroll->bar));
    return part != 0;
}

namespace {

// The list's widget while its palette hosts it and it shows on the screen, else null.
palette_obj* showing_floater_list() {
    if (live_floater_list_buddy() == nullptr || current_canvas == nullptr || layer_list_busy) return nullptr;
    // The list's own palette window: the card palette holding the Layers card wherever the user put it.
    palette_obj* widget = find_element_quickdraw_rect(kElementFloaterList);
    WindowPtr window = widget != nullptr && widget->palette != nullptr ? widget->palette->window : nullptr;
    if (window == nullptr || !window->visible || widget->display_state != 0) return nullptr;
    // A closed or hidden card keeps its widgets where they were: nothing of the list shows.
    if (const auto* card = dynamic_cast<const score_card_object*>(widget->container))
        if (card->collapsed || card->display_state != 0) return nullptr;
    return widget;
}

} // namespace

void refresh_layer_list_thumbnails() {
    palette_obj* widget = showing_floater_list();
    if (widget == nullptr) return;
    saved_port keep;
    set_port(widget->palette->window);
    live_floater_list_buddy()->list.RedrawChanged(widget->palette->window, widget->frame);
}

bool set_layer_row_icon(const picture* layer, int16_t icon) {
    palette_obj* widget = showing_floater_list();
    if (widget == nullptr || layer == nullptr) return false;
    CFloThumbList& list = live_floater_list_buddy()->list;
    const int16_t first = list.FirstVisible();
    const int16_t shown =
        static_cast<int16_t>((widget->frame.bottom - widget->frame.top) / list.CellHeight());
    for (int16_t row = first; row < first + shown; ++row) {
        const picture* at = layer_row_with_depth(row, nullptr);
        if (at == nullptr) return false;
        if (at != layer) continue;
        saved_port keep;
        set_port(widget->palette->window);
        list.draw_row_with_wet_icon(widget->palette->window, widget->frame, icon, row);
        return true;
    }
    return false;
}

void floater_list_scroll_state(palette_obj*, int16_t* minimum, int16_t* total, int16_t* current,
                               int16_t* visible) {
    layer_list_scroll_info(minimum, total, current, visible);
}

void draw_floater_list(palette_obj* widget, RgnHandle) {
    if (widget == nullptr) return;
    CFloThumbList& list = layers_list_object();
    list.SetVisibleHeight(static_cast<int16_t>(widget->frame.bottom - widget->frame.top));
    list.Draw(get_port(), widget->frame);
}

bool click_floater_list(palette_obj* widget, event_record* event) {
    if (widget == nullptr || event == nullptr) return false;
    Point local = event->where;
    global_to_local(&local);
    return layers_list_object().Click(get_port(), widget->frame, local, static_cast<uint32_t>(event->message),
                                      event->modifiers) != 0;
}

void setup_floater_composite_depth_menu(ControlHandle popup) {
    attach_setting_menu(popup, kDepthMenu, layer_depth_setting);
}

void setup_floater_composite_method_menu(ControlHandle popup) {
    attach_setting_menu(popup, kMethodMenu, layer_method_setting);
}

// The text tool's composite method of the text or its shadow, from the same menu as the layers'.
void setup_text_composite_method_menu(ControlHandle popup) {
    attach_setting_menu(popup, kMethodMenu, g_text_tool.composite_method);
}

void choose_floater_composite_depth(int16_t index) {
    if (set_depth_method(index)) apply_depth_method();
}

void choose_floater_composite_method(int16_t index) {
    if (set_current_layer_method(index)) apply_composite_method();
}

int32_t* layer_slider_value_for(ConstStringPtr command) {
    if (command == nullptr) return nullptr;
    const std::string name(reinterpret_cast<const char*>(command + 1), command[0]);
    if (name == "Set Floater Opacity") return &layer_opacity_value;
    if (name == "Set Floater Feather") return &layer_feather_value;
    if (name == "Set Shape Stroke Width") return &shape_line_width_value;
    return nullptr;
}

// The procedures of this folder's palette widgets, registered with the element binders.
namespace {

// The feather slider's command takes the dispatcher's default path, so the palette applies it here.
void layer_slider_changed(ConstStringPtr command) {
    if (command == nullptr) return;
    const std::string name(reinterpret_cast<const char*>(command + 1), command[0]);
    if (name == "Set Floater Feather") apply_feather_field();
}

CPalettedBuddy* make_floater_list_buddy(palette_obj* widget) {
    auto* buddy = new (std::nothrow) floater_list_buddy();
    if (buddy) buddy->list.SetVisibleHeight(int16_t(widget->frame.bottom - widget->frame.top));
    return buddy;
}

const element_binding<quickdraw_rect_draw_fn> kPicturesQuickdrawDraws[] = {{193, draw_floater_list}};
const element_binding<quickdraw_rect_click_fn> kPicturesQuickdrawClicks[] = {{193, click_floater_list}};
const element_binding<scroll_bar_click_fn> kPicturesScrollClicks[] = {{193, click_floater_list_scroll}};
const element_binding<scroll_state_fn> kPicturesScrollStates[] = {{193, floater_list_scroll_state}};
const element_binding<menu_setup_fn> kPicturesMenuSetups[] = {{186, setup_floater_composite_depth_menu},
                                                              {187, setup_floater_composite_method_menu},
                                                              {327, setup_text_composite_method_menu}};
const element_binding<menu_choice_fn> kPicturesMenuChoices[] = {{186, choose_floater_composite_depth},
                                                                {187, choose_floater_composite_method}};
const element_binding<element_buddy_fn> kPicturesBuddies[] = {{193, make_floater_list_buddy}};
const element_procs kPicturesProcs{.quickdraw_draws = kPicturesQuickdrawDraws,
                                   .quickdraw_clicks = kPicturesQuickdrawClicks,
                                   .scroll_clicks = kPicturesScrollClicks,
                                   .scroll_states = kPicturesScrollStates,
                                   .menu_setups = kPicturesMenuSetups,
                                   .menu_choices = kPicturesMenuChoices,
                                   .buddies = kPicturesBuddies,
                                   .slider_setting = layer_slider_value_for,
                                   .slider_changed = layer_slider_changed};

} // namespace

void register_floater_element_procs() {
    register_element_procs(kPicturesProcs);
}
