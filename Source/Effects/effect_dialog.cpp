#include "Effects/effect_dialog.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <string>

#include "Base/menu_state.h"
#include "Base/ring_list.h"
#include "Controls/alerts.h"
#include "Controls/cursor_manager.h"
#include "Controls/custom_slider.h"
#include "Controls/dialog_items.h"
#include "Controls/dialog_step.h"
#include "Controls/dialog_utilities.h"
#include "Controls/dialog_values.h"
#include "Controls/effect_preview.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/token_fields.h"

namespace {

constexpr int32_t kSliderFull = 0x10000;
constexpr int kMostBound = 8;

struct bound_slider {
    custom_slider* slider = nullptr;
    int32_t value = 0;
    int field = -1;
};

struct bound_popup {
    MenuHandle menu = nullptr;
    int field = -1;
};

// One modal dialog is open at a time: the slider callbacks and item procedures find it here.
struct open_dialog {
    const effect_declaration* effect = nullptr;
    void* params = nullptr;
    WindowPtr dialog = nullptr;
    const effect_dialog_target* target = nullptr;
    std::array<bound_slider, kMostBound> sliders{};
    int slider_count = 0;
    std::array<bound_popup, kMostBound> popups{};
    int popup_count = 0;
};
open_dialog g_open;

bool is_slider(const effect_field& f) {
    return f.control == field_control::percent_slider || f.control == field_control::value_slider ||
           f.control == field_control::real_slider;
}

// A real slider's ends: its dialog range in 16.16.
int32_t real_slider_end(double value) {
    return static_cast<int32_t>(
        std::clamp(value * kSliderFull + (value < 0 ? -0.5 : 0.5), double(INT32_MIN), double(INT32_MAX)));
}

// The top of a value slider: its dialog range's top in 16.16.
int32_t value_slider_top(const effect_field& f) {
    return static_cast<int32_t>(std::clamp(f.dialog_high * kSliderFull + 0.5, 1.0, double(INT32_MAX)));
}

// Its bottom: the dialog range's bottom in 16.16 (a range from 0 for most).
int32_t value_slider_bottom(const effect_field& f) {
    return static_cast<int32_t>(
        std::clamp(f.dialog_low * kSliderFull + 0.5, 0.0, double(value_slider_top(f))));
}

// A slider's 0..full position stands for the field's dialog range; a value slider's position is the value
// in 16.16.
int32_t slider_position(const effect_field& f, double value) {
    if (f.control == field_control::real_slider) {
        const int32_t low = real_slider_end(f.dialog_low), high = real_slider_end(f.dialog_high);
        if (!(value == value)) return low;
        return std::clamp(real_slider_end(value), low, high);
    }
    if (f.control == field_control::value_slider) {
        const double at = value * kSliderFull + 0.5;
        return static_cast<int32_t>(
            std::clamp(at, double(value_slider_bottom(f)), double(value_slider_top(f))));
    }
    const double span = f.dialog_high - f.dialog_low;
    if (!(span > 0)) return 0;
    const double at = (value - f.dialog_low) / span * kSliderFull + 0.5;
    return static_cast<int32_t>(std::clamp(at, 0.0, double(kSliderFull)));
}

double slider_field_value(const effect_field& f, int32_t position) {
    if (f.control == field_control::value_slider || f.control == field_control::real_slider)
        return position / double(kSliderFull);
    return f.dialog_low + (f.dialog_high - f.dialog_low) * (position / double(kSliderFull));
}

int16_t radio_count(const effect_field& f) {
    return static_cast<int16_t>(std::lround(f.dialog_high - f.dialog_low) + 1);
}

// A preview of the effect's own is drawn by its render alone.
bool own_preview(const effect_dialog_target& target) {
    return target.target == nullptr && target.render != nullptr;
}

// A dialog without a preview item that works on a target picture shows the effect elsewhere (the
// document window): its render is called after every change all the same.
void render_preview() {
    const open_dialog& o = g_open;
    if (o.dialog == nullptr || o.target == nullptr) return;
    if (o.effect->preview_item == 0) {
        if (!own_preview(*o.target) && o.target->render != nullptr)
            o.target->render(*o.effect, o.params, o.target->context);
        return;
    }
    if (own_preview(*o.target)) {
        saved_port keep;
        set_port(o.dialog);
        o.target->render(*o.effect, o.params, o.target->context);
        return;
    }
    if (effect_preview().source_picture != nullptr && o.target->render != nullptr) {
        set_cursor_by_id(cursor_watch, false);
        o.target->render(*o.effect, o.params, o.target->context);
        set_cursor_by_id(cursor_arrow, false);
    }
    draw_effect_preview();
}

bound_slider* slider_of_item(int16_t item) {
    for (int i = 0; i < g_open.slider_count; ++i)
        if (g_open.effect->fields[static_cast<size_t>(g_open.sliders[static_cast<size_t>(i)].field)].dialog_item == item)
            return &g_open.sliders[static_cast<size_t>(i)];
    return nullptr;
}

// A pop-up's choice within the field's dialog range becomes the value; another leaves it.
void take_popup_value(const bound_popup& p) {
    const effect_field& f = g_open.effect->fields[static_cast<size_t>(p.field)];
    const int16_t chosen = get_dialog_popup_value(g_open.dialog, f.dialog_item);
    const double value = f.dialog_low + (chosen - 1);
    if (value >= f.dialog_low && value <= f.dialog_high) set_field_value(f, g_open.params, value);
}

void take_bound_values() {
    for (int i = 0; i < g_open.slider_count; ++i) {
        const bound_slider& s = g_open.sliders[static_cast<size_t>(i)];
        const effect_field& f = g_open.effect->fields[static_cast<size_t>(s.field)];
        set_field_value(f, g_open.params, slider_field_value(f, s.value));
    }
    for (int i = 0; i < g_open.popup_count; ++i)
        take_popup_value(g_open.popups[static_cast<size_t>(i)]);
}

void slider_moved() {
    take_bound_values();
    render_preview();
}

void draw_bound_item(WindowPtr dialog, int16_t item) {
    if (dialog != g_open.dialog) return;
    saved_port keep;
    set_port(dialog);
    if (bound_slider* s = slider_of_item(item)) sync_slider(s->slider);
    if (item == g_open.effect->preview_item) render_preview();
}

void show_field(const effect_field& f, int index) {
    WindowPtr dialog = g_open.dialog;
    const double value = field_value(f, g_open.params);
    switch (f.control) {
    case field_control::radio_group: {
        int16_t shown = static_cast<int16_t>(std::lround(value - f.dialog_low));
        // A value the buttons do not offer shows, and becomes, the first.
        if (shown < 0 || shown >= radio_count(f)) {
            shown = 0;
            set_field_value(f, g_open.params, f.dialog_low);
        }
        choose_dialog_radio(dialog, f.dialog_item, radio_count(f), shown);
        break;
    }
    case field_control::check_box:
        set_dialog_item_checked(dialog, f.dialog_item, value != 0);
        break;
    case field_control::popup_menu:
        for (int i = 0; i < g_open.popup_count; ++i)
            if (g_open.popups[static_cast<size_t>(i)].field == index)
                set_dialog_popup(dialog, f.dialog_item, g_open.popups[static_cast<size_t>(i)].menu,
                                 static_cast<int16_t>(std::lround(value - f.dialog_low) + 1));
        break;
    case field_control::percent_slider:
    case field_control::value_slider:
    case field_control::real_slider:
        for (int i = 0; i < g_open.slider_count; ++i) {
            bound_slider& s = g_open.sliders[static_cast<size_t>(i)];
            if (s.field != index) continue;
            s.value = slider_position(f, value);
            set_slider_value(s.slider, s.value);
        }
        break;
    default:
        break;
    }
}

void close_open_dialog() {
    for (int i = 0; i < g_open.slider_count; ++i)
        if (g_open.sliders[static_cast<size_t>(i)].slider != nullptr)
            list_remove_and_free(as_node(g_open.sliders[static_cast<size_t>(i)].slider));
    close_effect_preview();
    if (g_open.dialog != nullptr) close_dialog(g_open.dialog);
    for (int i = 0; i < g_open.popup_count; ++i)
        if (g_open.popups[static_cast<size_t>(i)].menu != nullptr) free_menu(g_open.popups[static_cast<size_t>(i)].menu);
    g_open = open_dialog{};
    set_modal_menu_state(false);
}

// The widest title of the table's real sliders, in the dialog's title font.
int16_t widest_real_title(const effect_declaration& effect) {
    constexpr int16_t kTitleFont = 3, kTextSize = 9;
    int16_t widest = 0;
    for (const effect_field& f : effect.fields) {
        if (f.control != field_control::real_slider || f.dialog_item == 0 || f.label == 0) continue;
        unsigned char title[256] = {};
        get_indexed_pstring(title, f.label_list, f.label);
        widest = std::max(widest, measure_text_in_font(title, kTitleFont, kTextSize));
    }
    return widest;
}

// A real slider over its item's box: after the widest title, before room for "99.00".
custom_slider* make_real_slider(const effect_field& f, ConstStringPtr title, int16_t title_width,
                                int32_t* value) {
    constexpr int16_t kValueFont = 4, kTextSize = 9;
    static const unsigned char kWidestValue[] = "\x05"
                                                "99.00";
    Rect box = dialog_item_box(g_open.dialog, f.dialog_item);
    box.left = static_cast<int16_t>(box.left + title_width);
    box.right = static_cast<int16_t>(box.right - measure_text_in_font(kWidestValue, kValueFont, kTextSize));
    box.top = static_cast<int16_t>(box.top + 1);
    box.bottom = static_cast<int16_t>(box.bottom - 1);
    const int32_t low = real_slider_end(f.dialog_low), high = real_slider_end(f.dialog_high);
    const int32_t step =
        f.slider_step > 0 ? std::max(1, real_slider_end(f.slider_step)) : std::max(1, (high - low) / 100);
    const std::string text(reinterpret_cast<const char*>(title + 1), title[0]);
    saved_port keep;
    set_port(g_open.dialog);
    return new_slider(&box, low, high, value, g_open.dialog, slider_moved, text.c_str(),
                      f.slider_format != nullptr ? f.slider_format : format_slider_percent, step, true);
}

// The sliders of the table, each over its item's box with its title; false when memory is short.
bool make_sliders(const effect_declaration& effect) {
    const int16_t real_title_width = widest_real_title(effect);
    for (size_t i = 0; i < effect.fields.size(); ++i) {
        const effect_field& f = effect.fields[i];
        if (!is_slider(f) || f.dialog_item == 0) continue;
        if (g_open.slider_count == kMostBound) return false;
        bound_slider& s = g_open.sliders[static_cast<size_t>(g_open.slider_count++)];
        s.field = static_cast<int>(i);
        s.value = slider_position(f, field_value(f, g_open.params));
        unsigned char title[256] = {};
        if (f.label != 0) get_indexed_pstring(title, f.label_list, f.label);
        if (f.control == field_control::real_slider) {
            s.slider = make_real_slider(f, title, real_title_width, &s.value);
            if (s.slider == nullptr) return false;
            set_dialog_item(g_open.dialog, f.dialog_item, user_item, draw_bound_item, nullptr);
            continue;
        }
        const bool by_value = f.control == field_control::value_slider;
        const int32_t top = by_value ? value_slider_top(f) : kSliderFull;
        s.slider = new_dialog_percent_slider(g_open.dialog, f.dialog_item, title, top, &s.value, slider_moved,
                                             by_value ? std::max(1, top / 1000) : kSliderFull / 100);
        if (s.slider == nullptr) return false;
        // A value slider shows the value itself, from the bottom of its range.
        if (by_value) {
            s.slider->minimum = value_slider_bottom(f);
            s.slider->range = top - s.slider->minimum;
            s.slider->formatter = format_slider_two_decimals;
            set_slider_value(s.slider, s.value);
        }
        set_dialog_item(g_open.dialog, f.dialog_item, user_item, draw_bound_item, nullptr);
    }
    return true;
}

// The pop-ups' menus, loaded for the dialog's run; false when one cannot be had.
bool load_popups(const effect_declaration& effect) {
    for (size_t i = 0; i < effect.fields.size(); ++i) {
        const effect_field& f = effect.fields[i];
        if (f.control != field_control::popup_menu || f.dialog_item == 0) continue;
        if (g_open.popup_count == kMostBound) return false;
        MenuHandle menu = load_menu(f.popup_menu);
        if (menu == nullptr) return false;
        g_open.popups[static_cast<size_t>(g_open.popup_count++)] = bound_popup{menu, static_cast<int>(i)};
    }
    return true;
}

bound_popup* popup_of_item(int16_t item) {
    for (int i = 0; i < g_open.popup_count; ++i)
        if (g_open.effect->fields[static_cast<size_t>(g_open.popups[static_cast<size_t>(i)].field)].dialog_item == item)
            return &g_open.popups[static_cast<size_t>(i)];
    return nullptr;
}

// The field whose radio buttons hold the item, else -1.
int radio_field_of(const effect_declaration& effect, int16_t item) {
    for (size_t i = 0; i < effect.fields.size(); ++i) {
        const effect_field& f = effect.fields[i];
        if (f.control == field_control::radio_group && item >= f.dialog_item && item < f.dialog_item + radio_count(f))
            return static_cast<int>(i);
    }
    return -1;
}

int check_field_of(const effect_declaration& effect, int16_t item) {
    for (size_t i = 0; i < effect.fields.size(); ++i)
        if (effect.fields[i].control == field_control::check_box && effect.fields[i].dialog_item == item)
            return static_cast<int>(i);
    return -1;
}

void press_slider(bound_slider* s, const event_record& event) {
    saved_port keep;
    set_port(g_open.dialog);
    Point local = event.where;
    global_to_local(&local);
    if (!point_in_slider(static_cast<uint32_t>(static_cast<uint16_t>(local.v)) << 16 | static_cast<uint16_t>(local.h),
                         s->slider))
        return;
    track_slider(s->slider, local);
    take_bound_values();
    render_preview();
}

} // namespace

bool run_effect_dialog(const effect_declaration& effect, void* params, const effect_dialog_target& target) {
    set_cursor_by_id(cursor_arrow, false);
    WindowPtr dialog = open_centered_dialog(effect.dialog, nullptr, reinterpret_cast<WindowPtr>(-1));
    if (dialog == nullptr) return false;
    g_open = open_dialog{&effect, params, dialog, &target, {}, 0, {}, 0};
    if (!load_popups(effect)) {
        close_open_dialog();
        return false;
    }
    if (effect.preview_item != 0 && own_preview(target)) {
        set_dialog_item(dialog, effect.preview_item, user_item, draw_bound_item, nullptr);
    } else if (effect.preview_item != 0) {
        set_dialog_item(dialog, effect.preview_item, user_item, draw_bound_item, nullptr);
        const Rect preview_box = dialog_item_box(dialog, effect.preview_item);
        if (!open_effect_preview(dialog, target.target, &target.rect, &preview_box, target.layer_committed ? 0 : 1,
                                 0)) {
            close_dialog(dialog);
            g_open = open_dialog{};
            return false;
        }
    }
    if (!make_sliders(effect)) {
        report_error(message_out_of_memory);
        close_open_dialog();
        return false;
    }
    for (size_t i = 0; i < effect.fields.size(); ++i)
        if (effect.fields[i].dialog_item != 0) show_field(effect.fields[i], static_cast<int>(i));
    if (effect.hooks.opened) effect.hooks.opened(dialog, params);
    show_modal_dialog(dialog);
    set_modal_menu_state(true);
    bool accepted = false;
    for (;;) {
        int16_t item = 0;
        event_record event{};
        const dialog_step step =
            effect.hooks.event == nullptr
                ? next_dialog_step(dialog, &item, &event)
                : next_dialog_step(dialog, &item, &event, [&](event_record* e, int16_t* answer) {
                      return effect.hooks.event(dialog, e, answer, params);
                  });
        if (step == dialog_step::end) break;
        if (step != dialog_step::item) continue;
        if (item == effect.cancel_item) break;
        if (item == effect.ok_item) {
            take_bound_values();
            if (effect.hooks.accepted && !effect.hooks.accepted(dialog, params)) continue;
            accepted = true;
            break;
        }
        if (const int r = radio_field_of(effect, item); r >= 0) {
            const effect_field& f = effect.fields[static_cast<size_t>(r)];
            set_field_value(f, params, f.dialog_low + (item - f.dialog_item));
            show_field(f, r);
            render_preview();
            continue;
        }
        if (const int c = check_field_of(effect, item); c >= 0) {
            const effect_field& f = effect.fields[static_cast<size_t>(c)];
            set_field_value(f, params, field_value(f, params) != 0 ? 0 : 1);
            show_field(f, c);
            render_preview();
            continue;
        }
        if (bound_slider* s = slider_of_item(item)) {
            if (event.kind == mouse_down_event) press_slider(s, event);
            continue;
        }
        if (bound_popup* p = popup_of_item(item)) {
            take_popup_value(*p);
            render_preview();
            continue;
        }
        if (item == effect.preview_item && effect.preview_item != 0) {
            if (event.kind == mouse_down_event && !own_preview(target)) track_effect_preview(&event);
            continue;
        }
        if (effect.hooks.item_hit && effect.hooks.item_hit(dialog, item, params)) render_preview();
    }
    close_open_dialog();
    return accepted;
}

void show_effect_field(const effect_declaration& effect, int field_index) {
    if (g_open.dialog == nullptr || g_open.effect != &effect) return;
    show_field(effect.fields[static_cast<size_t>(field_index)], field_index);
}

void refresh_effect_preview() {
    render_preview();
}

dar_menu* effect_dialog_popup_menu(int field_index) {
    for (int i = 0; i < g_open.popup_count; ++i)
        if (g_open.popups[static_cast<size_t>(i)].field == field_index) return g_open.popups[static_cast<size_t>(i)].menu;
    return nullptr;
}
