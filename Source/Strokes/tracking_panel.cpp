/*
 * Runs the modal page that edits the four brush tracking values. tracking_panel opens the dialog,
 * binds one slider to each value in the caller's settings and loops over dialog steps until OK,
 * Cancel or another page ends it. A press in the sample area goes to sample_stroke, which records
 * a pen stroke under a neutral pressure curve and moves the sliders to the measured values.
 * Drawing callbacks receive just a dialog and an item number, so they find the sliders through
 * g_panel, which is set only while a page is open.
 */
#include "Strokes/tracking_panel.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Base/fixed_math.h"
#include "AppShell/preferences_dialog.h"
#include "Controls/dialog_step.h"
#include "Base/menu_state.h"
#include "Base/ring_list.h"
#include "Color/hsl_colors.h"
#include "Controls/alerts.h"
#include "Controls/custom_slider.h"
#include "Controls/cursor_manager.h"
#include "Controls/dialog_decor.h"
#include "Controls/dialog_items.h"
#include "Controls/dialog_utilities.h"
#include "Controls/dialog_values.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_text.h"
#include "Strokes/stroke_driver.h"
#include "Strokes/tablet_input.h"

namespace {

constexpr int16_t kTrackingDialog = 20;
constexpr int16_t kOk = 1, kCancel = 2, kSampleArea = 3, kFirstSlider = 4, kLastSlider = 7;
constexpr int16_t kPagePopup = 11;
constexpr int16_t kLines[] = {10, 12};
// Item 76 of string list 1, while kSliderTitles names list 2 and the titles in kRows are items of
// that list.
constexpr int16_t kSampleText = 76;
constexpr int16_t kSliderTitles = 2;
constexpr int16_t kLabelFont = 3, kValueFont = 4, kTextSize = 9;

struct slider_row {
    int16_t title;
    int32_t minimum, maximum, step;
};
// Limits and steps are 16.16: 0x199A is 0.1 and 0x28F is 0.01, so the first row runs from 0.1 to
// 100 in steps of 1 and the second from -4 to 4 in steps of 0.1. The row order must match
// value_of.
constexpr slider_row kRows[4] = {
    {13, 0x199A, 100 << 16, 1 << 16},
    {14, -(4 << 16), 4 << 16, 0x199A},
    {20, 0x28F, 1 << 16, 0x28F},
    {21, -(4 << 16), 4 << 16, 0x199A},
};

struct panel {
    WindowPtr dialog = nullptr;
    tracking_settings* settings = nullptr;
    custom_slider* sliders[4] = {nullptr, nullptr, nullptr, nullptr};
};
panel* g_panel = nullptr;

int32_t* value_of(tracking_settings* s, int index) {
    switch (index) {
    case 0:
        return &s->velocity_scale;
    case 1:
        return &s->velocity_power;
    case 2:
        return &s->pressure_scale;
    default:
        return &s->pressure_power;
    }
}

void draw_line_item(WindowPtr dialog, int16_t item) {
    draw_etched_frame(dialog_item_box(dialog, item));
}

void draw_sample_area(WindowPtr dialog) {
    Rect box = dialog_item_box(dialog, kSampleArea);
    erase_rect(&box);
    set_fore_color24(0);
    frame_rect(&box);
    Str255 text{};
    get_indexed_pstring(text, 1, kSampleText);
    const int16_t width = get_pstring_width(text);
    // Centres the text: a box from 10 to 210 and a width of 60 give (220 - 60) / 2 = 80, leaving
    // 70 on either side.
    move_to(int16_t((box.left + box.right - width) / 2), int16_t((box.top + box.bottom - 9) / 2));
    draw_string(text);
}

// One stroke in the sample area: raw pressures are measured with a straight pressure table, each packet
// is shown as a dot (hue by speed, size by pressure), and the stroke proposes the four values.
void sample_stroke(panel& p, event_record* press) {
    const int32_t keep_scale = pressure_scale, keep_power = pressure_power;
    // Scale and power of 1.0 make the table a straight line. The build must be forced, because the
    // level count has not changed and an unforced call would keep the brush's curve.
    pressure_scale = 1 << 16;
    pressure_power = 1 << 16;
    build_pressure_table(1);
    saved_port keep;
    set_port(p.dialog);
    event_record local = *press;
    // begin_tablet_stroke expects a position local to the current port, so the dialog's port is
    // set first. Working on a copy leaves the caller's event global.
    global_to_local(&local.where);
    begin_tablet_stroke(&local);
    draw_sample_area(p.dialog);
    const Rect area = dialog_item_box(p.dialog, kSampleArea);
    const Point origin = port_global_origin(p.dialog);
    std::vector<tracking_sample> samples;
    bool have_previous = false;
    tracking_sample previous{};
    while (is_pen_down()) {
        int32_t x = 0, y = 0, pressure = 0, time = 0, tilt = 0, bearing = 0, wheel = 0;
        // False means either that no packet was ready, and the loop polls again, or that the pen
        // was lifted, and is_pen_down ends the loop.
        if (!read_tablet_point(&x, &y, &pressure, &time, &tilt, &bearing, &wheel, nullptr)) continue;
        // Packets carry global coordinates; taking off the port's origin makes them local to the
        // dialog, as the area box is.
        tracking_sample s{x - (int32_t(origin.h) << 16), y - (int32_t(origin.v) << 16), time, pressure};
        samples.push_back(s);
        // The first sample has no predecessor, and one whose time has not advanced would divide by
        // zero or less. Both are kept for the measurement but get no dot.
        if (!have_previous || s.time <= previous.time) {
            previous = s;
            have_previous = true;
            continue;
        }
        const double speed =
            fast_distance(s.x - previous.x, s.y - previous.y) / 65536.0 / (s.time - previous.time);
        previous = s;
        // Speed 30 gives 26214 / 257 = 102. Level 255 is reached at speed 75, and past about 75.3
        // the level exceeds 255 and the hue falls back to 0.
        const int hue_level = int(speed / 75.0 * 65536.0) / 257;
        const uint32_t hue = hue_level > 255 ? 0 : uint32_t(std::max(0, hue_level));
        const double r = 5.0 * s.pressure / 65536.0;
        const double cx = s.x / 65536.0, cy = s.y / 65536.0;
        // Full pressure gives radius 5: a centre at 100 spans 95 up to but not including 106. Zero
        // pressure still leaves one pixel.
        Rect dot{int16_t(std::lround(cy - r)), int16_t(std::lround(cx - r)), int16_t(std::lround(cy + r) + 1),
                 int16_t(std::lround(cx + r) + 1)};
        const int16_t px = int16_t(std::lround(cx)), py = int16_t(std::lround(cy));
        if (px < area.left || px >= area.right || py < area.top || py >= area.bottom) continue;
        dot.top = std::max(dot.top, area.top);
        dot.left = std::max(dot.left, area.left);
        dot.bottom = std::min(dot.bottom, area.bottom);
        dot.right = std::min(dot.right, area.right);
        set_fore_color24(hsl_to_rgb(hue << 24 | 255u << 16 | 128u << 8));
        paint_oval(&dot);
    }
    end_variant_swap();
    // The brush's own curve comes back before the early return below, so a stroke that yields no
    // measurement cannot leave the straight table in use.
    pressure_scale = keep_scale;
    pressure_power = keep_power;
    build_pressure_table(1);
    set_fore_color24(0);
    tracking_settings proposed = *p.settings;
    if (!measure_tracking_sample(samples.data(), int32_t(samples.size()), &proposed)) return;
    // Reads the four values as consecutive fields, so tracking_settings must keep them together in
    // slider order.
    const int32_t* from = &proposed.velocity_scale;
    for (int i = 0; i < 4; ++i)
        if (p.sliders[i]) set_slider_value(p.sliders[i], from[i]);
}

} // namespace

void draw_tracking_item(WindowPtr dialog, int16_t item) {
    if (!g_panel || g_panel->dialog != dialog) return;
    saved_port keep;
    set_port(dialog);
    if (item == kSampleArea) {
        draw_sample_area(dialog);
    } else if (item >= kFirstSlider && item <= kLastSlider) {
        // The procedure is installed before the sliders exist, so an entry can still be null.
        if (custom_slider* s = g_panel->sliders[item - kFirstSlider]) sync_slider(s);
    }
}

// Nothing here puts old values back on Cancel, so the caller must pass a copy it can discard.
int16_t tracking_panel(tracking_settings* settings) {
    set_cursor_by_id(cursor_arrow, false);
    if (!settings) return kPagesCancel;
    WindowPtr dialog = open_centered_dialog(kTrackingDialog, nullptr, reinterpret_cast<WindowPtr>(-1));
    if (!dialog) {
        report_error(11);
        return kPagesCancel;
    }
    move_to_page_position(dialog);
    panel p;
    p.dialog = dialog;
    p.settings = settings;
    panel* const outer = g_panel;
    g_panel = &p;
    for (int16_t item = kSampleArea; item <= kLastSlider; ++item)
        set_dialog_item(dialog, item, item == kSampleArea ? user_item : int16_t(user_item | item_disabled),
                        draw_tracking_item, nullptr);
    for (int16_t item : kLines)
        set_dialog_item(dialog, item, user_item | item_disabled, draw_line_item, nullptr);
    // The labels share a column as wide as the widest; the values get room for "99.00".
    int16_t label_width = 0;
    for (const slider_row& row : kRows) {
        Str255 title{};
        get_indexed_pstring(title, kSliderTitles, row.title);
        label_width = std::max(label_width, measure_text_in_font(title, kLabelFont, kTextSize));
    }
    // The first byte is the length. The literal is split because the hex escape would otherwise
    // take in the digits 99.
    static const unsigned char kWidestValue[] = "\x05"
                                                "99.00";
    const int16_t value_width = measure_text_in_font(kWidestValue, kValueFont, kTextSize);
    for (int i = 0; i < 4; ++i) {
        Rect r = dialog_item_box(dialog, int16_t(kFirstSlider + i));
        r.top = int16_t(r.top + 1);
        r.bottom = int16_t(r.bottom - 1);
        r.left = int16_t(r.left + label_width + 6);
        r.right = int16_t(r.right - value_width - 6);
        Str255 title{};
        get_indexed_pstring(title, kSliderTitles, kRows[i].title);
        std::string text(reinterpret_cast<const char*>(title + 1), title[0]);
        p.sliders[i] = new_slider(&r, kRows[i].minimum, kRows[i].maximum, value_of(settings, i), dialog,
                                  nullptr, text.c_str(), format_slider_two_decimals, kRows[i].step, true);
    }
    set_dialog_popup_value(dialog, kPagePopup, 2);
    show_modal_dialog(dialog);
    set_modal_menu_state(true);

    int16_t result = kPagesCancel;
    for (bool done = false; !done;) {
        int16_t item = 0;
        event_record event{};
        const dialog_step step = next_dialog_step(dialog, &item, &event);
        if (step == dialog_step::end) break;
        if (step == dialog_step::other) continue;
        if (item == kOk) {
            result = kPagesOk;
            done = true;
        } else if (item == kCancel) {
            done = true;
        } else if (item == kPagePopup) {
            const int16_t page = get_dialog_popup_value(dialog, kPagePopup);
            if (page != 2) {
                result = page;
                done = true;
            }
        } else if (item >= kFirstSlider && item <= kLastSlider && event.kind == mouse_down_event) {
            saved_port keep;
            set_port(dialog);
            Point local = event.where;
            global_to_local(&local);
            custom_slider* s = p.sliders[item - kFirstSlider];
            // Packs v into the high half and h into the low half. The cast through uint16_t keeps
            // a negative h from spreading its sign bits over v.
            if (s && point_in_slider(uint32_t(uint16_t(local.v)) << 16 | uint16_t(local.h), s))
                track_slider(s, local);
        } else if (item == kSampleArea && event.kind == mouse_down_event) {
            sample_stroke(p, &event);
        }
    }
    for (custom_slider*& s : p.sliders)
        if (s) {
            list_remove_and_free(as_node(s));
            s = nullptr;
        }
    // The callback loses its panel before the dialog closes, since p is a local of this call.
    g_panel = outer;
    remember_page_position(dialog, 0);
    close_dialog(dialog);
    set_modal_menu_state(false);
    return result;
}
