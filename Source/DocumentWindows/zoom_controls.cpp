/*
 * Runs the zoom slider, the editable percent field beside it, and the screen mode of a document
 * window. Slider and field share the canvas's zoom_log, the base-10 logarithm of the zoom in
 * 16.16, and both end in apply_log_zoom, which turns it into the real zoom and redraws. The field
 * exists from the first press on it until it is committed or the slider is disposed of. Entering
 * screen mode stores in the canvas whether frame and window were maximised, and leaving it reads
 * that back.
 */
#include "DocumentWindows/zoom_controls.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "AppShell/document_zoom.h"
#include "AppShell/window_title.h"
#include "Base/app_globals.h"
#include "Base/current_document.h"
#include "Base/ring_list.h"
#include "Controls/alerts.h"
#include "Controls/custom_slider.h"
#include "Controls/dialog_items.h"
#include "Controls/dialog_numbers.h"
#include "DocumentWindows/canvas_view_rendering.h"
#include "DocumentWindows/document_frame.h"
#include "DocumentWindows/document_redraw.h"
#include "DocumentWindows/document_window_handlers.h"
#include "Controls/window_record.h"
#include "DocumentWindows/document_view_space.h"
#include "DocumentWindows/document_window_open.h"
#include "DocumentWindows/screen_mode.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_window_sizing.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Win32/win32.h"
#include "Platform/Win32/win32_constants.h"

namespace {

constexpr int16_t kNotANumber = 87; // message of string list 1: the text is not a number
// Measured in the logarithm: 1024 units multiply the zoom by 10^(1/64), about 1.037.
constexpr int32_t kSliderStep = 0x10000 / 64;
constexpr int16_t kZoomFont = 4, kZoomTextSize = 9;
constexpr int16_t kFieldResult = 50;

// The open zoom field: the layer's one-line text field over a text of its own.
struct zoom_field {
    // Works on the text handle below once text_field_point_at has joined them, so the two are
    // created and freed together.
    dialog_text_field field;
    Handle text;
};

layer_window* window_of(const canvas* c) {
    return c ? static_cast<layer_window*>(c->window) : nullptr;
}

bool contains(const Rect& r, Point p) {
    // Right and bottom edges are outside, so areas that touch never both claim a press.
    return p.v >= r.top && p.v < r.bottom && p.h >= r.left && p.h < r.right;
}

// Fits format_zoom_percent to the callback form new_slider takes, with the flag as a number.
void slider_percent_text(int32_t value, unsigned char* out, int16_t flag) {
    format_zoom_percent(value, out, flag != 0);
}

void free_zoom_field(canvas* c) {
    auto* z = static_cast<zoom_field*>(c->zoom_edit);
    if (!z) return;
    free_handle(z->text);
    delete z;
    // Clearing the pointer marks the field closed for zoom_field_open and makes a second call do
    // nothing.
    c->zoom_edit = nullptr;
}

// Processes what the window layer has pending, so that a maximise or restore has taken effect.
void process_pending_messages() {
    event_record ignored{};
    (void)event_available(0, &ignored);
}

} // namespace

void format_zoom_percent(int32_t log_zoom, unsigned char* out, bool with_percent) {
    // The logarithm 0 is 100 %. For 19728 the power is just under 2, p is 199.998, the one-decimal
    // format gives 200.0, and the trimming below leaves 200.
    const double p = std::pow(10.0, log_zoom / 65536.0) * 100.0;
    char text[64];
    const char* format = p >= 1000.0 ? "%4.0f" : p >= 100.0 ? "%3.1f" : "%2.2f";
    std::snprintf(text, sizeof text, format, p);
    std::string s = text;
    // Zeros are trimmed only behind a decimal point; otherwise 1600 would shrink to 16.
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0')
            s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    const size_t start = s.find_first_not_of(' ');
    s = start == std::string::npos ? std::string() : s.substr(start);
    if (with_percent) s += '%';
    set_pstring(out, s);
}

int16_t zoom_text_width() {
    // A Pascal string with its length, 5, in front. The literal is split because the hex escape
    // would otherwise take the digits of 1600 as its own.
    static const unsigned char kWidest[] = "\x05"
                                           "1600%";
    return std::max<int16_t>(50, measure_text_in_font(kWidest, kZoomFont, kZoomTextSize));
}

int16_t get_zoom_field_rect(Rect* out, bool brush_lab) {
    // Worked out afresh from the current document window at each call, so the field follows a
    // resize. Without a window the port stays empty and the rectangle lies at negative
    // coordinates.
    Rect port{0, 0, 0, 0};
    if (current_document_window) get_window_port_rect(current_document_window, &port);
    const int16_t w = zoom_text_width();
    if (brush_lab) {
        out->top = int16_t(port.bottom - 22);
        out->bottom = int16_t(port.bottom - 11);
        out->right = int16_t(port.right - 9);
    } else {
        out->top = int16_t(port.bottom - 13);
        out->bottom = int16_t(port.bottom - 1);
        out->right = int16_t(port.left + 239);
    }
    // With a text width of 50 and a right edge of 239 the field starts at 184, just clear of the
    // slider, which ends at 230 - 50 = 180.
    out->left = int16_t(out->right - w - 5);
    return kFieldResult;
}

// Also the slider's callback, which is why it takes no arguments and works on the current canvas.
void apply_log_zoom() {
    canvas* c = current_canvas;
    if (!c) return;
    // Rounded to the nearest 16.16 value: 19728 gives 131071, one unit short of 2.0.
    const auto zoom = static_cast<Fixed>(std::lround(std::pow(10.0, c->zoom_log / 65536.0) * 65536.0));
    set_document_zoom(zoom, nullptr);
    // The background comes before the view, since a smaller zoom can uncover window area the
    // picture no longer fills.
    paint_window_background(c);
    (void)draw_document_view(c, nullptr, nullptr);
    if (layer_window* w = window_of(c)) update_window_title(w, c);
}

custom_slider* make_zoom_slider(canvas* c, layer_window* window) {
    if (!c || !window) return nullptr;
    Rect port;
    get_window_port_rect(window, &port);
    const Rect r{int16_t(port.bottom - 11), int16_t(port.left + 55), port.bottom,
                 int16_t(port.left + 230 - zoom_text_width())};
    saved_port keep;
    set_port(window);
    // The slider is given the address of zoom_log, so it must be disposed of before the canvas
    // goes away.
    custom_slider* s = new_slider(&r, log_zoom_minimum, log_zoom_maximum, &c->zoom_log, window,
                                  apply_log_zoom, nullptr, slider_percent_text, kSliderStep, true);
    c->zoom_slider = s;
    return s;
}

void move_zoom_slider(custom_slider* s, int16_t h, int16_t v) {
    if (!s) return;
    // Both distances are taken before the loop, because the loop moves the frame they are measured
    // from. Moving all three rectangles equally keeps the thumb's place on the track; nothing is
    // redrawn here.
    const int16_t dh = int16_t(h - s->frame.left), dv = int16_t(v - s->frame.top);
    for (Rect* r : {&s->frame, &s->track, &s->thumb}) {
        r->left = int16_t(r->left + dh);
        r->right = int16_t(r->right + dh);
        r->top = int16_t(r->top + dv);
        r->bottom = int16_t(r->bottom + dv);
    }
}

void dispose_zoom_slider(canvas* c) {
    if (!c) return;
    // An open field closes with the slider, and its unfinished text is dropped without changing
    // the zoom.
    free_zoom_field(c);
    if (auto* s = static_cast<custom_slider*>(c->zoom_slider)) list_remove_and_free(as_node(s));
    c->zoom_slider = nullptr;
}

bool zoom_field_open() {
    return current_canvas && current_canvas->zoom_edit;
}

void draw_zoom_field(canvas* c) {
    auto* z = c ? static_cast<zoom_field*>(c->zoom_edit) : nullptr;
    layer_window* w = window_of(c);
    if (!z || !w) return;
    saved_port keep;
    set_port(w);
    Rect r;
    get_zoom_field_rect(&r, c->is_brush_lab != 0);
    set_fore_color24(0xFFFFFF);
    paint_rect(&r);
    // Black is set again after the white fill so that the text does not vanish into it.
    set_fore_color24(0x000000);
    text_field_draw(&z->field);
}

// True means the press was used up. The first press on the field opens it, later ones go to its
// text, and a press on the slider tracks it; anything else is left to the caller.
bool zoom_area_press(Point local, uint16_t modifiers) {
    canvas* c = current_canvas;
    layer_window* w = current_document_window;
    if (!c || !w) return false;
    Rect field;
    get_zoom_field_rect(&field, c->is_brush_lab != 0);
    if (contains(field, local)) {
        auto* z = static_cast<zoom_field*>(c->zoom_edit);
        if (!z) {
            z = new (std::nothrow) zoom_field{};
            // The press still counts as used when memory runs out, as it did fall on the field.
            if (!z) return true;
            unsigned char text[256];
            format_zoom_percent(c->zoom_log, text, false);
            // Sized to the characters alone; the length byte text[0] is not copied into the
            // handle.
            z->text = NewHandle(text[0]);
            if (!z->text) {
                delete z;
                return true;
            }
            std::memcpy(*z->text, text + 1, text[0]);
            // Must be stored before draw_zoom_field, which finds the field through the canvas.
            c->zoom_edit = z;
            z->field.owner = w;
            Rect box = field;
            inset_rect(&box, 1, 1);
            text_field_point_at(&z->field, z->text, &box);
            draw_zoom_field(c);
            saved_port keep;
            set_port(w);
            text_field_activate(&z->field);
            // Selecting the whole text lets the first typed character replace the old value.
            text_field_select(&z->field, 0, int16_t(text[0]));
            return true;
        }
        saved_port keep;
        set_port(w);
        text_field_click(&z->field, local, (modifiers & 0x200) != 0);
        return true;
    }
    auto* s = static_cast<custom_slider*>(c->zoom_slider);
    // The point is packed with v in the high half and h in the low. The 16-bit casts keep a
    // negative h from spreading its sign bits over v.
    if (s && point_in_slider((uint32_t(uint16_t(local.v)) << 16) | uint16_t(local.h), s)) {
        saved_port keep;
        set_port(w);
        track_slider(s, local);
        return true;
    }
    return false;
}

void commit_zoom_field() {
    canvas* c = current_canvas;
    auto* z = c ? static_cast<zoom_field*>(c->zoom_edit) : nullptr;
    if (!z) return;
    unsigned char text[256];
    // A Pascal string's length byte cannot exceed 255, so longer text is cut there.
    const int32_t n = std::clamp<int32_t>(z->text ? get_handle_size(z->text) : 0, 0, 255);
    text[0] = static_cast<unsigned char>(n);
    if (n) std::memcpy(text + 1, *z->text, size_t(n));
    double v = 0.0;
    // No range: the value is brought into the slider's 1 .. 1600 % below.
    if (!parse_real_text(text, &v, 1.0, 0.0, false)) {
        // The zoom stays as it was, but the field is still closed below.
        report_error(kNotANumber);
    } else {
        // 0, negatives, infinities and NaN have no usable logarithm: each becomes the nearest end.
        if (!(v >= 1.0)) v = 1.0;
        if (v > 1600.0) v = 1600.0;
        // The inverse of format_zoom_percent: 100 gives 0, and 200 gives 0.30103 x 65536, or
        // 19728.
        const auto log_zoom = static_cast<int32_t>(std::log10(v * 0.01) * 65536.0 + 0.5);
        // On either branch the new value has to reach zoom_log before apply_log_zoom reads it.
        if (auto* s = static_cast<custom_slider*>(c->zoom_slider))
            set_slider_value(s, log_zoom);
        else
            c->zoom_log = std::clamp(log_zoom, log_zoom_minimum, log_zoom_maximum);
        apply_log_zoom();
    }
    // Freed before the area is invalidated, so the coming redraw no longer finds an open field.
    free_zoom_field(c);
    if (layer_window* w = window_of(c)) {
        saved_port keep;
        set_port(w);
        Rect r;
        get_zoom_field_rect(&r, c->is_brush_lab != 0);
        set_fore_color24(0xFFFFFF);
        paint_rect(&r);
        set_fore_color24(0x000000);
        invalidate_window_rect(w, &r);
    }
}

// True means the key was used. With no open field each key is left to the caller, and so is
// character 16 even while the field is open.
bool zoom_field_key(const event_record* event) {
    canvas* c = current_canvas;
    auto* z = c ? static_cast<zoom_field*>(c->zoom_edit) : nullptr;
    if (!z || !event) return false;
    const auto ch = static_cast<uint8_t>(event->message & 0xFF);
    if (ch == 16) return false;
    if (ch == 13 || ch == 3) {
        // The commit frees the field, so z must not be used after this call.
        commit_zoom_field();
        return true;
    }
    layer_window* w = window_of(c);
    saved_port keep;
    if (w) set_port(w);
    text_field_key(&z->field, ch, event->modifiers);
    Rect r;
    get_zoom_field_rect(&r, c->is_brush_lab != 0);
    if (w) invalidate_window_rect(w, &r);
    return true;
}

void enter_screen_mode() {
    canvas* c = current_canvas;
    layer_window* w = current_document_window;
    if (!c || !w) return;
    screen_mode_changing = 1;
    HWND frame = g_shell.frame_window;
    // Noted before the frame is changed, because leave_screen_mode restores only a frame that was
    // not maximised already.
    c->frame_was_maximised = frame && IsZoomed(frame) ? 1 : 0;
    if (frame && !c->frame_was_maximised) {
        ShowWindow(frame, SW_MAXIMIZE);
        process_pending_messages();
    }
    c->window_was_maximised = is_window_zoomed(w) ? 1 : 0;
    // A window that is already maximised is first brought back to its normal size, so that the
    // zoom out below starts from there.
    if (c->window_was_maximised) {
        zoom_window(w, in_zoom_in);
        process_pending_messages();
    }
    ControlHandle horizontal = nullptr, vertical = nullptr;
    find_document_scroll_bars(w, &horizontal, &vertical);
    if (horizontal) hide_control(horizontal);
    if (vertical) hide_control(vertical);
    screen_mode_resizing = 1;
    // Switched on before the window grows, so code that runs during the resize already sees screen
    // mode.
    screen_mode_on = 1;
    zoom_window(w, in_zoom_out);
    process_pending_messages();
    // Remembered so that leave_screen_mode acts on this window even when another document has
    // become current.
    screen_mode_window = w;
    screen_mode_resizing = 0;
    screen_mode_changing = 0;
    // The window's new size lays its frame and view out again.
    if (window_record* record = get_window_record(w)) document_window_resized(record);
    Rect port;
    get_window_port_rect(w, &port);
    saved_port keep;
    set_port(w);
    // The clip is widened to the new port first, so that the redraw can reach the area the window
    // has gained.
    set_clip_rect(&port);
    invalidate_window_rect(w, &port);
    update_view_geometry(c, true);
}

void leave_screen_mode() {
    // Makes a call outside screen mode harmless.
    if (!screen_mode_on) return;
    layer_window* w = screen_mode_window;
    // Looked up from the remembered window, since the saved maximised states belong to its canvas
    // and not to the current one.
    canvas* c = document_of_window(w);
    screen_mode_changing = 1;
    HWND frame = g_shell.frame_window;
    if (c && frame && !c->frame_was_maximised) ShowWindow(frame, SW_RESTORE);
    ControlHandle horizontal = nullptr, vertical = nullptr;
    if (w) find_document_scroll_bars(w, &horizontal, &vertical);
    // Switched off before the window shrinks, so the layout that follows is that of a normal
    // window.
    screen_mode_on = 0;
    if (w) {
        zoom_window(w, in_zoom_in);
        if (horizontal) show_control(horizontal);
        if (vertical) show_control(vertical);
        // Undoes the restore made on entry: a window that was maximised before is maximised again.
        if (c && c->window_was_maximised) zoom_window(w, in_zoom_out);
    }
    process_pending_messages();
    screen_mode_changing = 0;
    screen_mode_window = nullptr;
    // The flags and the remembered window are reset by now, so the mode ends properly even without
    // a window.
    if (!w) return;
    if (window_record* record = get_window_record(w)) document_window_resized(record);
    Rect port;
    get_window_port_rect(w, &port);
    saved_port keep;
    set_port(w);
    set_clip_rect(&port);
    invalidate_window_rect(w, &port);
    if (c) update_view_geometry(c, true);
}
