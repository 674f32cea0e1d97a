/*
 * Builds, draws and tracks horizontal sliders, turning a bound 32-bit value into a pixel position
 * and back. A press enters through track_slider, which drags the thumb, jumps it or steps by an
 * arrow; the first two end in move_thumb, the last in set_slider_value, and both redraw just the
 * strip the thumb crossed. The drawing helpers work in the current port and change its font, so
 * the entry points that draw set the slider's window first and put the font and port back
 * afterwards. The thumb rectangle is derived from the position, so place_thumb has to follow each
 * change of position. The sliders share one ring and one measured letter width.
 */
#include "Controls/custom_slider.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Base/number_text.h"
#include "Base/user_abort.h"
#include "Controls/cursor_manager.h"
#include "Controls/dialog_items.h"
#include "Controls/dialog_utilities.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_font_numbers.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pictures.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_text.h"
#include "Platform/Win32/win32.h"

namespace {

// The ring's head is unusable until list_init has run, so reach it through live_slider_list and
// not directly.
list_node g_live{};
bool g_live_made = false;
// One width serves all sliders: making a slider in a window with another dialog font changes the
// text areas of the older ones too.
int16_t g_m_width = 7; // the letter M in the dialog font, measured as each slider is made

constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000;
constexpr uint32_t kArrowInk = 0x333366;
constexpr uint32_t kThumbLight = 0xCCCCFF;
constexpr int kRepeatDelay = 30, kRepeatRate = 3; // ticks


// Swaps the red and blue bytes, because GetSysColor keeps red lowest while the drawing calls here
// take 0x00RRGGBB: 0x00D77800 becomes 0x000078D7.
uint32_t system_colour(int index) {
    const DWORD c = GetSysColor(index); // 0x00BBGGRR
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

void paint(const Rect& r, uint32_t colour) {
    set_fore_color24(colour);
    paint_rect(&r);
}

void line(int h0, int v0, int h1, int v1, uint32_t colour) {
    set_fore_color24(colour);
    move_to(int16_t(h0), int16_t(v0));
    line_to(int16_t(h1), int16_t(v1));
}

Rect grown(const Rect& r, int by) {
    return Rect{int16_t(r.top - by), int16_t(r.left - by), int16_t(r.bottom + by), int16_t(r.right + by)};
}

// Stops one pixel short of the track. With a frame 12 pixels high the track starts 13 pixels in,
// so the button is 12 by 12 with a one-pixel gap.
Rect left_arrow_rect(const custom_slider* s) {
    return Rect{s->frame.top, s->frame.left, s->frame.bottom, int16_t(s->track.left - 1)};
}
Rect right_arrow_rect(const custom_slider* s) {
    return Rect{s->frame.top, int16_t(s->track.right + 1), s->frame.bottom, s->frame.right};
}

// The position counts the lit pixels, so the centre stands on the last lit one. Positions 0 and 1
// therefore share the track's first pixel, and the centre never falls left of the track.
int16_t thumb_centre(const custom_slider* s) {
    return int16_t(s->track.left + s->position - (s->position ? 1 : 0));
}

// Sets the rectangle used for hit tests. It is seven pixels wide and reaches two rows below the
// track, outside the frame, which is why point_in_slider tests both rectangles.
void place_thumb(custom_slider* s) {
    const int16_t x = thumb_centre(s);
    s->thumb =
        Rect{int16_t(s->track.bottom - 4), int16_t(x - 3), int16_t(s->track.bottom + 2), int16_t(x + 4)};
}

// Takes 32 bits so that a mouse offset far outside the track is limited before it is narrowed to
// 16 bits.
int16_t clamp_position(int32_t p, int16_t length) {
    return int16_t(p < 0 ? 0 : p > length ? length : p);
}

int32_t clamp_value(const custom_slider* s, int32_t v) {
    return v < s->minimum ? s->minimum : v > s->maximum ? s->maximum : v;
}

// Rounds to the nearest pixel: with minimum 0, range 0x10000, value 0x8000 and a track of 101
// pixels, the product is 50.5 and the result 51. A 16-bit length times 65536 still fits in 32
// bits.
int16_t position_of(const custom_slider* s, int32_t value) {
    const Fixed share = fixed_div(value - s->minimum, s->range);
    return clamp_position((fixed_mul(share, s->track_length * 65536) + 0x8000) >> 16, s->track_length);
}

// The reverse of position_of, but as coarse as the track: 100 pixels give at most 101 different
// values. The clamp keeps fixed-point rounding from leaving the range.
int32_t value_of(const custom_slider* s, int16_t position) {
    const int32_t v = s->minimum + fixed_mul(s->range, fixed_ratio(position, s->track_length));
    return clamp_value(s, v);
}

// A text procedure measures in its own font, so it is asked first. Otherwise the dialog font stays
// set in the port, and the caller must end with reset_port_font.
int16_t title_width(const custom_slider* s, ConstStringPtr title) {
    if (s->text_proc) return s->text_proc(nullptr, nullptr, 1, 0, 0, title, 0);
    set_dialog_font();
    return get_pstring_width(title);
}

void reset_port_font() {
    text_font(system_font);
    set_text_size(12);
}

// One arrow: a raised button with a solid triangle whose base column stands at base_h, pointing by dir.
void draw_arrow(const custom_slider* s, const Rect& r, int base_h, int dir) {
    const bool covered = s->covered;
    // A disabled arrow gets no button face: its triangle stands directly on the grey that
    // draw_body has painted.
    if (!s->disabled) {
        paint(r, covered ? kWhite : 0xDDDDDD);
        if (!covered) {
            line(r.left, r.top, r.right - 1, r.top, kWhite);
            line(r.left, r.top, r.left, r.bottom - 1, kWhite);
            line(r.left, r.bottom - 1, r.right - 1, r.bottom - 1, 0x777777);
            line(r.right - 1, r.top, r.right - 1, r.bottom - 1, 0x777777);
        }
    }
    const uint32_t ink = covered ? kBlack : s->disabled ? 0x777777 : kArrowInk;
    // The triangle loses a pixel at both ends after every second column. A frame 12 pixels high
    // gives columns of 10, 10, 8, 8 and so on to 2, 2: ten columns in all.
    int top = s->frame.top + 1, bottom = s->frame.bottom - 2;
    for (int column = 0; top <= bottom; ++column) {
        line(base_h + dir * column, top, base_h + dir * column, bottom, ink);
        if (column % 2 == 1) {
            ++top;
            --bottom;
        }
    }
    if (!s->disabled) line(r.left, s->frame.bottom, r.right - 1, s->frame.bottom, kBlack);
}

void draw_thumb(const custom_slider* s) {
    const int x = thumb_centre(s), b = s->track.bottom;
    // The body, then its edges: the apex at (x, b - 5), slopes down to the sides, the sides to b + 1.
    for (int dx = -3; dx <= 3; ++dx)
        line(x + dx, b - 5 + (dx < 0 ? -dx : dx), x + dx, b + 1, 0xAAAAAA);
    // The white left edges come before the black right ones, so the corners they share, the apex
    // and the lower left, end up black.
    line(x, b - 5, x - 3, b - 2, kWhite);
    line(x - 3, b - 2, x - 3, b + 1, kWhite);
    if (!s->covered) line(x, b - 4, x - 2, b - 2, kThumbLight);
    line(x - 3, b + 1, x + 3, b + 1, kBlack);
    line(x + 3, b + 1, x + 3, b - 2, kBlack);
    line(x + 3, b - 2, x, b - 5, kBlack);
    line(x + 1, b - 4, x + 2, b - 3, kArrowInk);
}

// Copies the picture at its own size from the track's top left corner, without scaling. If it is
// missing, empty or cannot be converted, the plain fill painted before stays visible.
void draw_track_picture(const custom_slider* s) {
    Handle picture = get_resource(four_cc("PICT"), s->picture_id);
    Rect frame{};
    if (!picture || !picture_frame(picture, &frame)) return;
    const int rows = frame.bottom - frame.top, columns = frame.right - frame.left;
    if (rows <= 0 || columns <= 0) return;
    std::vector<uint32_t> pixels(size_t(rows) * size_t(columns));
    if (picture_to_pixels(picture, pixels.data(), int16_t(rows), int16_t(columns)))
        copy_pixels_to_port(pixels.data(), int16_t(rows), int16_t(columns), s->track.left, s->track.top);
}

// The body of the slider: border, frame, fill, arrows and thumb. With a strip, only what lies in it.
void draw_body(custom_slider* s, const Rect* strip) {
    // The strip works by clipping: the same steps run as for a full drawing, and the old clip is
    // put back at the end. If no region can be made, the whole body is drawn instead.
    RgnHandle saved = new_region();
    if (strip && saved) {
        get_clip(saved);
        set_clip_rect(strip);
    }
    pen_normal();
    const bool covered = s->covered, disabled = s->disabled;
    // Three one-pixel rings surround the frame: a sunken edge at 3, a plain line at 2 and a black
    // one at 1. The thumb hangs over the lower two inner rings, so a strip must redraw them to
    // remove the old thumb.
    const Rect border = grown(s->frame, 3);
    line(border.left, border.top, border.right - 1, border.top, disabled ? 0x777777 : 0x555555);
    line(border.left, border.top, border.left, border.bottom - 1, disabled ? 0x777777 : 0x555555);
    line(border.left, border.bottom - 1, border.right - 1, border.bottom - 1, disabled ? 0xDDDDDD : 0xE0E0E0);
    line(border.right - 1, border.top, border.right - 1, border.bottom - 1, disabled ? 0xDDDDDD : 0xE0E0E0);
    set_fore_color24(covered ? kWhite : disabled ? 0xAAAAAA : 0x555555);
    const Rect outer = grown(s->frame, 2);
    frame_rect(&outer);
    const Rect inner = grown(s->frame, 1);
    if (disabled) {
        paint(inner, covered ? kWhite : 0xAAAAAA);
    } else {
        set_fore_color24(kBlack);
        frame_rect(&inner);
        Rect fill = s->frame;
        if (strip) fill.left = s->thumb.left < fill.left ? fill.left : s->thumb.left;
        paint(fill, covered ? kWhite : 0xDDDDDD);
        if (s->has_picture) {
            draw_track_picture(s);
        } else if (s->position != 0) {
            const Rect lit{s->track.top, s->track.left, s->track.bottom,
                           int16_t(s->track.left + s->position)};
            if (covered) {
                // The grey pattern stays in the pen, so it is switched off at once; otherwise the
                // arrows and thumb would be drawn through it.
                pen_pattern_grey(true);
                paint(lit, kBlack);
                pen_pattern_grey(false);
            } else {
                paint(lit, system_colour(COLOR_HIGHLIGHT));
            }
        }
    }
    // At either end of the track the thumb overlaps two columns of the arrow button, so a strip
    // there has to redraw the arrow, and the thumb must come last to lie on top.
    const Rect left = left_arrow_rect(s), right = right_arrow_rect(s);
    if (!strip || rects_meet(*strip, left)) draw_arrow(s, left, s->track.left - 3, -1);
    if (!strip || rects_meet(*strip, right)) draw_arrow(s, right, s->track.right + 2, 1);
    if (!disabled) draw_thumb(s);
    if (strip && saved) set_clip(saved);
    dispose_region(saved);
    pen_normal();
}

void draw_value_text(custom_slider* s) {
    if (s->disabled || !s->show_value || !s->value) return;
    set_dialog_font();
    // Recorded even without a formatter, so that callers comparing with last_shown do not come
    // back for the same value.
    s->last_shown = *s->value;
    if (!s->formatter) return;
    unsigned char text[256] = {};
    s->formatter(*s->value, text, 1);
    // With an owner the area has a fixed width. Otherwise it is sized by the text drawn last time,
    // so that a shorter text wipes out a longer one: after four characters, with M 7 pixels wide,
    // it ends 38 pixels right of the frame.
    const int16_t right =
        int16_t(s->owner ? s->frame.right + 35 : s->frame.right + g_m_width * s->value_chars + 10);
    const Rect area{int16_t(s->frame.top - 3), int16_t(s->frame.right + 5), int16_t(s->frame.bottom + 3),
                    right};
    const int16_t h = int16_t(s->frame.right + 7), v = s->frame.bottom;
    if (s->text_proc) {
        s->text_proc(s->owner, &area, 1, h, v, text, kBlack);
    } else {
        // Clipping applies just to owned sliders. Without an owner, a text longer than the last
        // one may run past the erased area and still shows whole.
        RgnHandle saved = s->owner ? new_region() : nullptr;
        if (saved) {
            get_clip(saved);
            set_clip_rect(&area);
        }
        erase_rect(&area);
        set_fore_color24(kBlack);
        move_to(h, v);
        draw_string(text);
        if (saved) {
            set_clip(saved);
            dispose_region(saved);
        }
    }
    // Kept for the next erase; a single character counts as two.
    s->value_chars = text[0] == 1 ? 2 : text[0];
}

// Right-aligns the title so that it ends five pixels left of the frame. The width is measured on
// each drawing, since the text procedure or title may have changed.
void draw_title(custom_slider* s) {
    if (!s->has_title) return;
    const int16_t w = title_width(s, s->title);
    const int16_t h = int16_t(s->frame.left - w - 5);
    const Rect area{int16_t(s->frame.top - 3), int16_t(h - 2), int16_t(s->frame.bottom + 3),
                    int16_t(s->frame.left - 5)};
    erase_rect(&area);
    if (s->text_proc) {
        s->text_proc(s->owner, &area, 1, h, s->frame.bottom, s->title,
                     s->disabled ? system_colour(COLOR_GRAYTEXT) : kBlack);
    } else {
        set_dialog_font();
        set_fore_color24(s->disabled ? 0x777777 : kBlack);
        move_to(h, s->frame.bottom);
        draw_string(s->title);
    }
}

// Moves the thumb to a position as the user drags or clicks the track, writing the value and calling
// the owner back.
void move_thumb(custom_slider* s, int16_t position) {
    // Besides saving redraws, this keeps an exact value: pressing and releasing the thumb without
    // moving it does not replace the value with the rounded one of its pixel.
    if (position == s->position) return;
    const int16_t old_x = thumb_centre(s);
    s->position = position;
    const int16_t new_x = thumb_centre(s);
    // Covers the thumb at both its old and new place. For centres 40 and 50 it runs from 37 up to,
    // but not including, 54.
    const Rect strip{s->track.top, int16_t((old_x < new_x ? old_x : new_x) - 3), int16_t(s->track.bottom + 2),
                     int16_t((old_x > new_x ? old_x : new_x) + 4)};
    place_thumb(s);
    // Written before the text is drawn and before the callback, as both read the new value through
    // the owner's variable.
    if (s->value) *s->value = value_of(s, position);
    draw_body(s, &strip);
    if (s->value && *s->value != s->last_shown) {
        draw_value_text(s);
        reset_port_font();
    }
    if (s->changed) s->changed();
}

// Moves the thumb as the mouse moves until the button is released. A move that arrives together with the
// release (fast hands, or input read in one go) still places the thumb where the button came up.
template <typename ToPosition> void follow_press(custom_slider* s, ToPosition to_position) {
    for (;;) {
        Point mouse{};
        int16_t result = 0;
        wait_mouse_change(s->window, &mouse, &result);
        // Result 5 keeps the loop going and any other ends it. With 2 the point delivered by the
        // wait is used; otherwise the mouse is asked again.
        if (result != 5) {
            // The release's own point: the pointer may have moved on since (input queued behind it).
            if (result != 2) get_mouse(&mouse);
            move_thumb(s, to_position(mouse.h));
            return;
        }
        move_thumb(s, to_position(mouse.h));
    }
}

// Steps once on the press and then repeats while the button is held over the arrow. Inverting
// twice restores the picture, so the inverted flag must match the screen exactly.
void track_arrow(custom_slider* s, const Rect& arrow, int32_t direction) {
    set_cursor_by_id(-1, false);
    invert_rect(&arrow);
    bool inverted = true;
    // set_slider_value does not call the owner back, so the step does. At the end of the range the
    // value stays clamped, but the callback still runs.
    const auto step = [&] {
        if (s->value) set_slider_value(s, *s->value + direction * s->arrow_step);
        if (s->changed) s->changed();
    };
    step();
    // The first time out only ends the initial delay; later ones step while the mouse is on the arrow.
    // A move waits afresh: for the rest of the delay, or a repeat period once it is over.
    uint32_t due = get_ticks() + kRepeatDelay;
    bool delay_over = false;
    Point last{};
    get_mouse(&last);
    while (is_mouse_still_down()) {
        Point mouse{};
        get_mouse(&mouse);
        const uint32_t now = get_ticks();
        if (mouse.h != last.h || mouse.v != last.v) {
            last = mouse;
            const bool inside = rect_contains(arrow, mouse);
            if (inside != inverted) {
                invert_rect(&arrow);
                inverted = inside;
            }
            // Steady movement keeps pushing the next repeat back, so stepping resumes once the
            // mouse rests. Before the delay is over, a move leaves the due time alone.
            if (delay_over) due = now + kRepeatRate;
        }
        if (ticks_reached(now, due)) {
            if (delay_over && inverted) step();
            delay_over = true;
            due = now + kRepeatRate;
        } else {
            wait_ticks(1);
        }
    }
    // Takes the release out of the event queue, so that the caller's event loop does not meet it
    // later.
    event_record up{};
    get_next_event(event_mask(mouse_up_event), &up);
    if (inverted) invert_rect(&arrow);
}

} // namespace

list_node* live_slider_list() {
    // Initialising happens once, since doing it again would empty the ring while sliders are still
    // in it.
    if (!g_live_made) {
        list_init(&g_live);
        g_live_made = true;
    }
    return &g_live;
}

custom_slider* new_slider(const Rect* rect, int32_t minimum, int32_t maximum, int32_t* value,
                          WindowPtr window, slider_change_proc changed, const char* title,
                          slider_value_formatter formatter, int32_t arrow_step, bool show_value) {
    // Cleared memory matters: owner, text_proc, disabled, has_picture and last_shown are not set
    // below and start as zero or null.
    auto* s = reinterpret_cast<custom_slider*>(alloc_ptr_clear(sizeof(custom_slider)));
    if (!s) return nullptr;
    GrafPtr saved = get_port();
    if (window) set_port(window);
    set_dialog_font();
    g_m_width = get_char_width('M');
    reset_port_font();
    s->window = window;
    // The frame is smaller than the given rectangle, but its border rings reach three pixels out
    // again, so the drawing starts two pixels above and left of that rectangle.
    s->frame = Rect{int16_t(rect->top + 1), int16_t(rect->left + 1), int16_t(rect->bottom - 4),
                    int16_t(rect->right - 1)};
    const int16_t side = int16_t(s->frame.bottom - s->frame.top + 1);
    s->track =
        Rect{s->frame.top, int16_t(s->frame.left + side), s->frame.bottom, int16_t(s->frame.right - side)};
    s->track_length = int16_t(s->track.right - s->track.left);
    s->minimum = minimum;
    s->maximum = maximum;
    // position_of divides by the range, and the clamps count on the maximum not lying below the
    // minimum.
    s->range = maximum - minimum;
    s->value = value;
    s->arrow_step = arrow_step;
    s->changed = changed;
    s->formatter = formatter;
    s->show_value = show_value;
    s->value_chars = 4;
    if (title) {
        set_pstring(s->title, title, 32);
        s->has_title = 1;
    }
    // Without a bound value the minimum itself, rounded from 16.16, is taken as the pixel
    // position: 0x140000 puts the thumb at pixel 20.
    s->position = value ? position_of(s, *value) : clamp_position((minimum + 0x8000) >> 16, s->track_length);
    place_thumb(s);
    list_node* head = live_slider_list();
    // Inserting after the head's predecessor appends at the end of the ring. The cast needs next
    // and prev to remain the first two fields of custom_slider.
    list_insert_after(head->prev, as_node(s));
    // Must come before the first drawing, which picks plain or coloured style by the covered flag.
    mark_covered_sliders();
    if (value) sync_slider(s);
    set_port(saved);
    return s;
}

bool point_in_slider(uint32_t point, const custom_slider* slider) {
    // The casts to 16 bits keep the sign: 0x0014FFFE is v 20, h -2.
    const Point p{int16_t(point >> 16), int16_t(point & 0xFFFF)};
    return rect_contains(slider->frame, p) || rect_contains(slider->thumb, p);
}

void track_slider(custom_slider* s, Point press) {
    if (!s) return;
    GrafPtr saved = get_port();
    set_port(s->window);
    // The thumb is tested first because it overlaps the track and, at the ends, the arrows.
    if (rect_contains(s->thumb, press)) {
        set_cursor_by_id(-1, false);
        const int16_t first_h = press.h, start = s->position;
        // Measured from where the press began, not from the last move, so the grip survives
        // overshooting the end. Grabbed at h 152 with position 50, a move to h 160 gives 58.
        follow_press(s, [&](int16_t h) { return clamp_position(start + (h - first_h), s->track_length); });
    } else if (rect_contains(s->track, press)) {
        set_cursor_by_id(-1, false);
        // Jumps at once, so a click without movement already sets the value.
        move_thumb(s, clamp_position(press.h - s->track.left, s->track_length));
        follow_press(s, [&](int16_t h) { return clamp_position(h - s->track.left, s->track_length); });
    } else if (press.h < s->track.left - 1) {
        track_arrow(s, left_arrow_rect(s), -1);
    } else if (press.h > s->track.right) {
        track_arrow(s, right_arrow_rect(s), 1);
    }
    reset_port_font();
    set_port(saved);
}

// Leaves last_shown alone, since the screen still shows the old text; the next set_slider_value
// can thus tell that the text needs redrawing.
void set_slider_value_silently(custom_slider* s, int32_t value) {
    if (!s) return;
    value = clamp_value(s, value);
    if (s->value) *s->value = value;
    s->position = position_of(s, value);
    place_thumb(s);
}

void set_slider_value(custom_slider* s, int32_t value) {
    if (!s) return;
    GrafPtr saved = get_port();
    set_port(s->window);
    value = clamp_value(s, value);
    const int16_t position = position_of(s, value);
    // A change smaller than a pixel skips the body but is still stored exactly below. With a range
    // of 1000 on 100 pixels, an arrow step of 1 often changes just the number.
    if (position != s->position) {
        const int16_t old_x = thumb_centre(s);
        s->position = position;
        const int16_t new_x = thumb_centre(s);
        place_thumb(s);
        const Rect strip{s->track.top, int16_t((old_x < new_x ? old_x : new_x) - 3),
                         int16_t(s->track.bottom + 2), int16_t((old_x > new_x ? old_x : new_x) + 4)};
        draw_body(s, &strip);
    }
    if (s->value) {
        *s->value = value;
        if (value != s->last_shown) draw_value_text(s);
    }
    reset_port_font();
    set_port(saved);
}

// The bound value is not clamped here: if it lies outside the range, the thumb stops at the end
// while the text shows the value as it is.
void sync_slider(custom_slider* s) {
    if (!s || !s->value) return;
    GrafPtr saved = get_port();
    set_port(s->window);
    s->position = position_of(s, *s->value);
    place_thumb(s);
    draw_body(s, nullptr);
    draw_title(s);
    draw_value_text(s);
    reset_port_font();
    set_port(saved);
}

void set_slider_title(custom_slider* s, ConstStringPtr title) {
    if (!s || !s->has_title) return;
    GrafPtr saved = get_port();
    set_port(s->window);
    // The old width has to be taken before the copy overwrites the title. The wider of the two is
    // invalidated, so no rest of a longer old title remains.
    const int16_t old_width = title_width(s, s->title);
    // The title field holds 31 characters after its length: copy no more, or the 32nd would land in the
    // next field.
    copy_pstring(s->title, title, 32);
    const int16_t new_width = title_width(s, s->title);
    const int16_t w = old_width > new_width ? old_width : new_width;
    const Rect area{int16_t(s->frame.top - 3), int16_t(s->frame.left - w - 7), int16_t(s->frame.bottom + 3),
                    int16_t(s->frame.left - 5)};
    invalidate_window_rect(s->window, &area);
    reset_port_font();
    set_port(saved);
}

// Estimates text widths from the letter M: five letters for the value, the title's length for the
// title. Without a title that length is 0 and its rectangle is empty.
void invalidate_slider(custom_slider* s) {
    if (!s) return;
    const int16_t top = int16_t(s->frame.top - 1), bottom = int16_t(s->frame.bottom + 1);
    const Rect frame{top, s->frame.left, bottom, s->frame.right};
    const Rect value{top, int16_t(s->frame.right + 5), bottom, int16_t(s->frame.right + 5 + 5 * g_m_width)};
    const Rect title{top, int16_t(s->frame.left - 2 - g_m_width * s->title[0]), bottom,
                     int16_t(s->frame.left - 2)};
    invalidate_window_rect(s->window, &frame);
    invalidate_window_rect(s->window, &value);
    invalidate_window_rect(s->window, &title);
}

// Updates the flags without drawing, so a slider changes its look when its body is next drawn.
void mark_covered_sliders() {
    GrafPtr saved = get_port();
    list_node* head = live_slider_list();
    for (list_node* n = head->next; n != head; n = n->next) {
        auto* s = reinterpret_cast<custom_slider*>(n);
        s->covered = 0;
        if (!s->window) continue;
        // local_to_global converts through the current port, so the slider's window must be set
        // before its corners are converted.
        set_port(s->window);
        Point tl{s->track.top, s->track.left}, br{s->track.bottom, s->track.right};
        local_to_global(&tl);
        local_to_global(&br);
        const Rect track{tl.v, tl.h, br.v, br.h};
        // Only windows in front of the slider's own can cover it.
        for (WindowPtr w = get_window_list(); w && w != s->window; w = w->next) {
            if (!w->visible || !is_floating_definition(w->definition)) continue;
            Rect bounds{};
            // Bounds including the window's frame are used, so a palette's title bar or edge over
            // the track counts as covering it.
            get_window_bounds(w, window_bounds_with_frame, &bounds);
            if (rects_meet(bounds, track)) {
                s->covered = 1;
                break;
            }
        }
    }
    set_port(saved);
}

void set_slider_owner(custom_slider* slider, palette_obj* owner) {
    if (slider) slider->owner = owner;
}

void set_slider_text_proc(custom_slider* slider, slider_text_proc proc) {
    if (slider) slider->text_proc = proc;
}

namespace {
// Halves round away from zero: 0x8000 gives 50, and 0x2000, which is 12.5 percent, gives 13.
int16_t rounded_percent(int32_t value) {
    return int16_t(std::round(double(value) * 100.0 / 65536.0));
}

// The format pads short numbers with blanks to four characters, which are trimmed again: 0x18000
// with one decimal becomes " 1.5" and then "1.5", with the local decimal sign.
void format_decimals(int32_t value, unsigned char* out, const char* format) {
    char text[64];
    std::snprintf(text, sizeof text, format, double(value) / 65536.0);
    localize_decimal_point(text);
    trim_leading_blanks(text);
    set_pstring(out, text);
}
} // namespace

// The shell's number formatters take a no-percent flag; the slider's flag asks for the sign.
void format_slider_percent_padded(int32_t value, unsigned char* out, int16_t flag) {
    format_short_pstring_padded(rounded_percent(value), out, flag ? 0 : 1);
}

void format_slider_percent(int32_t value, unsigned char* out, int16_t flag) {
    format_short_pstring(rounded_percent(value), out, flag ? 0 : 1);
}

void format_slider_degrees(int32_t value, unsigned char* out, int16_t) {
    char text[32];
    // Rounds to the nearest degree: 205887, which is pi in 16.16, gives 180.
    std::snprintf(text, sizeof text, "%ld", std::lround(value / 65536.0 * 180.0 / 3.14159265358979323846));
    set_pstring(out, text);
}

void format_slider_pixels(int32_t value, unsigned char* out, int16_t) {
    char text[32];
    // Widened to 64 bits because adding the half could overflow near the largest value. Halves go
    // upward: 2.5 gives 3, and -2.5 gives -2.
    std::snprintf(text, sizeof text, "%d px", int((int64_t(value) + 0x8000) >> 16));
    set_pstring(out, text);
}

void format_slider_int(int32_t value, unsigned char* out, int16_t) {
    char text[32];
    std::snprintf(text, sizeof text, "%d", int((int64_t(value) + 0x8000) >> 16));
    set_pstring(out, text);
}

void format_slider_one_decimal(int32_t value, unsigned char* out, int16_t) {
    format_decimals(value, out, "%4.1f");
}
void format_slider_two_decimals(int32_t value, unsigned char* out, int16_t) {
    format_decimals(value, out, "%4.2f");
}
void format_slider_three_decimals(int32_t value, unsigned char* out, int16_t) {
    format_decimals(value, out, "%4.3f");
}

// Takes the room for title and value out of the item's box, so the slider's length depends on the
// title: a longer one leaves a shorter track.
custom_slider* new_dialog_percent_slider(WindowPtr dialog, int16_t item, ConstStringPtr title, int32_t maximum,
                                         int32_t* value, slider_change_proc changed, int32_t arrow_step) {
    constexpr int16_t kTitleFont = 3, kValueFont = 4, kTextSize = 9;
    // The literal is split because a hex escape takes in every hex digit that follows: joined, the
    // two nines would become part of the length byte.
    static const unsigned char kWidestValue[] = "\x05"
                                                "99.00";
    // Adds the terminating zero that new_slider expects. The temporary may go afterwards, since
    // new_slider copies the title into the slider.
    const std::string text(reinterpret_cast<const char*>(title + 1), title[0]);
    Rect box = dialog_item_box(dialog, item);
    box.left = static_cast<int16_t>(box.left + measure_text_in_font(title, kTitleFont, kTextSize));
    box.right = static_cast<int16_t>(box.right - measure_text_in_font(kWidestValue, kValueFont, kTextSize));
    box.top = static_cast<int16_t>(box.top + 1);
    box.bottom = static_cast<int16_t>(box.bottom - 1);
    // Puts the caller's port back when the function returns, after the slider has been made and
    // drawn.
    saved_port keep;
    set_port(dialog);
    return new_slider(&box, 0, maximum, value, dialog, changed, text.c_str(), format_slider_percent, arrow_step,
                      true);
}
