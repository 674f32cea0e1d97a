#include "Palettes/edit_text_object.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Base/number_text.h"
#include "Base/ring_list.h"
#include "Controls/custom_slider.h"
#include "Controls/dialog_numbers.h"
#include "Controls/drop_down_slider.h"
#include "Controls/element_binders.h"
#include "Controls/ui_elements.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_window_drawing.h"
#include "Palettes/palette_window_events.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/DAR32_14/dar_theme.h"
#include "Platform/DAR32_14/dar_widget_drawing.h"
#include "Platform/DAR32_14/dar_windows.h"

namespace {

constexpr int32_t kPlainPart = 200, kSliderPart = 222;
constexpr int16_t kArrowBoxWidth = 10;
constexpr uint32_t kUpArrowKey = 0x7E1E, kDownArrowKey = 0x7D1F;
constexpr uint32_t kArrowBoxOutline = 0x7F9DB9;
constexpr uint32_t kDropDownWaitTicks = 30;

Rect inset(const Rect& r, int16_t d) {
    return Rect{int16_t(r.top + d), int16_t(r.left + d), int16_t(r.bottom - d), int16_t(r.right - d)};
}

bool logarithmic(int16_t value_format) {
    return value_format == 2 || value_format == 8 || value_format == 9;
}

// ln(x) of a 16.16 number back in 16.16; false for x not above 0.
bool fixed_log(int32_t x, int32_t* out) {
    if (x <= 0) return false;
    const double v = std::log(x / 65536.0) * 65536.0 + 0.5;
    if (!std::isfinite(v)) return false;
    *out = int32_t(v);
    return true;
}

} // namespace

bool edit_display_to_stored(int32_t v, int16_t value_format, int32_t* out) {
    switch (value_format) {
    case 1:
        *out = fixed_div(fixed_mul(v, 0x32440), 0xB40000);
        return true;
    case 2:
        return fixed_log(v / 2, out);
    case 7:
        *out = v / 100;
        return true;
    case 8:
    case 9:
        return fixed_log(v, out);
    case 10:
        *out = v / 100 + 0x10000;
        return true;
    default:
        *out = v;
        return true;
    }
}

edit_text_object::edit_text_object(record_cursor* cursor, palette_record* owner, bool numeric)
    : palette_obj(cursor, palette_kind_edit_text) {
    from_record = true;
    palette = owner;
    WindowPtr window = owner ? owner->window : nullptr;
    if (numeric) {
        if (cursor && cursor->left() >= kSliderPart) {
            const class_part_reader in{cursor->at};
            value = in.i32(0);
            slider_spare = in.i16(4);
            minimum = in.i32(10);
            maximum = in.i32(14);
            step = in.i32(18);
            text_font = in.i16(22);
            text_size = in.i16(24);
            value_format = in.i16(26);
            in.text(30, help_text);
            in.text(94, command_name);
            in.text(158, element_name);
            cursor->at += kSliderPart;
        }
        flags |= kObjNumericEdit;
        alt_rect = Rect{bounds.top, int16_t(bounds.right - kArrowBoxWidth), bounds.bottom, bounds.right};
        bounds.right = int16_t(bounds.right - kArrowBoxWidth);
        extent = rect_union(bounds, alt_rect);
        if (window) make_drop_slider(window);
    } else if (cursor && cursor->left() >= kPlainPart) {
        const class_part_reader in{cursor->at};
        text_font = in.i16(0);
        text_size = in.i16(2);
        minimum = int32_t(uint32_t(uint16_t(in.i16(4))) << 16);
        maximum = int32_t(uint32_t(uint16_t(in.i16(6))) << 16);
        in.text(8, help_text);
        in.text(72, command_name);
        in.text(136, element_name);
        cursor->at += kPlainPart;
    }
    (void)text_box.make(window, inset(bounds, 2));
    text_box.select(0, 0);
    register_element_by_name(true, element_name, this);
    flags |= kObjTakesClicks;
}

edit_text_object::~edit_text_object() {
    if (!from_record) return;
    delete drop_control;
    if (drop_slider) list_remove_and_free(reinterpret_cast<list_node*>(drop_slider));
}

void edit_text_object::write_definition(record_cursor* cursor, int16_t write_kind) const {
    if (!from_record || !cursor || cursor->left() < kPlainPart) return;
    std::memset(cursor->at, 0, kPlainPart);
    const class_part_writer out{cursor->at, write_kind_is_big_endian(write_kind)};
    out.i16(0, text_font);
    out.i16(2, text_size);
    out.i16(4, int16_t(minimum >> 16));
    out.i16(6, int16_t(maximum >> 16));
    out.text(8, help_text);
    out.text(72, command_name);
    out.text(136, element_name);
    cursor->at += kPlainPart;
}

void edit_text_object::make_drop_slider(WindowPtr window) {
    const Rect r{1, 0, 13, 100};
    drop_slider = new_slider(&r, minimum, maximum, &value, window, slider_change_proc_for(command_name),
                             nullptr, slider_value_text_proc(value_format), step, false);
    if (!drop_slider) return;
    if (slider_attach_fn bind = slider_attach_proc(command_name)) bind(drop_slider);
    drop_control = new (std::nothrow) CDropDownSliderControl(drop_slider, this);
}

void edit_text_object::set_palette(palette_record* owner) {
    palette = owner;
    WindowPtr w = owner ? owner->window : nullptr;
    // The drop-down slider is made in the palette's window, so that it never draws into another port.
    if (from_record && (flags & kObjNumericEdit) && !drop_slider && w) make_drop_slider(w);
    text_box.set_window(w);
    if (drop_slider) drop_slider->window = w;
}

int32_t edit_text_object::display_to_stored(int32_t v) const {
    int32_t out = v;
    (void)edit_display_to_stored(v, value_format, &out);
    return out;
}

int32_t edit_text_object::GetValue32() const {
    if (!from_record) return value;
    const int32_t kept = drop_slider && drop_slider->value ? *drop_slider->value : value;
    if ((flags & kObjNumericEdit) && !text_box.active()) return kept;
    unsigned char text[256];
    GetText(text);
    // Only the leading digits and decimal points count; a unit sign or anything after it is dropped.
    const char separator = decimal_separator();
    uint8_t n = 0;
    while (n < text[0] &&
           ((text[n + 1] >= '0' && text[n + 1] <= '9') || text[n + 1] == '.' || text[n + 1] == separator))
        ++n;
    text[0] = n;
    // A logarithmic format has no value for an empty text: the field keeps the one it has.
    if (n == 0 && logarithmic(value_format)) return kept;
    double x = 0;
    if (n && !parse_real_text(text, &x, 1.0, 0.0, true))
        return std::clamp(0, minimum, std::max(minimum, maximum));
    const double fixed = x * 65536.0 + 0.5;
    if (!std::isfinite(fixed)) return kept;
    // A number too large for a value is as large as one can be; the limits then take it.
    int32_t v = fixed >= 2147483647.0 ? INT32_MAX : int32_t(fixed);
    if (!edit_display_to_stored(v, value_format, &v)) return kept;
    if (v < minimum) return minimum;
    if (v > maximum) return maximum;
    return v;
}

int16_t edit_text_object::GetIndex() const {
    return int16_t((int64_t(GetValue32()) + 0x8000) >> 16);
}

void edit_text_object::GetText(StringPtr out) const {
    if (!from_record) {
        palette_obj::GetText(out);
        return;
    }
    text_box.get_text(out);
}

void edit_text_object::show_value(int32_t v, bool redraw, int16_t start, int16_t end) {
    unsigned char text[256];
    if (drop_slider && drop_slider->formatter) {
        drop_slider->formatter(v, text, 1);
    } else {
        char c[64];
        std::snprintf(c, sizeof c, "%4.3f", v / 65536.0);
        localize_decimal_point(c);
        strip_leading_blanks(c);
        set_pstring(text, c);
    }
    set_text_with_selection(text, redraw, start, end);
}

void edit_text_object::set_text_with_selection(ConstStringPtr text, bool redraw, int16_t start, int16_t end) {
    text_box.set_text(text, false);
    text_box.select(start, end);
    if (!(flags & kObjNumericEdit)) {
        Redraw(redraw);
        return;
    }
    if (!palette || !palette->window) return;
    const Rect area = inset(bounds, 1);
    if (redraw) {
        draw_palette_rect(palette, &area, 0);
    } else {
        saved_port keep;
        set_port(palette->window);
        invalidate_window_rect(palette->window, &area);
    }
}

void edit_text_object::SetValue32(int32_t v, bool redraw) {
    value = v;
    if (!from_record) return;
    show_value(drop_slider && drop_slider->value ? *drop_slider->value : v, redraw, 0, 0);
}

void edit_text_object::SetValue16(int16_t v, bool redraw) {
    if (!from_record) return;
    unsigned char text[256];
    if (drop_slider && drop_slider->formatter) {
        drop_slider->formatter(int32_t(v) * 65536, text, 1);
    } else {
        char c[16];
        std::snprintf(c, sizeof c, "%d", v);
        set_pstring(text, c);
    }
    SetText(text, redraw);
}

void edit_text_object::SetState(bool on, bool redraw) {
    SetValue16(on ? 1 : 0, redraw);
}

void edit_text_object::SetText(ConstStringPtr text, bool redraw) {
    if (!from_record || !text) return;
    set_text_with_selection(text, redraw, 0, 0);
}

void edit_text_object::commit_text() {
    run_widget_command(command_name, this, uint16_t(command_flag));
}

void edit_text_object::focus_ended() {
    if (!from_record) return;
    text_box.deactivate();
    commit_text();
}

bool edit_text_object::draw(void*, const Rect& area, int16_t phase) {
    Rect clip{};
    if (!from_record || phase != kPhaseWindow || !rect_intersect(extent, area, &clip)) return false;
    if (palette && palette->window) set_port(palette->window);
    set_clip_rect(&clip);
    set_fore_color24(0xFFFFFF);
    paint_rect(&bounds);
    draw_theme_element(1, 1, 5, &bounds);
    set_fore_color24(0);
    if ((flags & kObjNumericEdit) && !text_box.active() && drop_slider && drop_slider->value) {
        // The bound value shows as it is now; the text is only replaced, nothing invalidated.
        unsigned char text[256];
        if (drop_slider->formatter) {
            drop_slider->formatter(*drop_slider->value, text, 1);
        } else {
            char c[64];
            std::snprintf(c, sizeof c, "%4.3f", *drop_slider->value / 65536.0);
            localize_decimal_point(c);
            strip_leading_blanks(c);
            set_pstring(text, c);
        }
        text_box.set_text(text, false);
    }
    text_box.draw(false);
    if (flags & kObjNumericEdit) {
        Rect box = alt_rect;
        const bool themed = is_theme_active();
        if (themed) {
            box.left = int16_t(box.left - 1);
            box.top = int16_t(box.top + 1);
            box.bottom = int16_t(box.bottom + 1);
        }
        draw_theme_element(2, 1, 3, &box);
        if (themed) {
            box.top = int16_t(box.top - 1);
            box.bottom = int16_t(box.bottom - 1);
            set_fore_color24(kArrowBoxOutline);
            frame_rect(&box);
            set_fore_color24(0);
        }
    }
    return true;
}

bool edit_text_object::click(const event_record& event) {
    if (!from_record) return false;
    if (get_palette_focus() && get_palette_focus() != this) clear_palette_focus();
    const Point pt = widget_local_point(*this, event.where);
    const bool in_arrow = (flags & kObjNumericEdit) && pt.v >= alt_rect.top && pt.v < alt_rect.bottom &&
                          pt.h >= alt_rect.left && pt.h < alt_rect.right;
    if (in_arrow && drop_control) {
        clear_palette_focus();
        Point at{int16_t(bounds.bottom + 4), bounds.left};
        if (palette && palette->window) {
            const Point o = port_global_origin(palette->window);
            at = Point{int16_t(at.v + o.v), int16_t(at.h + o.h)};
        }
        // A short wait tells a drag along the field from a press that opens the slider.
        const uint32_t start = get_ticks();
        while (is_mouse_still_down() && ticks_between(start, get_ticks()) <= int32_t(kDropDownWaitTicks)) {
            Point now{};
            get_mouse(&now);
            if (std::abs(now.h - pt.h) > 3) break;
        }
        drop_control->Popup(at);
        return true;
    }
    if (get_palette_focus() != this) set_palette_focus(this);
    if (palette && palette->window) set_port(palette->window);
    if (!text_box.active()) text_box.activate();
    text_box.click(pt);
    text_box.draw(false);
    return true;
}

bool edit_text_object::key_down(const event_record& event) {
    if (!from_record) return false;
    if (drop_control && (event.message == kUpArrowKey || event.message == kDownArrowKey)) {
        const int64_t now = GetValue32();
        const int64_t next = event.message == kUpArrowKey ? std::min<int64_t>(maximum, now + step)
                                                          : std::max<int64_t>(minimum, now - step);
        if (drop_slider && drop_slider->value) *drop_slider->value = int32_t(next);
        value = int32_t(next);
        show_value(int32_t(next), false, 0, 0x7FFF);
        return true;
    }
    text_box.key(uint8_t(event.message & 0xFF), event.modifiers);
    return true;
}

void edit_text_object::offset_by(int16_t dh, int16_t dv) {
    text_box.move_by(dh, dv);
}

void edit_text_object::resize_by(int16_t dh, int16_t dv) {
    palette_obj::resize_by(dh, dv);
    if (!text_box.made()) return;
    Rect r = text_box.box();
    if (flags & kObjRightFollows) r.right = int16_t(r.right + dh);
    if (!(flags & kObjLeftStays)) r.left = int16_t(r.left + dh);
    if (flags & kObjBottomFollows) r.bottom = int16_t(r.bottom + dv);
    if (!(flags & kObjTopStays)) r.top = int16_t(r.top + dv);
    text_box.set_box(r);
}
