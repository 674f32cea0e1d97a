/*
 * Draws the ruler bands with their ticks, labels and guide markers, draws the guides over the
 * picture, and turns presses in the bands into new, moved or removed guides or a new ruler origin.
 * Drawing a band leaves its tick spacing in file-wide variables that snap_to_ruler_ticks reads
 * later, so snapping follows the last drawn band. Drags show their feedback with an inverting pen
 * and keep a flag that tells whether it is on screen. A guide's position is changed first and its
 * place in the sorted list mended afterwards.
 */
#include "DocumentWindows/rulers_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Color/choose_color.h"
#include "Controls/dialog_decor.h"
#include "Controls/dialog_items.h"
#include "Controls/cursor_manager.h"
#include "Controls/dialog_numbers.h"
#include "Controls/alert_runs.h"
#include "Controls/alerts.h"
#include "Controls/dialog_utilities.h"
#include "Controls/dialog_values.h"
#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "DocumentWindows/document_frame.h"
#include "DocumentWindows/document_view_space.h"
#include "DocumentWindows/document_window_open.h"
#include "DocumentWindows/rulers_guides.h"
#include "DocumentWindows/view_transform.h"
#include "Pictures/picture.h"
#include "Pictures/thumbnails.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_font_numbers.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pictures.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_text.h"
#include "Platform/DAR32_14/dar_windows.h"

namespace {

constexpr int16_t kCornerPicture = 149;
constexpr int16_t kVerticalGuideCursor = 149, kHorizontalGuideCursor = 150, kOriginCursor = 216;
constexpr uint16_t kAltBit = 0x800;
// Room for one interval's ticks. The inch scale needs at most 15 + 7 + 3 + 1 = 26; the pixel scale
// has one every 10 window pixels and is cut off at this number.
constexpr int kMaxTicks = 64;

// What the last drawn ruler leaves for snapping.
double g_major_pixels = 50.0;
// Like the major spacing, this is in picture pixels rather than window pixels, because snapping
// works on picture coordinates.
double g_minor_pixels = 5.0;
int16_t g_minor_count = 10;
// The previous press in the ruler strips, for double clicks.
uint32_t g_last_press_time = 0;
// Starts far from where presses land, so the first press does not pass for the second half of a
// double click.
Point g_last_press{-32000, -32000};
// True while the inverted lines are on screen. Every completed feedback call flips its flag, since
// a second call at the same place erases the first.
bool g_guide_feedback = false, g_origin_feedback = false;

layer_window* window_of(const canvas* c) {
    return c ? static_cast<layer_window*>(c->window) : nullptr;
}
ruler_record* rulers_of(const canvas* c) {
    return c ? static_cast<ruler_record*>(c->rulers) : nullptr;
}
guide_set* guides_of(const canvas* c) {
    return c ? static_cast<guide_set*>(c->guides) : nullptr;
}
guide* as_guide(list_node* n) {
    return reinterpret_cast<guide*>(n);
}
double resolution_of(const canvas* c) {
    // The fallback keeps a zero or negative resolution out of the unit conversions.
    return c->canvas_resolution > 0 ? c->canvas_resolution : 72.0;
}
bool contains(const Rect& r, Point p) {
    // The right and bottom edges lie outside, so a point where the corner square meets a band
    // belongs to one of them, not both.
    return p.v >= r.top && p.v < r.bottom && p.h >= r.left && p.h < r.right;
}

Rect horizontal_band(const Rect& port) {
    // Rect takes top, left, bottom, right. The band begins beside the corner square and stops one
    // band width before the right edge of the port.
    return Rect{port.top, int16_t(port.left + ruler_band), int16_t(port.top + ruler_band),
                int16_t(port.right - ruler_band)};
}
Rect vertical_band(const Rect& port) {
    return Rect{int16_t(port.top + ruler_band), port.left, int16_t(port.bottom - ruler_band),
                int16_t(port.left + ruler_band)};
}
Rect corner_square(const Rect& port) {
    return Rect{port.top, port.left, int16_t(port.top + ruler_band), int16_t(port.left + ruler_band)};
}

// The window coordinate of a guide along its ruler.
int16_t guide_window_position(const canvas* c, const guide* g, bool vertical) {
    // A guide has a single coordinate; the other is passed as 0 and the mapped value for it is
    // ignored.
    const FixedPoint p = vertical ? FixedPoint{g->position, 0} : FixedPoint{0, g->position};
    const Point w = map_picture_to_window(c, p);
    return vertical ? w.h : w.v;
}

// A line across the band: along x for the horizontal band (from y0 to y1), along y for the vertical.
void band_line(bool horizontal, int along, int from, int to) {
    if (horizontal) {
        move_to(int16_t(along), int16_t(from));
        line_to(int16_t(along), int16_t(to));
    } else {
        move_to(int16_t(from), int16_t(along));
        line_to(int16_t(to), int16_t(along));
    }
}

void draw_label(const char* text, bool horizontal, int h, int v) {
    unsigned char s[32];
    set_pstring(s, text, sizeof s);
    if (horizontal) {
        move_to(int16_t(h), int16_t(v));
        draw_string(s);
        return;
    }
    // One character a line, the first a line above the label point.
    const int16_t line = std::max<int16_t>(get_text_size(), 1);
    for (size_t i = 0; i < s[0]; ++i) {
        unsigned char ch[2] = {1, s[i + 1]};
        // With a text size of 9 and v = 100, the label 150 puts its 1 at 91, its 5 at 100 and its
        // 0 at 109. The size is held to at least 1 so that the characters cannot all land on one
        // line.
        move_to(int16_t(h), int16_t(v - line + int(i) * line));
        draw_string(ch);
    }
}

// The one-half label beside the half tick at window position half: "1/2" in a row in the top band, a
// stacked fraction in the left band, in the small label font; the band's font is the dialog font again
// afterwards.
void draw_ruler_fraction(bool horizontal, int half, const Rect& band) {
    constexpr int16_t kFractionFont = 3, kFractionSize = 7;
    text_font(kFractionFont);
    set_text_size(kFractionSize);
    if (horizontal) {
        static const unsigned char text[] = {3, '1', '/', '2'};
        move_to(int16_t(half + 2), int16_t(band.bottom - 6));
        draw_string(text);
    } else {
        static const unsigned char one[] = {1, '1'}, two[] = {1, '2'};
        const int x = band.left + 2;
        move_to(int16_t(x), int16_t(half + 9));
        draw_string(one);
        move_to(int16_t(x), int16_t(half + 16));
        line_to(int16_t(x + 3), int16_t(half + 16));
        move_to(int16_t(x), int16_t(half + 23));
        draw_string(two);
    }
    set_dialog_font();
}

// One interval's ticks from p toward n (window pixels), minor ticks from the far edge inward. On the inch
// scale the half tick is labelled when half the interval is more than half the picture's extent along
// the band.
void draw_interval(const canvas* c, bool horizontal, int p, int n, const Rect& band, int16_t units,
                   bool backward) {
    const int near_edge = horizontal ? band.top : band.left;
    // The last pixel row or column inside the band, where the band's border line runs and the
    // minor ticks stand.
    const int far_edge = (horizontal ? band.bottom : band.right) - 1;
    // The major tick is drawn at p alone; the one at n comes with the next interval, which starts
    // there.
    band_line(horizontal, p, near_edge, far_edge);
    ruler_tick ticks[kMaxTicks];
    // Starts from the previous count because ruler_interval_ticks leaves it untouched for units
    // outside 1 to 5.
    int16_t count = g_minor_count;
    // Positive in both directions, so one set of offsets serves both and is mirrored for the
    // backward run: from p = 100 toward n = 50, an offset of 10 lands at 90.
    const int32_t length = backward ? p - n : n - p;
    const int k = ruler_interval_ticks(units, length, ticks, kMaxTicks, &count);
    g_minor_count = count;
    for (int i = 0; i < k; ++i) {
        const int at = backward ? p - ticks[i].offset : p + ticks[i].offset;
        // Both end pixels are drawn, hence the + 1: a length of 4 covers far_edge - 3 to far_edge.
        band_line(horizontal, at, far_edge - ticks[i].length + 1, far_edge);
    }
    constexpr int16_t kInches = 2;
    const int extent = horizontal ? c->width : c->height;
    if (units == kInches && length / 2.0 > extent / 2.0) {
        const int half = int(std::trunc(length / 2.0));
        draw_ruler_fraction(horizontal, backward ? p - half : p + half, band);
    }
}

void draw_guide_marker(const canvas* c, const guide* g, bool vertical, const Rect& band) {
    set_fore_color24(g->color);
    const int16_t at = guide_window_position(c, g, vertical);
    if (vertical) {
        // A triangle pointing down into the picture: rows from bottom - 8 to bottom - 3.
        for (int row = 0; row <= 5; ++row) {
            // Over the six rows half runs 4, 4, 3, 2, 1, 0, so the triangle ends in a single pixel
            // at the guide's position.
            const int half = 4 - (row * 4) / 5;
            move_to(int16_t(at - half), int16_t(band.bottom - 8 + row));
            line_to(int16_t(at + half), int16_t(band.bottom - 8 + row));
        }
    } else {
        // The same triangle turned on its side for a horizontal guide, with its point toward the
        // picture at the right.
        for (int column = 0; column <= 5; ++column) {
            const int half = 4 - (column * 4) / 5;
            move_to(int16_t(band.right - 8 + column), int16_t(at - half));
            line_to(int16_t(band.right - 8 + column), int16_t(at + half));
        }
    }
    set_fore_color24(0x000000);
}

// Paints one band in steps: background and border, intervals from the origin forward, intervals
// from the origin backward, then the markers of the guides this ruler measures. The clip is left
// on the band, and draw_rulers opens it to the port again once both bands and the corner are done.
void draw_ruler_band(canvas* c, const Rect& band, bool horizontal) {
    const ruler_record* r = rulers_of(c);
    set_clip_rect(&band);
    erase_rect(&band);
    pen_normal();
    set_fore_color24(0x000000);
    if (horizontal)
        band_line(false, band.bottom - 1, band.left, band.right - 1);
    else
        band_line(true, band.right - 1, band.top, band.bottom - 1);
    set_dialog_font();
    // The zoom is 16.16, so 0x8000 means 0.5, or 50 %.
    const double zoom = c->zoom / 65536.0;
    const ruler_scale scale = ruler_major_scale(r->units, resolution_of(c), zoom);
    g_major_pixels = scale.major_pixels;
    // The origin can lie before, inside or beyond the band; the two loops below start from it in
    // either case, so that the labels count from it.
    const Point origin = map_picture_to_window(c, FixedPoint{r->origin_h, r->origin_v});
    const double o = horizontal ? origin.h : origin.v;
    const int start = horizontal ? band.left : band.top, end = horizontal ? band.right : band.bottom;
    auto label_point = [&](double along) {
        // Point takes v before h. In the top band a label stands 2 pixels right of its tick, in
        // the left band 9 pixels below it.
        return horizontal ? Point{int16_t(band.bottom - 6), int16_t(along + 2)}
                          : Point{int16_t(along + 9), int16_t(band.left + 2)};
    };
    char text[32];
    // Forward from the origin.
    {
        double p = o, n = p + scale.spacing, covered = 0;
        // How far the forward run must go. For a band from 16 to 516 and an origin at -84 it is
        // 516 + 84 = 600: the intervals before the band are clipped away but still counted, so the
        // visible labels have the right numbers. With the origin at 116 it is 500, which
        // overshoots the end, and the clip hides the excess.
        const double run = p >= start ? end - start : end - p;
        for (int index = 0; covered < run && scale.spacing > 0; ++index) {
            // The positions stay doubles and are cut to whole pixels only for drawing, so the
            // error does not add up: with a spacing of 28.35 from 0 the major ticks fall at 0, 28,
            // 56 and 85.
            draw_interval(c, horizontal, int(p), int(n), band, r->units, false);
            const Point at = label_point(p);
            std::snprintf(text, sizeof text, "%d", int(scale.step * index));
            draw_label(text, horizontal, at.h, at.v);
            p = n;
            n += scale.spacing;
            covered += scale.spacing;
        }
    }
    // Must follow the forward run, which has just set g_minor_count. On the pixel scale at 100 % a
    // step of 50 with a count of 5 gives 10 picture pixels. A count of 0 would divide by zero, so
    // the major spacing stands in.
    g_minor_pixels = g_minor_count > 0
                         ? unit_to_pixels(scale.step / g_minor_count, r->units, resolution_of(c), 0)
                         : scale.major_pixels;
    // Backward, when the origin lies inside the band: labels count up from it and stop at the band's start.
    if (o > start && scale.spacing > 0) {
        // Here n is the far end of the interval and carries the label, as the origin already has
        // its 0. With the origin at 120, the band starting at 16, a spacing of 50 and a step of
        // 50, the labels are 50 at 70 and 100 at 20; the interval from 20 to -30 is still drawn
        // for its ticks but gets no label.
        double p = o, n = p - scale.spacing;
        bool labels = n >= start;
        for (int index = 1; p > start; ++index) {
            draw_interval(c, horizontal, int(p), int(n), band, r->units, true);
            if (labels) {
                const Point at = label_point(n);
                std::snprintf(text, sizeof text, "%d", int(scale.step * index));
                draw_label(text, horizontal, at.h, at.v);
            }
            n -= scale.spacing;
            if (n < start) labels = false;
            p -= scale.spacing;
        }
    }
    const guide_set* set = guides_of(c);
    if (set && set->shown) {
        // The top ruler measures horizontal positions, and those belong to the vertical guides;
        // the left ruler takes the horizontal guides.
        const list_node* head = horizontal ? &set->vertical : &set->horizontal;
        for (list_node* g = head->next; g && g != head; g = g->next)
            draw_guide_marker(c, as_guide(g), horizontal, band);
    }
}

// Where a new or moved guide goes along its list: after the last-to-first first guide of a greater position.
void place_guide(list_node* head, guide* g) {
    // Searches from the tail, where the smallest positions are. In 300, 200, 100 a new guide at
    // 200 goes right after 300 and so before the old 200. When no position is greater, the guide
    // goes directly after the head and becomes the first.
    list_node* at = head;
    for (list_node* n = head->prev; n && n != head; n = n->prev)
        if (as_guide(n)->position > g->position) {
            at = n;
            break;
        }
    list_insert_after(at, as_node(g));
}

void invalidate_window(canvas* c) {
    layer_window* w = window_of(c);
    if (!w) return;
    Rect port;
    get_window_port_rect(w, &port);
    invalidate_window_rect(w, &port);
}

void mark_dirty(canvas* c) {
    // The items are refreshed only when the flag goes from clear to set, so repeated changes do
    // not refresh them again.
    const bool was_clear = !c->thumbnails_dirty;
    c->thumbnails_dirty = 1;
    if (was_clear) update_last_effect_items();
}

// The feedback of a dragged guide, in the inverting pen with the clip opened: its line and marker.
void draw_guide_feedback(canvas* c, const guide* g, bool vertical) {
    layer_window* w = window_of(c);
    if (!w) return;
    // Without the open clip the line would be cut to whatever area the last drawing left set, and
    // erasing under another clip would leave pieces behind. The clip is set back to the port at
    // the end.
    Rect open{-16000, -16000, 16000, 16000};
    set_clip_rect(&open);
    pen_normal();
    // Inverting the same pixels twice restores them, so this function both draws and erases. That
    // holds as long as the guide's position and the view are the same in both calls.
    pen_mode(pen_mode_xor);
    Point a, b;
    if (vertical) {
        a = map_picture_to_window(c, FixedPoint{g->position, 0});
        b = map_picture_to_window(c, FixedPoint{g->position, int32_t(c->height) << 16});
    } else {
        a = map_picture_to_window(c, FixedPoint{0, g->position});
        b = map_picture_to_window(c, FixedPoint{int32_t(c->width) << 16, g->position});
    }
    move_to(a.h, a.v);
    line_to(b.h, b.v);
    pen_normal();
    g_guide_feedback = !g_guide_feedback;
    Rect port;
    get_window_port_rect(w, &port);
    set_clip_rect(&port);
}

// Inverts two lines through the ruler origin that span the area between the bands. As with the
// guide feedback, a second call with the same origin takes them away again, so the origin must not
// change while the lines are on screen.
void draw_origin_crosshair(canvas* c) {
    layer_window* w = window_of(c);
    const ruler_record* r = rulers_of(c);
    if (!w || !r) return;
    Rect port;
    get_window_port_rect(w, &port);
    Rect open{-16000, -16000, 16000, 16000};
    set_clip_rect(&open);
    pen_normal();
    pen_mode(pen_mode_xor);
    const Point o = map_picture_to_window(c, FixedPoint{r->origin_h, r->origin_v});
    const Point x_end = map_picture_to_window(c, FixedPoint{r->origin_h, int32_t(c->width) << 16});
    const Point y_end = map_picture_to_window(c, FixedPoint{int32_t(c->height) << 16, r->origin_v});
    move_to(o.h, int16_t(port.top + ruler_band));
    line_to(x_end.h, int16_t(port.bottom - ruler_band));
    move_to(int16_t(port.left + ruler_band), o.v);
    line_to(int16_t(port.right - ruler_band), y_end.v);
    pen_normal();
    g_origin_feedback = !g_origin_feedback;
    set_clip_rect(&port);
}

// Changes nothing unless both rulers and guides are shown. It writes the position without touching
// the list order, so a guide that is already in a list has to be sorted again after the drag.
void move_guide_to_window_position(canvas* c, guide* g, bool vertical, int16_t at) {
    const ruler_record* r = rulers_of(c);
    const guide_set* set = guides_of(c);
    if (!r || !set || !r->shown || !set->shown) return;
    FixedPoint p = map_window_to_picture(c, vertical ? Point{0, at} : Point{at, 0});
    // Snapping works on a whole point, though only the coordinate across the guide is kept
    // afterwards.
    if (r->snap_to_ticks) snap_to_ruler_ticks(c, &p);
    g->position = vertical ? p.h : p.v;
}

// Follows the mouse while the button is held, moving the guide along its axis with feedback. The last
// pass reads the release point.
void follow_guide(canvas* c, guide* g, bool vertical, int16_t cursor) {
    layer_window* w = window_of(c);
    // A value the mouse is not expected to report, so the first pass moves and draws the guide
    // even if the mouse stands still.
    int16_t last = INT16_MIN;
    bool down;
    do {
        down = is_mouse_still_down();
        set_port(w);
        Point m;
        get_mouse(&m);
        const int16_t at = vertical ? m.h : m.v;
        // In a do loop, continue goes on to the test of down, so a mouse that has not moved still
        // ends the loop on release.
        if (at == last) continue;
        last = at;
        // Erases the line at its old place; this has to come before the next call changes the
        // position.
        if (g_guide_feedback) draw_guide_feedback(c, g, vertical);
        move_guide_to_window_position(c, g, vertical, at);
        draw_guide_feedback(c, g, vertical);
        set_cursor_by_id(cursor, false);
    } while (down);
    if (g_guide_feedback) draw_guide_feedback(c, g, vertical);
}

bool off_picture(const canvas* c, const guide* g, bool vertical) {
    // The far edge itself still counts as on the picture: for a width of 100 the limit is 100 <<
    // 16, and only a greater position is off. The value is widened before the shift so that it
    // cannot overflow 32 bits.
    const int64_t limit = int64_t(vertical ? c->width : c->height) << 16;
    return g->position < 0 || g->position > limit;
}

// A press along one band: a guide's marker, or a new guide.
void band_press(canvas* c, Point local, const Rect& band, bool vertical, bool double_click) {
    guide_set* set = guides_of(c);
    if (!set) return;
    list_node* head = vertical ? &set->vertical : &set->horizontal;
    const int16_t cursor = vertical ? kVerticalGuideCursor : kHorizontalGuideCursor;
    if (set->shown) {
        // Goes from the tail, so where markers overlap the guide with the smallest position takes
        // the press.
        for (list_node* n = head->prev; n && n != head; n = n->prev) {
            guide* g = as_guide(n);
            const int16_t at = guide_window_position(c, g, vertical);
            // Larger than the drawn marker, for easier hitting: 6 pixels to either side instead of
            // 4, and beginning 14 pixels from the band's inner edge instead of 8.
            const Rect hit = vertical ? Rect{int16_t(band.bottom - 14), int16_t(at - 6),
                                             int16_t(band.bottom - 3), int16_t(at + 6)}
                                      : Rect{int16_t(at - 6), int16_t(band.right - 14), int16_t(at + 6),
                                             int16_t(band.right - 3)};
            if (!contains(hit, local)) continue;
            if (double_click) {
                (void)guide_options_dialog(c, g, vertical);
                // The dialog can free all guides, this one included, so neither g nor n may be
                // used from here on.
                invalidate_window(c);
                return;
            }
            // A locked guide swallows the press: it does not move, and no new guide is made on top
            // of it. A double click is handled earlier, so its options, with the lock, stay within
            // reach.
            if (g->locked) return;
            set_cursor_by_id(cursor, false);
            follow_guide(c, g, vertical, cursor);
            // Dragging a guide off the picture is the way to delete it; otherwise its new position
            // may have broken the descending order.
            if (off_picture(c, g, vertical))
                remove_guide(g);
            else
                resort_guide(c, g, vertical);
            mark_dirty(c);
            set_cursor_by_id(cursor_arrow, false);
            invalidate_window(c);
            return;
        }
    }
    // With no guides at all, a press turns their display on so that the first one can be seen. If
    // guides exist but are hidden, the test below ends the press without adding another.
    if (list_is_empty(&set->vertical) && list_is_empty(&set->horizontal)) set->shown = 1;
    const ruler_record* r = rulers_of(c);
    if (!r || !r->shown || !set->shown) return;
    FixedPoint p = map_window_to_picture(c, vertical ? Point{0, local.h} : Point{local.v, 0});
    if (r->snap_to_ticks) snap_to_ruler_ticks(c, &p);
    auto* g = reinterpret_cast<guide*>(alloc_ptr_clear(sizeof(guide)));
    if (!g) return;
    g->position = vertical ? p.h : p.v;
    // The guide is in no list while it is being dragged. It joins one with its final position, so
    // it needs no sorting afterwards.
    follow_guide(c, g, vertical, cursor);
    place_guide(head, g);
    mark_dirty(c);
    // Tested only after the guide has joined its list, because remove_guide unlinks the node
    // before it frees it.
    if (off_picture(c, g, vertical)) {
        remove_guide(g);
        invalidate_window(c);
        return;
    }
    invalidate_window(c);
}

// Expects a canvas with a ruler record; ruler_click has checked that before it comes here.
void corner_press(canvas* c, bool double_click) {
    ruler_record* r = rulers_of(c);
    if (double_click) {
        r->origin_h = r->origin_v = 0;
        invalidate_window(c);
        return;
    }
    layer_window* w = window_of(c);
    set_cursor_by_id(kOriginCursor, false);
    const uint32_t t0 = get_ticks();
    Point last{INT16_MIN, INT16_MIN};
    bool down;
    do {
        down = is_mouse_still_down();
        // For the first 30 ticks a held button moves nothing, so the first press of a double click
        // does not start a drag at once. After an earlier release down is false, the test lets the
        // pass through, and the origin goes to the release point.
        if (ticks_between(t0, get_ticks()) < 30 && down) continue;
        set_port(w);
        Point m;
        get_mouse(&m);
        if (m.h == last.h && m.v == last.v) continue;
        last = m;
        // The old lines have to be erased while the record still holds the old origin.
        if (g_origin_feedback) draw_origin_crosshair(c);
        const FixedPoint p = map_window_to_picture(c, m);
        r->origin_h = p.h;
        r->origin_v = p.v;
        draw_origin_crosshair(c);
    } while (down);
    if (g_origin_feedback) draw_origin_crosshair(c);
    set_cursor_by_id(cursor_arrow, false);
    invalidate_window(c);
}

// The flag must belong to the current canvas, since that is the window that gets repainted. A flag
// with some other nonzero value counts as on and becomes 0.
void flip_and_redraw(uint8_t* flag) {
    *flag = *flag ? 0 : 1;
    invalidate_window(current_canvas);
    update_last_effect_items();
}

} // namespace

// Returns the step in ruler units, its length in picture pixels and its length in window pixels.
// On the pixel scale at 25 % the first step of 50 is only 12.5 window pixels, so it becomes 50 /
// 0.25 = 200 with a spacing of 50.
ruler_scale ruler_major_scale(int16_t units, double resolution, double zoom) {
    double step = units == 1 ? 50 : units == 2 ? 1 : units == 3 ? 2 : units == 4 ? 36 : units == 5 ? 6 : 1;
    double p = 0, spacing = 0;
    // The step grows until the major ticks are at least 24 window pixels apart; at exactly 100 % it stays.
    for (int guard = 0; guard < 64; ++guard) {
        p = unit_to_pixels(step, units, resolution, 0);
        spacing = p * zoom;
        // Leaving at a zoom of zero or less also keeps the division below from dividing by zero;
        // the caller then gets a spacing that is not positive and draws no intervals.
        if (spacing >= 24 || zoom == 1.0 || zoom <= 0) break;
        if (zoom < 1.0)
            step /= zoom;
        else
            step *= zoom;
    }
    return ruler_scale{step, p, spacing};
}

// Gives the ticks strictly between two major ticks, as offsets in window pixels from the first,
// and returns how many were written. Outside the pixel scale, a finer division is used only when
// its ticks are at least 3 pixels apart. Ticks beyond the capacity are dropped, but minor_count
// still tells the full division.
int ruler_interval_ticks(int16_t units, int32_t length, ruler_tick* out, int capacity, int16_t* minor_count) {
    int n = 0;
    const double L = length;
    auto add = [&](int k, int parts, int16_t tick_length) {
        // Computed from k each time rather than by adding up a rounded step: for a length of 72
        // the sixteenths fall at 4, 9, 13, 18 and so on, and the last stays in line with the next
        // major tick.
        if (n < capacity) out[n++] = ruler_tick{int16_t(std::trunc(k * L / parts)), tick_length};
    };
    switch (units) {
    case 1: {
        // A length of 50 gives a count of 5 and ticks at 10, 20, 30 and 40. Below 20 there is no
        // room for a tick between the ends.
        const int count = length / 10;
        *minor_count = int16_t(count);
        if (count < 2) return 0;
        for (int k = 1; k <= count - 1; ++k)
            if (n < capacity) out[n++] = ruler_tick{int16_t(k * 10), 4};
        return n;
    }
    case 2: {
        // Goes from fine to coarse, so a quarter or half tick is drawn over the shorter one at the
        // same offset. A length of 72 gets sixteenths (4.5 pixels apart); a length of 40 has only
        // 2.5 for them and starts with eighths at 5.
        int16_t finest = 4;
        if (L / 16 >= 3) {
            for (int k = 1; k <= 15; ++k)
                add(k, 16, 2);
            finest = 16;
        }
        if (L / 8 >= 3) {
            for (int k = 1; k <= 7; ++k)
                add(k, 8, 4);
            if (finest == 4) finest = 8;
        }
        for (int k = 1; k <= 3; ++k)
            add(k, 4, 5);
        add(1, 2, 7);
        *minor_count = finest;
        return n;
    }
    case 3: {
        // With ten parts the fifth tick is the longer one. With five parts k ends at 4, so the
        // ticks are of equal length.
        const int parts = L * 0.1 >= 3 ? 10 : 5;
        for (int k = 1; k < parts; ++k)
            add(k, parts, k % 5 == 0 ? 6 : 4);
        *minor_count = int16_t(parts);
        return n;
    }
    case 4:
    case 5: {
        // A length of 36 is split in 12, one of 20 in 6 and one of 15 in 3. Every third tick is
        // longer, which in the three-part split does not occur.
        const int parts = L / 12 >= 3 ? 12 : L / 6 >= 3 ? 6 : 3;
        for (int k = 1; k < parts; ++k)
            add(k, parts, k % 3 == 0 ? 6 : 4);
        *minor_count = int16_t(parts);
        return n;
    }
    default:
        return 0;
    }
}

// Takes the major spacing m in picture pixels and returns the minor spacing in the same measure;
// the zoom serves only to test the 3 window pixel limit. For inches with m = 72 and a zoom of 0.5,
// sixteenths would be 2.25 window pixels apart, so the result is an eighth, 9 picture pixels.
double ruler_minor_step(double m, int16_t units, double zoom) {
    auto finest = [&](double a, double b, double c) { return a * zoom >= 3 ? a : b * zoom >= 3 ? b : c; };
    switch (units) {
    case 1:
        return m / 10;
    case 2:
        return finest(m / 16, m / 8, m / 4);
    case 3:
        return m * 0.1 * zoom >= 3 ? m * 0.1 : m * 0.2;
    case 4:
    case 5:
        return finest(m / 12, m / 6, m / 3);
    default:
        return 0.1;
    }
}

// Does not look at the shown flag, so the caller decides whether the rulers are due.
void draw_rulers(canvas* c) {
    layer_window* w = window_of(c);
    const ruler_record* r = rulers_of(c);
    if (!w || !r) return;
    saved_port keep;
    set_port(w);
    Rect port;
    get_window_port_rect(w, &port);
    draw_ruler_band(c, horizontal_band(port), true);
    // Drawn last, so the spacing kept for snapping is that of the vertical band.
    draw_ruler_band(c, vertical_band(port), false);
    const Rect corner = corner_square(port);
    set_clip_rect(&corner);
    erase_rect(&corner);
    // If the picture is missing or cannot be turned into pixels, the corner stays blank from the
    // erase above.
    if (Handle pict = get_resource(four_cc("PICT"), kCornerPicture)) {
        uint32_t pixels[ruler_band * ruler_band];
        if (picture_to_pixels(pict, pixels, ruler_band, ruler_band))
            copy_pixels_to_port(pixels, ruler_band, ruler_band, corner.left, corner.top);
    }
    set_clip_rect(&port);
}

void draw_guide(canvas* c, const guide* g, bool vertical) {
    layer_window* w = window_of(c);
    if (!w || !g) return;
    Rect clip = c->content_rect;
    const ruler_record* r = rulers_of(c);
    if (r && r->shown) {
        // Keeps the guide's line out of the bands. The narrowed clip stays set on return;
        // draw_guides opens it to the port after its last guide.
        clip.top = int16_t(clip.top + ruler_band);
        clip.left = int16_t(clip.left + ruler_band);
    }
    set_clip_rect(&clip);
    // Saved because the guide's own colour must not carry over into later drawing.
    const uint32_t fore = get_fore_color24();
    pen_normal();
    set_fore_color24(g->color);
    Point a, b;
    if (vertical) {
        a = map_picture_to_window(c, FixedPoint{g->position, 0});
        b = map_picture_to_window(c, FixedPoint{g->position, int32_t(c->height) << 16});
    } else {
        a = map_picture_to_window(c, FixedPoint{0, g->position});
        b = map_picture_to_window(c, FixedPoint{int32_t(c->width) << 16, g->position});
    }
    move_to(a.h, a.v);
    line_to(b.h, b.v);
    set_fore_color24(fore);
}

void draw_guides(canvas* c) {
    layer_window* w = window_of(c);
    const guide_set* set = guides_of(c);
    if (!w || !set || !set->shown) return;
    saved_port keep;
    set_port(w);
    for (const list_node* head : {&set->vertical, &set->horizontal})
        for (list_node* n = head->next; n && n != head; n = n->next)
            draw_guide(c, as_guide(n), head == &set->vertical);
    Rect port;
    get_window_port_rect(w, &port);
    set_clip_rect(&port);
}

// Sorts a press by where it falls: the top band handles vertical guides, the left band horizontal
// ones, and the corner the origin. Without a ruler record, with hidden rulers or without a window
// it does nothing.
void ruler_click(event_record* event) {
    canvas* c = current_canvas;
    const ruler_record* r = rulers_of(c);
    layer_window* w = window_of(c);
    if (!event || !r || !r->shown || !w) return;
    // A flag left on from an earlier drag would make the next one begin by erasing lines that are
    // not there, which would draw them instead.
    g_guide_feedback = g_origin_feedback = false;
    const Point p = event->where;
    const uint32_t now = event->when;
    const bool double_click = ticks_between(g_last_press_time, now) < int32_t(get_double_click_time()) &&
                              std::abs(p.h - g_last_press.h) < 3 && std::abs(p.v - g_last_press.v) < 3;
    // Stored for a second press as well, so a quick third press at the same place again counts as
    // a double click.
    g_last_press_time = now;
    g_last_press = p;
    saved_port keep;
    set_port(w);
    Rect port;
    get_window_port_rect(w, &port);
    if (contains(horizontal_band(port), p)) {
        if (event->modifiers & kAltBit) {
            invalidate_window(c);
            return;
        }
        band_press(c, p, horizontal_band(port), true, double_click);
    } else if (contains(vertical_band(port), p)) {
        if (event->modifiers & kAltBit) {
            invalidate_window(c);
            return;
        }
        band_press(c, p, vertical_band(port), false, double_click);
    } else if (contains(corner_square(port), p)) {
        corner_press(c, double_click);
    }
}

// Pulls each axis on its own to a guide less than 6 window pixels away, so the reach on screen is
// the same at any zoom: with a guide at 100, a point at 105 snaps and one at 106 does not. The
// first guide found from the tail wins, not the nearest. The shown and snap flags are not tested
// here; guides_snap tells whether they are on.
void snap_to_guides(Point* window_point) {
    canvas* c = current_canvas;
    const guide_set* set = guides_of(c);
    if (!window_point || !set) return;
    FixedPoint p = map_window_to_picture(c, *window_point);
    for (list_node* n = set->vertical.prev; n && n != &set->vertical; n = n->prev)
        if (std::abs(guide_window_position(c, as_guide(n), true) - window_point->h) < 6) {
            p.h = as_guide(n)->position;
            break;
        }
    for (list_node* n = set->horizontal.prev; n && n != &set->horizontal; n = n->prev)
        if (std::abs(guide_window_position(c, as_guide(n), false) - window_point->v) < 6) {
            p.v = as_guide(n)->position;
            break;
        }
    *window_point = map_picture_to_window(c, p);
}

// Snaps a dragged rectangle by its pointer position. dx and dy are the pointer's distances from
// the rectangle's left and top edges, and bounds supplies its size. It works in whole picture
// pixels, so unlike snap_to_guides its reach on screen changes with the zoom.
void snap_rect_to_guides(canvas* c, Point* window_point, Rect bounds, int16_t dx, int16_t dy) {
    const guide_set* set = guides_of(c);
    if (!window_point || !set) return;
    Point p = map_window_to_picture_short(c, *window_point);
    auto snap_axis = [](const list_node* head, int16_t& at, int16_t d, int16_t low, int16_t high) {
        for (list_node* n = head->prev; n && n != head; n = n->prev) {
            // Rounds the 16.16 position to the nearest whole pixel; 10.5 becomes 11.
            const int g = int((as_guide(n)->position + 0x8000) >> 16);
            auto within = [g](int x) { return x > g - 6 && x < g + 6; };
            // The low edge is tried first, then the pointer itself, then the high edge. The first
            // match ends the search for this axis.
            if (within(at - d)) {
                at = int16_t(d + g);
                return;
            }
            if (within(at)) {
                at = int16_t(g);
                return;
            }
            // The high edge. With d = 10, a width of 40 and a guide at 100, a pointer at 68 puts
            // this edge at 98; the pointer becomes 10 + 100 - 40 = 70, which brings the edge to
            // 100.
            if (within(at - d + (high - low))) {
                at = int16_t(d + low + g - high);
                return;
            }
        }
    };
    snap_axis(&set->vertical, p.h, dx, bounds.left, bounds.right);
    snap_axis(&set->horizontal, p.v, dy, bounds.top, bounds.bottom);
    *window_point = map_picture_to_window_short(c, p);
}

bool guides_snap(const canvas* c) {
    const guide_set* set = guides_of(c);
    return set && set->shown && set->snap;
}

void snap_moving_rect_to_guides(canvas* c, Point* window_point, Rect box, int16_t dx, int16_t dy) {
    if (guides_snap(c)) snap_rect_to_guides(c, window_point, box, dx, dy);
}

void snap_to_ruler_ticks(canvas* c, FixedPoint* point) {
    const ruler_record* r = rulers_of(c);
    if (!point || !r || !r->shown || !r->snap_to_ticks) return;
    const double zoom = c->zoom / 65536.0;
    const double origin_x = std::round(r->origin_h / 65536.0);
    const double u = point->h / 65536.0 - origin_x;
    const double m = g_major_pixels;
    if (m > 0) {
        // Takes off the whole major steps, then the whole minor steps of what is left, both cut
        // toward the origin. With m = 50, a minor step of 5 and u = 73, v is 50, d is 23 and the
        // result lies 50 + 20 = 70 from the origin.
        const double v = m * std::trunc(u / m);
        const double d = u - v;
        const double a = ruler_minor_step(m, r->units, zoom);
        const double x = origin_x + v + (a > 0 ? a * std::trunc(d / a) : d);
        point->h = static_cast<Fixed>(x * 65536.0 + 0.5);
    }
    const double s = g_minor_pixels;
    if (s > 0) {
        const double origin_y = r->origin_v / 65536.0;
        const double e = (point->v / 65536.0 - origin_y) / s;
        // Rounds to the nearest minor tick on either side of the origin: 2.6 steps become 3 and
        // -2.6 become -3, while exactly 2.5 stays at 2.
        double g = std::trunc(e);
        if (g < e - 0.5) g += 1;
        if (g > e + 0.5) g -= 1;
        point->v = static_cast<Fixed>((origin_y + s * g) * 65536.0 + 0.5);
    }
}

namespace {

constexpr int16_t kGuideDialog = 142, kDeleteAllAlert = 143;
constexpr int16_t kOK = 1, kCancel = 2, kLabelItem = 3, kPositionItem = 4, kUnitItem = 5, kSwatchItem = 6,
                  kLockedItem = 7, kAllColourItem = 8, kDeleteAllItem = 9;
constexpr int16_t kUnitNames = 6;
constexpr int16_t kGuideColourPrompt = 495;
constexpr int16_t kRulerDialog = 144, kRulerUnitItem = 4; // the units pop-up: the five of ruler_record
// The swatch's draw procedure receives just the dialog and the item, so the colour being edited
// reaches it through this variable.
uint32_t g_dialog_color = 0;
// Keeps the state of the check box from the last OK for the next time the dialog opens.
bool g_color_to_all = false;

void draw_guide_color_swatch(WindowPtr dialog, int16_t item) {
    draw_color_swatch(dialog_item_box(dialog, item), g_dialog_color);
}

} // namespace

// Edits a copy of the guide's values in the dialog and writes them back on OK; cancelling leaves
// the guide as it was. The result is false for cancel, for a dialog that does not open and for the
// deletion of all guides.
bool guide_options_dialog(canvas* c, guide* g, bool vertical) {
    ruler_record* r = rulers_of(c);
    if (!c || !g || !r) return false;
    WindowPtr d = open_centered_dialog(kGuideDialog, nullptr, window_in_front());
    if (!d) return false;
    const double resolution =
        c->canvas_resolution_display_unit == 1 ? resolution_of(c) : resolution_of(c) / 2.54;
    const int16_t units = r->units;
    int16_t kind = 0;
    Handle position_item = nullptr;
    Rect box{};
    get_dialog_item(d, kPositionItem, &kind, &position_item, &box);
    format_real_text(position_item, pixels_to_unit(g->position / 65536.0, units, resolution, 0), units);
    Str255 text{};
    if (units >= 1 && units <= 5) {
        get_indexed_pstring(text, kUnitNames, units);
        set_dialog_item_text(d, kUnitItem, text);
    }
    get_indexed_pstring(text, kMessageList, vertical ? 493 : 494);
    if (text[0]) set_dialog_item_text(d, kLabelItem, text);
    g_dialog_color = g->color;
    get_dialog_item(d, kSwatchItem, &kind, &position_item, &box);
    set_dialog_item(d, kSwatchItem, kind, draw_guide_color_swatch, &box);
    // The swatch lookup above has overwritten position_item, and OK reads the typed number through
    // it, so it is fetched again.
    get_dialog_item(d, kPositionItem, &kind, &position_item, &box);
    set_dialog_item_checked(d, kLockedItem, g->locked != 0);
    set_dialog_item_checked(d, kAllColourItem, g_color_to_all);
    select_item_text(d, kPositionItem, 0, 0x7FFF);
    show_modal_dialog(d);
    set_modal_menu_state(true);
    // The picture's extent across the guide in the ruler's units, the largest position that OK
    // accepts.
    const double limit = pixels_to_unit(vertical ? c->width : c->height, units, resolution, 0);
    bool ok = false, deleted = false;
    for (;;) {
        const int16_t item = wait_dialog_item(d);
        if (item == 0 || item == kCancel) break;
        if (item == kLabelItem || item == kUnitItem) {
            // A click on the label or the unit puts the selection back into the number field.
            select_item_text(d, kPositionItem, 0, 0x7FFF);
        } else if (item == kLockedItem || item == kAllColourItem) {
            set_dialog_item_checked(d, item, !dialog_item_checked(d, item));
        } else if (item == kSwatchItem) {
            Str255 prompt{};
            get_indexed_pstring(prompt, kMessageList, kGuideColourPrompt);
            uint32_t picked = 0;
            if (choose_color(g_dialog_color, &picked, prompt)) {
                g_dialog_color = picked;
                saved_port keep;
                set_port(d);
                draw_guide_color_swatch(d, kSwatchItem);
            }
        } else if (item == kDeleteAllItem) {
            if (run_alert_variant3(kDeleteAllAlert) == 1) {
                deleted = true;
                break;
            }
        } else if (item == kOK) {
            // A value that is not a number or lies outside the picture leaves the position as it was.
            double value = 0;
            if (get_item_real_in_range(position_item, &value, 0.0, limit, false))
                g->position =
                    static_cast<int32_t>(unit_to_pixels(value, units, resolution, 0) * 65536.0 + 0.5);
            g->color = g_dialog_color;
            g->locked = dialog_item_checked(d, kLockedItem) ? 1 : 0;
            g_color_to_all = dialog_item_checked(d, kAllColourItem);
            // Runs after the guide has its new colour, so that all guides, this one included, end
            // up the same.
            if (g_color_to_all) set_all_guide_colors(c, g->color);
            mark_dirty(c);
            ok = true;
            break;
        }
    }
    close_dialog(d);
    set_modal_menu_state(false);
    // Waits until the dialog is closed. This frees g too, so the caller must not use its guide
    // after the call.
    if (deleted) delete_all_guides(c);
    return ok;
}

bool ruler_options_dialog(canvas* c) {
    ruler_record* r = rulers_of(c);
    if (!r) return false;
    WindowPtr d = open_centered_dialog(kRulerDialog, nullptr, window_in_front());
    if (!d) return false;
    // Units outside 1 to 5 show as the first entry; OK then stores that choice, as it differs from
    // the record.
    set_dialog_popup_value(d, kRulerUnitItem, r->units >= 1 && r->units <= 5 ? r->units : 1);
    show_modal_dialog(d);
    set_modal_menu_state(true);
    bool ok = false;
    for (;;) {
        const int16_t item = wait_dialog_item(d);
        if (item == 0 || item == kCancel) break;
        if (item == kOK) {
            const int16_t units = get_dialog_popup_value(d, kRulerUnitItem);
            // OK with the units unchanged returns true too, but neither marks the document nor
            // repaints it.
            if (units >= 1 && units <= 5 && units != r->units) {
                r->units = units;
                // The units travel with the document.
                mark_dirty(c);
                invalidate_window(c);
            }
            ok = true;
            break;
        }
    }
    close_dialog(d);
    set_modal_menu_state(false);
    return ok;
}

void remove_guide(guide* g) {
    if (!g) return;
    // The guide must be linked in a list, since its neighbours are joined before the memory is
    // freed.
    list_remove(as_node(g));
    free_ptr(reinterpret_cast<Ptr>(g));
}

void set_all_guide_colors(canvas* c, uint32_t color) {
    guide_set* set = guides_of(c);
    if (!set) return;
    for (list_node* head : {&set->vertical, &set->horizontal})
        for (list_node* n = head->next; n && n != head; n = n->next)
            as_guide(n)->color = color;
}

void resort_guide(canvas* c, guide* g, bool vertical) {
    guide_set* set = guides_of(c);
    if (!set || !g) return;
    list_node* head = vertical ? &set->vertical : &set->horizontal;
    // A lone guide is in order whatever its position.
    if (list_count(head) <= 1) return;
    // The node has to leave the ring before it is inserted again, or its old neighbours would keep
    // pointing to it.
    list_remove(as_node(g));
    place_guide(head, g);
}

void toggle_rulers() {
    ruler_record* r = rulers_of(current_canvas);
    // Past this test the current canvas exists, so the calls below have one to work on.
    if (!r) return;
    flip_and_redraw(&r->shown);
    // The content area moves by the rulers' width: the view is placed again.
    if (layer_window* w = window_of(current_canvas)) position_scroll_bars(w);
    recenter_view(current_canvas);
}

void toggle_guides() {
    if (guide_set* set = guides_of(current_canvas)) flip_and_redraw(&set->shown);
}

void toggle_snap_to_rulers() {
    // The flag can be switched while the rulers are hidden, but snap_to_ruler_ticks acts on it
    // only when they are shown.
    if (ruler_record* r = rulers_of(current_canvas)) flip_and_redraw(&r->snap_to_ticks);
}

void toggle_snap_to_guides() {
    // Likewise, guides_snap counts this flag only while the guides are shown.
    if (guide_set* set = guides_of(current_canvas)) flip_and_redraw(&set->snap);
}
