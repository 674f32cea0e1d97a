/*
 * Runs a slider inside the drop-down window that the selectors share, and keeps one label of two
 * texts split by a line. Popup enters the control in the window's record, places the window, then
 * either finishes a held press as a drag or leaves the slider open for Click and KeyDown. The
 * label's setters only store; redraw_split_label paints into the port last given to
 * set_split_label_bounds.
 */
#include "Controls/drop_down_slider.h"

#include <algorithm>
#include <cstring>

#include "AppShell/monitor_clamp.h"
#include "AppShell/mouse_down.h"
#include "CommandRegistry/named_command_dispatcher.h"
#include "Controls/text_in_rect.h"
#include "Palettes/edit_text_object.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"

namespace {

constexpr uint32_t kLeftArrow = 0x7B1C;
constexpr uint32_t kRightArrow = 0x7C1D;
constexpr uint32_t kDownArrow = 0x7D1F;
constexpr uint32_t kUpArrow = 0x7E1E;

WindowPtr shared_window() {
    WindowPtr* w = get_selector_popup_window();
    return w ? *w : nullptr;
}

} // namespace

CDropDownSliderControl::~CDropDownSliderControl() {
    window_record* record = get_selector_popup_record();
    // Another selector may have taken the window since, so it is hidden and the record cleared
    // only while the record still points here. Otherwise the record would keep a pointer to a
    // destroyed object.
    if (record && record->window_object == static_cast<window_object*>(this)) {
        if (WindowPtr w = shared_window()) hide_window(w);
        record->window_object = nullptr;
    }
}

void CDropDownSliderControl::ApplyValue() {
    if (!field) return;
    dispatch_named_command(field->command_name, field, 0, field->command_flag);
}

void CDropDownSliderControl::Popup(Point screen) {
    WindowPtr window = shared_window();
    window_record* record = get_selector_popup_record();
    // Checked before anything changes, so a popup that cannot open leaves the previous selector's
    // record as it was.
    if (!window || !record || !slider) return;
    // A list another selector left in the shared window goes first.
    if (auto* other = dynamic_cast<CDropDownListControl*>(static_cast<window_object*>(record->window_object)))
        other->FreeList();
    record->window_object = static_cast<window_object*>(this);
    slider->window = window;
    size_window(window, kDropDownSliderWidth, kDropDownSliderHeight);
    Rect r{screen.v, screen.h, int16_t(screen.v + kDropDownSliderHeight),
           int16_t(screen.h + kDropDownSliderWidth)};
    clamp_rect_to_monitor(&r);
    move_window(window, r.left, r.top, true);
    show_window(window);
    sync_slider(slider);
    if (is_mouse_still_down()) {
        // The drag starts one pixel inside the thumb's corner, wherever the mouse is, so that the
        // held press grabs the thumb.
        track_slider(slider, Point{int16_t(slider->thumb.top + 1), int16_t(slider->thumb.left + 1)});
        ApplyValue();
        hide_window(window);
    }
}

void CDropDownSliderControl::Update(event_record*) {
    if (slider) sync_slider(slider);
}

void CDropDownSliderControl::Click(event_record* event) {
    if (slider && event) track_slider(slider, event->where);
    ApplyValue();
}

bool CDropDownSliderControl::KeyDown(event_record* event) {
    if (!event || !slider || !slider->value) return false;
    const uint32_t key = uint32_t(event->message) & 0xFFFF;
    // Stepped in 64 bits so that a value near the 32-bit limits cannot overflow before it is
    // clamped: 98 with step 5 and maximum 100 gives 103, then 100.
    int64_t v = *slider->value;
    if (key == kLeftArrow || key == kDownArrow) {
        v = std::max<int64_t>(slider->minimum, v - slider->arrow_step);
    } else if (key == kRightArrow || key == kUpArrow) {
        v = std::min<int64_t>(slider->maximum, v + slider->arrow_step);
    } else {
        return false;
    }
    *slider->value = int32_t(v);
    sync_slider(slider);
    if (slider->changed) slider->changed();
    return true;
}

// ---- split label ----

split_label* get_split_label() {
    static split_label* label = [] {
        auto* l = new split_label;
        std::memset(l, 0, sizeof *l);
        return l;
    }();
    return label;
}

void set_split_label_upper(ConstStringPtr text) {
    // The length byte is at most 255, so at most 256 bytes are copied, which is the size of the
    // array.
    if (text) std::memcpy(get_split_label()->upper, text, size_t(text[0]) + 1);
}

void set_split_label_lower(ConstStringPtr text) {
    if (text) std::memcpy(get_split_label()->lower, text, size_t(text[0]) + 1);
}

void draw_split_label(GrafPtr, const Rect* rect, bool erase) {
    if (!rect) return;
    const split_label* l = get_split_label();
    if (erase) erase_rect(rect);
    const int16_t mid = int16_t(rect->top + (rect->bottom - rect->top) / 2);
    set_fore_color24(0x000000);
    const Rect upper{rect->top, rect->left, mid, rect->right};
    const Rect lower{int16_t(mid + 1), rect->left, rect->bottom, rect->right};
    draw_text_in_rect(l->upper, &upper, kLabelSmall, 0, 0x000000);
    draw_text_in_rect(l->lower, &lower, kLabelSmall, 0, 0x000000);
    const Rect line{mid, rect->left, int16_t(mid + 1), rect->right};
    frame_rect(&line);
}

void redraw_split_label() {
    split_label* l = get_split_label();
    if (!l->port) return;
    GrafPtr saved = get_port();
    set_port(l->port);
    draw_split_label(l->port, &l->rect, true);
    set_port(saved);
}

void set_split_label_bounds(const Rect* rect, GrafPtr port) {
    split_label* l = get_split_label();
    if (rect) l->rect = *rect;
    // The port is replaced even when rect is null; a null port turns redraw_split_label off.
    l->port = port;
}
