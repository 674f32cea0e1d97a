#pragma once
// The procedures that palette widgets find by their element or command name, one signature per role.
// The subsystem that owns what a widget shows supplies the procedure and registers it here, so that the
// binders (element_binders.h) hand it to the widget without knowing its owner.
#include <cstdint>
#include <span>

#include "Controls/custom_slider.h"
#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_regions.h"

class CPalettedBuddy;
class palette_obj;
struct popup_item;

// A program rectangle draws into its target in phases 2 and 3.
using program_rect_draw_fn = void (*)(GrafPtr target, const Rect* area, int16_t phase);
// A program rectangle's area filled with one colour (0x00RRGGBB); blank is white, what it shows while its
// owner has nothing to draw yet.
void paint_program_rect(GrafPtr target, const Rect* area, uint32_t colour);
void paint_blank_program_rect(GrafPtr target, const Rect* area);
using program_rect_click_fn = bool (*)(palette_obj* widget, event_record* event);
using program_rect_double_click_fn = void (*)();
// A quickdraw rectangle draws with the palette's port and clip set.
using quickdraw_rect_draw_fn = void (*)(palette_obj* widget, RgnHandle update);
using quickdraw_rect_click_fn = bool (*)(palette_obj* widget, event_record* event);
using quickdraw_rect_resize_fn = void (*)(int16_t dh, int16_t dv);
using masked_picture_click_fn = bool (*)(palette_obj* widget, event_record* event);
using masked_picture_marker_fn = void (*)(palette_obj* widget);
using masked_picture_paint_fn = void (*)(palette_obj* widget);
using scroll_bar_click_fn = bool (*)(palette_obj* widget, event_record* event);
using scroll_state_fn = void (*)(palette_obj* widget, int16_t* minimum, int16_t* total, int16_t* current,
                                 int16_t* visible);
// A value's text: the slider's formatter (value 16.16, length-prefixed out, non-zero: with units).
using value_text_fn = slider_value_formatter;
using slider_change_fn = slider_change_proc;
using slider_attach_fn = custom_slider* (*)(custom_slider* slider);
using menu_setup_fn = void (*)(ControlHandle popup);
// The set-up of a palette pop-up whose menu its owner keeps: the pop-up's item record, made with the widget.
using popup_setup_fn = void (*)(popup_item* popup);
// What a pop-up's choice does beyond its command: index is the chosen item - 1.
using menu_choice_fn = void (*)(int16_t index);
using tool_double_click_fn = void (*)(int16_t value);
// The control a rectangle widget hosts, made for it (null when memory is short); the widget owns it.
using element_buddy_fn = CPalettedBuddy* (*)(palette_obj* widget);
using element_cursor_fn = int16_t (*)();
// The setting a slider of a setting command shows, where the owner keeps it; null for other commands.
using slider_setting_fn = int32_t* (*)(ConstStringPtr command);
// Runs a slider's setting command with the control standing for the slider.
using slider_command_fn = void (*)(ConstStringPtr command, palette_obj* control);
// What the owner of a slider's setting does once the slider changed it, beside the setting command
// (a command that takes the dispatcher's default path leaves the applying to the owner).
using slider_changed_fn = void (*)(ConstStringPtr command);

template <typename Fn> struct element_binding {
    int16_t id;
    Fn fn;
};

// What one owner registers: its procedures by element id, the click procedures by command id, value
// texts by value type (1 to 11), tool double clicks by tool name id, and the finder of the slider
// settings it keeps. Every part may stay empty.
struct element_procs {
    std::span<const element_binding<program_rect_draw_fn>> program_rect_draws = {};
    std::span<const element_binding<quickdraw_rect_draw_fn>> quickdraw_draws = {};
    std::span<const element_binding<quickdraw_rect_click_fn>> quickdraw_clicks = {};
    std::span<const element_binding<quickdraw_rect_resize_fn>> quickdraw_resizes = {};
    std::span<const element_binding<masked_picture_click_fn>> masked_clicks = {};
    std::span<const element_binding<masked_picture_marker_fn>> masked_markers = {};
    std::span<const element_binding<masked_picture_paint_fn>> masked_paints = {};
    std::span<const element_binding<scroll_bar_click_fn>> scroll_clicks = {};
    std::span<const element_binding<scroll_state_fn>> scroll_states = {};
    std::span<const element_binding<menu_setup_fn>> menu_setups = {};
    std::span<const element_binding<popup_setup_fn>> popup_setups = {};
    std::span<const element_binding<menu_choice_fn>> menu_choices = {};
    std::span<const element_binding<element_buddy_fn>> buddies = {};
    std::span<const element_binding<element_cursor_fn>> cursors = {};
    std::span<const element_binding<program_rect_click_fn>> program_rect_clicks = {};
    std::span<const element_binding<program_rect_double_click_fn>> program_rect_double_clicks = {};
    std::span<const element_binding<value_text_fn>> value_texts = {};
    std::span<const element_binding<tool_double_click_fn>> tool_double_clicks = {};
    // A slider's binding by its command's id, where the owner binds it itself.
    std::span<const element_binding<slider_attach_fn>> slider_binds = {};
    slider_setting_fn slider_setting = nullptr;
    slider_command_fn slider_command = nullptr;
    slider_changed_fn slider_changed = nullptr;
};

// Registers an owner's procedures (kept by address: they live as long as the program); registering the
// same record again changes nothing. Where two owners bind one id, the first registered is found.
void register_element_procs(const element_procs& procs);
