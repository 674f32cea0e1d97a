#include "Scripts/script_list_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Controls/text_in_rect.h"
#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_scroll_bar_tracking.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Win32/win32.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_list_editing.h"
#include "Scripts/script_list_view.h"
#include "Scripts/script_session.h"
#include "Scripts/script_token.h"

namespace {

constexpr int16_t kIndent = 16;
constexpr int16_t kTriangleWidth = 16;
constexpr uint32_t kFrameGrey = 0x999999;
constexpr int16_t kListTexts = 400;
constexpr int16_t kUncheckedText = 107, kCheckedText = 108, kColorFormat = 109;
constexpr int16_t kDoubleClickSlop = 3;
// The list's scroll bar runs down its right edge; the window's control is found again by its reference.
constexpr int16_t kBarWidth = 16;
constexpr int32_t kBarReference = int32_t(four_cc("SLSB"));

Rect g_area{};
int32_t g_rows_drawn = 0;

uint32_t rgb_of(COLORREF c) {
    return (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | uint32_t(GetBValue(c));
}

std::string list_text(int16_t list, int16_t index) {
    Str255 text{};
    get_indexed_pstring(text, list, index);
    return pstring_text(text);
}

// The value part of a row's text, read at the row's position; empty when there is nothing to show or the
// value cannot be read.
std::string value_text(const param_description* row, script_session* s) {
    char buffer[96] = {};
    switch (row->kind) {
    case param_kind_byte: {
        uint8_t v = 0;
        if (session_get_bytes(s, &v, 1, script_data_raw) != session_read_ok) return {};
        return " " + list_text(kListTexts, v ? kCheckedText : kUncheckedText);
    }
    case param_kind_short: {
        int16_t v = 0;
        if (session_get_bytes(s, &v, 2, script_data_short) != session_read_ok) return {};
        return " " + list_text(kListTexts, v ? kCheckedText : kUncheckedText);
    }
    case param_kind_choice: {
        int16_t v = 0;
        if (session_get_bytes(s, &v, 2, script_data_short) != session_read_ok) return {};
        return " " + list_text(kParameterNameList, int16_t(row->ref + v));
    }
    case param_kind_menu:
    case param_kind_short_range:
    case param_kind_int_range: {
        int16_t v = 0;
        if (session_get_bytes(s, &v, 2, script_data_short) != session_read_ok) return {};
        std::snprintf(buffer, sizeof buffer, " %d", int(v));
        return buffer;
    }
    case param_kind_long_range:
    case param_kind_long_pair:
    case param_kind_long_pair2:
    case param_kind_fraction_range: {
        int32_t v = 0;
        if (session_get_bytes(s, &v, 4, script_data_long) != session_read_ok) return {};
        if (row->kind == param_kind_long_pair2)
            std::snprintf(buffer, sizeof buffer, " %ld", long(v));
        else if (row->kind == param_kind_fraction_range)
            std::snprintf(buffer, sizeof buffer, " %f", double(v) / 1073741824.0);
        else
            std::snprintf(buffer, sizeof buffer, " %f", double(v) / 65536.0);
        return buffer;
    }
    case param_kind_fixed_range:
    case param_kind_float_range: {
        float v = 0;
        if (session_get_bytes(s, &v, 4, script_data_float) != session_read_ok) return {};
        std::snprintf(buffer, sizeof buffer, " %f", double(v));
        return buffer;
    }
    case param_kind_real_range:
    case param_kind_double_range: {
        double v = 0;
        if (session_get_bytes(s, &v, sizeof v, script_data_extended) != session_read_ok) return {};
        std::snprintf(buffer, sizeof buffer, " %f", v);
        return buffer;
    }
    case param_kind_color: {
        int32_t v = 0;
        if (session_get_bytes(s, &v, 4, script_data_long) != session_read_ok) return {};
        const std::string format = list_text(kListTexts, kColorFormat);
        // The format comes from the resources: only a text with three whole numbers is taken.
        int conversions = 0;
        for (size_t i = 0; i + 1 < format.size(); ++i)
            if (format[i] == '%') {
                if (format[i + 1] == '%') {
                    ++i;
                    continue;
                }
                if (format[i + 1] != 'd') return {};
                ++conversions;
            }
        if (conversions != 3) {
            std::snprintf(buffer, sizeof buffer, " %d %d %d", int((v >> 16) & 0xFF), int((v >> 8) & 0xFF),
                          int(v & 0xFF));
            return buffer;
        }
        std::snprintf(buffer, sizeof buffer, format.c_str(), int((v >> 16) & 0xFF), int((v >> 8) & 0xFF),
                      int(v & 0xFF));
        return buffer;
    }
    case param_kind_block: {
        uint8_t length = 0;
        if (row->length < 1 || session_get_bytes(s, &length, 1, script_data_raw) != session_read_ok ||
            length >= row->length)
            return {};
        char text[256] = {};
        if (length > 0 && session_get_bytes(s, text, length, script_data_raw) != session_read_ok) return {};
        return " \"" + std::string(text, length) + "\"";
    }
    default:
        return {};
    }
}

bool carries_triangle(const param_description* row) {
    if (row->kind == param_kind_value_slot) return true;
    return row->kind == param_kind_command &&
           (row->length > int32_t(kScriptTokenHeaderSize) || (row->flags & param_row_opened));
}

// A small filled triangle, pointing down when opened and right when closed, in greys with a light edge.
void draw_triangle(const Rect* box, bool opened) {
    const int16_t cx = int16_t((box->left + box->right) / 2);
    const int16_t cy = int16_t((box->top + box->bottom) / 2);
    pen_normal();
    set_pen_color(0x666666);
    for (int16_t i = 0; i <= 4; ++i) {
        if (opened) {
            move_to(int16_t(cx - 4 + i), int16_t(cy - 2 + i));
            line_to(int16_t(cx + 4 - i), int16_t(cy - 2 + i));
        } else {
            move_to(int16_t(cx - 2 + i), int16_t(cy - 4 + i));
            line_to(int16_t(cx - 2 + i), int16_t(cy + 4 - i));
        }
    }
    set_pen_color(0xDDDDDD);
    if (opened) {
        move_to(int16_t(cx - 4), int16_t(cy - 3));
        line_to(int16_t(cx + 4), int16_t(cy - 3));
    } else {
        move_to(int16_t(cx - 3), int16_t(cy - 4));
        line_to(int16_t(cx - 3), int16_t(cy + 4));
    }
    pen_normal();
}

bool draw_row(const param_description* row, int16_t number) {
    g_rows_drawn = std::max<int32_t>(g_rows_drawn, int32_t(number) + 1);
    if (number < first_visible_row || number >= first_visible_row + visible_rows) return true;
    Rect r{int16_t(g_area.top + kScriptListRowHeight * (number - first_visible_row)), g_area.left,
           int16_t(g_area.top + kScriptListRowHeight * (number - first_visible_row + 1)), g_area.right};
    if (r.top >= g_area.bottom) return true;
    r.bottom = std::min(r.bottom, g_area.bottom);
    const bool selected = (row->flags & param_row_selected) != 0;
    set_fore_color24(selected ? rgb_of(GetSysColor(COLOR_HIGHLIGHT)) : 0xFFFFFF);
    paint_rect(&r);
    set_fore_color24(kFrameGrey);
    frame_rect(&r);
    const int16_t indent = int16_t(kIndent * std::max<int16_t>(0, int16_t(row->level - 1)));
    if (carries_triangle(row)) {
        const Rect box{r.top, int16_t(r.left + indent), r.bottom, int16_t(r.left + indent + kTriangleWidth)};
        draw_triangle(&box, (row->flags & param_row_opened) != 0);
    }
    std::string text = pstring_text(row->name);
    if (row->kind != param_kind_command && row->kind != param_kind_value_slot) {
        script_session* s = param_walk_session();
        if (s)
            text += [&] {
                const int32_t back = session_get_position(s);
                std::string value;
                if (session_set_position(s, row->position)) value = value_text(row, s);
                session_set_position(s, back);
                return value;
            }();
    }
    Str255 shown{};
    set_pstring(shown, text);
    const Rect text_rect{r.top, int16_t(r.left + indent + kTriangleWidth + 2), r.bottom,
                         int16_t(r.right - 2)};
    const uint32_t ink = selected ? rgb_of(GetSysColor(COLOR_HIGHLIGHTTEXT)) : 0x000000;
    draw_text_in_rect(shown, &text_rect, kLabelLarge, 0, ink);
    set_fore_color24(0x000000);
    return true;
}

// Last press, for double clicks.
uint32_t g_last_when = 0;
Point g_last_point{-1000, -1000};
int32_t g_last_row = -1;

// The row found by number, and the command row before it.
int32_t g_wanted = -1;
bool g_found = false;
param_description g_found_row{};

bool find_row(const param_description* row, int16_t number) {
    if (number != g_wanted) return true;
    g_found = true;
    g_found_row = *row;
    param_walk_stop = 1;
    return true;
}

bool row_by_number(int32_t number, param_description* out) {
    g_wanted = number;
    g_found = false;
    walk_listed_script(find_row, false);
    g_wanted = -1;
    if (g_found) *out = g_found_row;
    return g_found;
}

// The rows take the list's rectangle less the bar.
Rect rows_rect(const Rect* area) {
    Rect r = *area;
    r.right = int16_t(std::max<int>(r.left, r.right - kBarWidth));
    return r;
}

Rect bar_rect(const Rect* area) {
    return Rect{area->top, int16_t(std::max<int>(area->left, area->right - kBarWidth)), area->bottom,
                area->right};
}

// The list's scroll bar in the current port's window, made at first need, placed at the list's right edge
// and set from the rows: its value is the first row shown, its maximum the first row of the last page.
ControlHandle list_bar(const Rect* area) {
    GrafPtr port = get_port();
    layer_window* window = port ? port->window : nullptr;
    if (!window) return nullptr;
    ControlHandle bar = nullptr;
    for (ControlHandle c = next_control(window, nullptr); c && !bar; c = next_control(window, c))
        if (get_control_reference(c) == kBarReference) bar = c;
    const Rect box = bar_rect(area);
    if (!bar) {
        bar = new_control(window, &box, reinterpret_cast<ConstStringPtr>("\0"), true, 0, 0, 0,
                          scroll_bar_definition, kBarReference);
        if (!bar) return nullptr;
    } else if (bar->bounds.top != box.top || bar->bounds.left != box.left ||
               bar->bounds.bottom != box.bottom || bar->bounds.right != box.right) {
        move_control(bar, box.left, box.top);
        resize_control(bar, int16_t(box.right - box.left), int16_t(box.bottom - box.top));
    }
    int32_t min = 0, value = 0, page = 0, max = 0;
    script_list_scroll_metrics(&min, &value, &page, &max);
    const int32_t last = std::clamp<int32_t>(max - page, 0, INT16_MAX);
    set_control_maximum(bar, int16_t(last));
    set_control_value(bar, int16_t(std::clamp<int32_t>(value, 0, last)));
    set_control_highlight(bar, last > 0 ? control_active : control_inactive);
    return bar;
}

// Each step of a press held on an arrow or a page part scrolls by that part's step.
void bar_action(ControlHandle bar, int16_t part) {
    if (part < in_up_button || part > in_page_down) return;
    script_list_scroll_click(part, 0);
    set_control_value(bar, int16_t(std::min<int32_t>(first_visible_row, INT16_MAX)));
}

} // namespace

void script_list_row_text(const param_description* row, script_session* session, StringPtr out) {
    std::string text = pstring_text(row->name);
    if (session && row->kind != param_kind_command && row->kind != param_kind_value_slot) {
        const int32_t back = session_get_position(session);
        if (session_set_position(session, row->position)) text += value_text(row, session);
        session_set_position(session, back);
    }
    set_pstring(out, text);
}

void draw_script_list_area(const Rect* area) {
    g_area = rows_rect(area);
    set_fore_color24(0xFFFFFF);
    paint_rect(&g_area);
    set_fore_color24(0x000000);
    g_rows_drawn = 0;
    if (listed_script >= 0 && walk_listed_script(draw_row, false) < 0) g_rows_drawn = 0;
    const int32_t shown = g_rows_drawn - first_visible_row;
    if (listed_script >= 0 && shown >= 0 && shown < visible_rows) {
        const int16_t v = int16_t(area->top + kScriptListRowHeight * shown);
        if (v < area->bottom) {
            set_fore_color24(kFrameGrey);
            move_to(area->left, v);
            line_to(int16_t(g_area.right - 1), v);
            set_fore_color24(0x000000);
        }
    }
    if (ControlHandle bar = list_bar(area)) draw_control(bar);
}

int32_t script_list_row_at(const Rect* list_area, Point local) {
    const Rect rows = rows_rect(list_area);
    const Rect* area = &rows;
    if (local.v < area->top || local.v >= area->bottom || local.h < area->left || local.h >= area->right)
        return -1;
    const int32_t row = first_visible_row + (local.v - area->top) / kScriptListRowHeight;
    return row < total_script_list_rows() ? row : -1;
}

void forget_script_list_press() {
    g_last_when = 0;
    g_last_point = Point{-1000, -1000};
    g_last_row = -1;
}

bool script_list_press(const Rect* area, Point local, uint16_t modifiers, uint32_t when) {
    if (local.v < area->top || local.v >= area->bottom || local.h < area->left || local.h >= area->right)
        return listed_script < 0;
    if (local.h >= bar_rect(area).left) {
        // The bar: arrows and page parts scroll at each step of the press, the thumb where it is let go.
        ControlHandle bar = list_bar(area);
        const int16_t part = bar ? track_scroll_bar(bar, local, bar_action) : 0;
        if (part == in_thumb) script_list_scroll_click(kScrollThumb, get_control_value(bar));
        if (bar) set_control_value(bar, int16_t(std::min<int32_t>(first_visible_row, INT16_MAX)));
        forget_script_list_press();
        return true;
    }
    if (listed_script < 0) return true;
    const int32_t row = script_list_row_at(area, local);
    param_description hit{};
    const bool has_row = row >= 0 && row_by_number(row, &hit);
    bool toggled = false;
    if (has_row && (hit.kind == param_kind_command || hit.kind == param_kind_value_slot)) {
        const int16_t left = int16_t(area->left + kIndent * std::max<int16_t>(0, int16_t(hit.level - 1)));
        if (local.h >= left && local.h < left + kTriangleWidth) toggled = toggle_script_list_row(row);
    }
    if (!has_row) {
        int32_t count = 0, first = -1, position = -1;
        if (find_selected_rows(&count, &first, &position)) deselect_all_script_list_rows();
        refresh_script_list(true);
        forget_script_list_press();
        return true;
    }
    if (!toggled) {
        int32_t count = 0, first = -1, position = -1;
        const bool any = find_selected_rows(&count, &first, &position);
        if ((modifiers & shift_key) && any) {
            const int32_t from = std::min(first, row), to = std::max(first + count - 1, row);
            for (int32_t r = from; r <= to; ++r)
                select_script_list_row(r);
        } else if (!(any && count == 1 && first == row)) {
            deselect_all_script_list_rows();
            select_script_list_row(row);
        }
    }
    const bool double_click = row == g_last_row && when - g_last_when <= get_double_click_time() &&
                              std::abs(local.h - g_last_point.h) < kDoubleClickSlop &&
                              std::abs(local.v - g_last_point.v) < kDoubleClickSlop;
    g_last_when = when;
    g_last_point = local;
    g_last_row = row;
    if (double_click && !toggled && hit.kind != param_kind_command && hit.kind != param_kind_value_slot) {
        forget_script_list_press();
        edit_value_row(row);
    }
    refresh_script_list(true);
    return true;
}
