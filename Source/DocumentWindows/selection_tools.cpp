/*
 * Turns a mouse drag into a rectangle or oval selection and draws the bands and outlines shown
 * meanwhile. Both tools run track_band, which follows the pointer, keeps the working rectangle in
 * the canvas's op_rect and reports whether the movement was large enough to count as a drag. A
 * drag then becomes a selection; a click drops an existing one as an undo step. Because tracking
 * overwrites op_rect, the tools save it before the press is followed and restore it before they
 * change the selection. Feedback is removed by drawing the same shape again, so each band
 * remembers what it last drew.
 */
#include "DocumentWindows/selection_tools.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Base/current_document.h"
#include "Base/fixed_point.h"
#include "Base/menu_state.h"
#include "Base/user_abort.h"
#include "Controls/cursor_manager.h"
#include "Controls/tool_info_fields.h"
#include "DocumentWindows/document_view_space.h"
#include "DocumentWindows/rulers_view.h"
#include "DocumentWindows/view_transform.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Selections/canvas_selection.h"
#include "SelectionOps/frisket_script_commands.h"
#include "Selections/channel_list.h"
#include "Selections/clipboard_sync.h"
#include "Selections/frisket_editing.h"
#include "Selections/select_mask.h"
#include "Selections/frisket.h"
#include "Selections/selection_command_services.h"
#include "Selections/selection_commands.h"
#include "Selections/selection_state.h"
#include "Selections/selection_tool_settings.h"
#include "Selections/selection_undo.h"

namespace {

constexpr uint16_t kBandShiftKey = 0x200;
constexpr int16_t kOvalSelectionCommand = 239;
constexpr int32_t kAddCursor = 156, kSubtractCursor = 157, kCrossCursor = 2;
constexpr int kOvalSteps = 50;
constexpr Fixed kOvalAngleStep = 8235;  // about 2 pi / 50 in 16.16 radians
constexpr Fixed kOvalAngleEnd = 411776; // just under 2 pi

// What the rubber band last drew (picture coordinates), and how often it was drawn.
struct feedback_state {
    // Has to agree with what is on the screen: a wrong value would make the next update leave a
    // stray band or draw one where it meant to erase.
    bool shown = false;
    Rect drawn{};
};
feedback_state g_rect_band, g_oval_band;
uint16_t g_band_phase = 0;
bool g_tracking = false;

Fixed fixed_from_int(int16_t v) {
    // Going through uint32_t keeps the shift well defined for negative values: -1 becomes
    // 0xFFFF0000, which is -1.0 in 16.16.
    return Fixed(uint32_t(int32_t(v)) << 16);
}

layer_window* document_window_of(const canvas* c) {
    return c ? static_cast<layer_window*>(c->window) : nullptr;
}

// Puts two corners given in either order into a proper rectangle. The result ends at the larger
// coordinates themselves, so track_band still has to add the pixel under the pointer.
Rect spanned(Point a, Point b) {
    return Rect{std::min(a.v, b.v), std::min(a.h, b.h), std::max(a.v, b.v), std::max(a.h, b.h)};
}

// Cuts each edge on its own and does not normalise: on a canvas 100 wide, left 120 and right 150
// come back as left 120 and right 100, so a rectangle wholly outside ends up inverted rather than
// empty.
Rect clipped_to_canvas(const canvas* c, Rect r) {
    r.top = std::max<int16_t>(r.top, 0);
    r.left = std::max<int16_t>(r.left, 0);
    r.bottom = std::min(r.bottom, c->height);
    r.right = std::min(r.right, c->width);
    return r;
}

} // namespace

void frame_picture_rect(const canvas* c, const Rect& r) {
    const Fixed z = get_inverse_zoom(c);
    const Fixed left = fixed_from_int(r.left), top = fixed_from_int(r.top);
    // Right and bottom are exclusive, so the line is pulled in by the inverse zoom to fall inside
    // the rectangle. With an inverse zoom of 1.0, a rectangle from 10 to 20 is framed at 10 and
    // 19.
    const Fixed right = fixed_from_int(r.right) - z, bottom = fixed_from_int(r.bottom) - z;
    // Each corner is mapped separately and joined by lines, so the frame also follows a view that
    // is turned.
    const Point corners[4] = {map_picture_to_window(c, FixedPoint{left, top}),
                              map_picture_to_window(c, FixedPoint{right, top}),
                              map_picture_to_window(c, FixedPoint{right, bottom}),
                              map_picture_to_window(c, FixedPoint{left, bottom})};
    move_to(corners[0].h, corners[0].v);
    for (int i = 1; i <= 4; ++i)
        line_to(corners[i % 4].h, corners[i % 4].v);
}

namespace {

void frame_picture_oval(const canvas* c, const Rect& r) {
    const Fixed z = get_inverse_zoom(c);
    // The radii are taken after the same inset as in frame_picture_rect, so the oval touches that
    // frame. Left 10, right 20 and an inverse zoom of 1.0 give a radius of 4.5 and a centre of
    // 14.5, spanning 10 to 19.
    const double rx = ((double(r.right) - r.left) * 65536.0 - z) / 2 / 65536.0;
    const double ry = ((double(r.bottom) - r.top) * 65536.0 - z) / 2 / 65536.0;
    const double cx = r.left + rx, cy = r.top + ry;
    bool first = true;
    // Visits 51 angles, from 0 to 50 * 8235 = 411750. The rounded step stops a little short of the
    // full turn, so the curve is closed separately below.
    for (Fixed a = 0; a < kOvalAngleEnd; a += kOvalAngleStep) {
        const double angle = a / 65536.0;
        const FixedPoint p{Fixed(std::lround((cx + rx * std::cos(angle)) * 65536.0)),
                           Fixed(std::lround((cy + ry * std::sin(angle)) * 65536.0))};
        const Point w = map_picture_to_window(c, p);
        if (first)
            move_to(w.h, w.v);
        else
            line_to(w.h, w.v);
        first = false;
    }
    static_assert(kOvalAngleEnd / kOvalAngleStep + 1 == kOvalSteps + 1);
    // Computes the point at angle zero again, exactly where the curve began, so that the closing
    // line leaves no gap.
    const Point w = map_picture_to_window(c, FixedPoint{Fixed(std::lround((cx + rx) * 65536.0)),
                                                        Fixed(std::lround(cy * 65536.0))});
    line_to(w.h, w.v);
}


// Takes away the band drawn last, then draws the new one unless only erasing was asked for or r is
// null. The old band is mapped again from picture coordinates, so it covers the same pixels only
// while scroll, zoom and angle are unchanged between two calls.
void update_band(feedback_state& band, const Rect* r, bool erase_only, void (*frame)(const canvas*, const Rect&)) {
    draw_in_view([&](const canvas* c) {
        if (band.shown) frame(c, band.drawn);
        band.shown = false;
        if (erase_only || r == nullptr) return;
        g_band_phase = uint16_t((g_band_phase + 1) % 8);
        frame(c, *r);
        // A copy is kept because the caller's rectangle changes with the next pointer move, while
        // erasing needs the one really drawn.
        band.drawn = *r;
        band.shown = true;
    });
}

// One undoable step that leaves the canvas without a selection (a click of a selection tool).
void clear_selection_with_undo(canvas* c) {
    // The undo hook is called before anything changes, while the old selection still exists, and
    // commit after the last change. Either hook may be unset, and the selection is then cleared
    // all the same.
    if (selection_undo.selection != nullptr) selection_undo.selection(c, kDeselectCommand);
    drop_selection_mask();
    clear_selection(c);
    c->selection_active = 0;
    c->selection_is_rect = 0;
    invalidate_document_window(c);
    if (selection_undo.commit != nullptr) selection_undo.commit();
}

// Shared by both tools: follows the drag from the press to the release and gives the rectangle dragged
// (picture coordinates, clipped to the canvas, in op_rect while dragging) and whether it was a drag.
struct drag_result {
    Rect rect{};
    bool large = false;
};

// Leaves c->op_rect and c->op_rect_window holding the last tracked rectangle, so callers must put
// op_rect back themselves. Without a document window it returns at once with large false, which
// callers treat like a click.
drag_result track_band(const event_record* event, bool square_starts_disabled, bool square_allowed,
                       feedback_state& band, void (*frame)(const canvas*, const Rect&)) {
    canvas* c = current_canvas;
    layer_window* w = document_window_of(c);
    drag_result out;
    if (w == nullptr) return out;
    const Point anchor_window = event->where;
    bool square_disabled = square_starts_disabled;
    // Picture pixels covered by one window pixel. Points are clamped this far from the far edges,
    // because the same amount is added to the rectangle later: on a canvas 1000 wide at 25% zoom,
    // the pointer stops at 996 and the right edge lands on 1000.
    const int16_t z = zoom_in_factor(c);
    const Rect whole{0, 0, c->height, c->width};
    Point now = anchor_window;
    g_tracking = true;
    for (;;) {
        Point moved = now;
        int16_t result = 0;
        wait_mouse_change(w, &moved, &result);
        if (guides_snap(c)) snap_to_guides(&moved);
        now = moved;
        const bool shift = (get_current_modifiers() & kBandShiftKey) != 0;
        // Shift held from the press adds to the selection: squaring waits until it is pressed again.
        if (!shift) square_disabled = false;
        const bool square = square_allowed && shift && !square_disabled;
        // Clamping both ends before the rectangle is built keeps a drag that leaves the canvas
        // growing along its edge.
        Point a = map_window_to_picture_short(c, anchor_window), b = map_window_to_picture_short(c, now);
        clamp_point_to_canvas(c, &a, z);
        clamp_point_to_canvas(c, &b, z);
        Rect r{};
        if (square)
            constrain_rect_to_ratio(a, &b, &r, &whole, z, 1.0);
        else
            r = spanned(a, b);
        // The pixel under the pointer belongs to the rectangle.
        r.bottom = int16_t(r.bottom + z);
        // Both sides grow by the same amount, so a square stays square.
        r.right = int16_t(r.right + z);
        out.rect = r;
        c->op_rect = clipped_to_canvas(c, r);
        c->op_rect_window = picture_rect_to_window_rect(c, &c->op_rect);
        // Nothing new is drawn until the rectangle is large enough in window pixels, so a plain
        // click shows no band.
        if (is_drag_rect_large(&c->op_rect_window)) update_band(band, &r, false, frame);
        update_info_for_selection_tools(info_point_word(Point{r.top, r.left}),
                                        info_point_word(Point{r.bottom, r.right}), true);
        // Tested at the end of the pass, so the position that came with the final result still
        // counts. Only 5 continues the drag.
        if (result != 5) break;
    }
    g_tracking = false;
    update_band(band, nullptr, true, frame);
    // Judged on the last rectangle alone: dragging out and coming back to the start counts as a
    // click.
    out.large = is_drag_rect_large(&c->op_rect_window);
    return out;
}

// The oval becomes part of the selection by its style, recorded as the frisket it is made of.
void select_oval(frisket* path, int16_t style) {
    // The flags are set first, so that the record and the conversion both see the path as selected
    // and, for style 2, inverted.
    path->flags |= frisket_selected | frisket_marked;
    if (style == 2) path->flags |= frisket_inverted;
    record_incremental_frisket(path, style, true);
    convert_frisket_to_selection(path, style);
}

} // namespace

void draw_in_canvas_view(const canvas* c, bool xor_mode, void (*draw)(void* context, const canvas* c),
                         void* context) {
    layer_window* w = document_window_of(c);
    if (w == nullptr) return;
    // The port is saved before set_port and the clip after it, so the clip saved is that of the
    // document window. Destruction runs in reverse: the window gets its clip back before the
    // former port returns.
    saved_port keep;
    set_port(w);
    saved_clip clip;
    Rect view{};
    get_view_content_rect(c, &view);
    set_clip_rect(&view);
    pen_normal();
    if (xor_mode) pen_mode(pen_mode_xor);
    draw(context, c);
    // Resets the pen so that xor mode does not carry over into later drawing in this window.
    pen_normal();
}

// Since it draws with xor, calling it twice with the same shape and view restores the pixels.
void draw_xor_in_view(void (*draw)(void* context, const canvas* c), void* context) {
    draw_in_canvas_view(current_canvas, true, draw, context);
}

namespace {

// Lines closer than this (squared window pixels) to the last point drawn to are left out, except the last.
constexpr int32_t kShortestOutlineStep = 24;

// Draws the path only when it is selected and not a group, but always goes on to the children, so
// selected members of an unselected group are still outlined. The offset is in 16.16 picture
// units.
void outline_polygon(const canvas* c, const frisket* path, Fixed dx, Fixed dy) {
    if (!path->group && (path->flags & frisket_selected) && path->points != nullptr && path->point_count > 0) {
        const auto* p = reinterpret_cast<const frisket_point*>(*path->points);
        Point last = map_picture_to_window(c, FixedPoint{p[0].x + dx, p[0].y + dy});
        move_to(last.h, last.v);
        // Runs up to index point_count, one past the counted points, if such an entry is stored.
        // With 4 points, 5 entries let it read p[4], while 4 entries stop it at p[3].
        const int32_t n = std::min<int32_t>(path->point_count, frisket_point_entries(path) - 1);
        for (int32_t i = 1; i <= n; ++i) {
            const Point w = map_picture_to_window(c, FixedPoint{p[i].x + dx, p[i].y + dy});
            const int32_t ddh = w.h - last.h, ddv = w.v - last.v;
            // Distance is measured from the last point drawn to, so short steps add up until they
            // are worth a line. A step of (4, 2) gives 20 and is left out; (5, 0) gives 25 and is
            // drawn.
            if (ddh * ddh + ddv * ddv > kShortestOutlineStep || i == n) {
                line_to(w.h, w.v);
                last = w;
            }
        }
    }
    for_each_frisket_child(path, [&](frisket* child) { outline_polygon(c, child, dx, dy); });
}

} // namespace

void draw_frisket_outline_offset(const frisket* path, Fixed dx, Fixed dy) {
    if (path == nullptr) return;
    draw_in_view([&](const canvas* c) { outline_polygon(c, path, dx, dy); });
}

void draw_frisket_list_outline_offset(const list_node* head, Fixed dx, Fixed dy) {
    for_each_frisket_in_list(head, [&](frisket* path) { draw_frisket_outline_offset(path, dx, dy); });
}

void draw_rect_outline_offset(const Rect* r, Fixed dx, Fixed dy) {
    if (r == nullptr) return;
    // Rounds to the nearest whole pixel with halves going up: 1.5 becomes 2 and -0.5 becomes 0.
    const int16_t h = int16_t((dx + 0x8000) >> 16), v = int16_t((dy + 0x8000) >> 16);
    draw_in_view([&](const canvas* c) {
        const Rect moved{int16_t(r->top + v), int16_t(r->left + h), int16_t(r->bottom + v), int16_t(r->right + h)};
        const Point corners[4] = {map_picture_to_window_short(c, Point{moved.top, moved.left}),
                                  map_picture_to_window_short(c, Point{moved.top, moved.right}),
                                  map_picture_to_window_short(c, Point{moved.bottom, moved.right}),
                                  map_picture_to_window_short(c, Point{moved.bottom, moved.left})};
        move_to(corners[0].h, corners[0].v);
        for (int i = 1; i <= 4; ++i)
            line_to(corners[i % 4].h, corners[i % 4].v);
    });
}

// Replaces no undo hooks: unlike track_oval_selection it neither opens nor commits a selection
// undo step. An empty or inverted rectangle is refused, as is a null canvas.
bool make_oval_selection(const Rect* rect) {
    canvas* c = current_canvas;
    if (c == nullptr || rect == nullptr || rect->top >= rect->bottom || rect->left >= rect->right) return false;
    frisket* path = new_oval_frisket(*rect);
    if (path == nullptr) return false;
    (void)set_marquee_visible(false);
    // The marquee is hidden while the selection changes and shown again afterwards, so that it is
    // not left drawn around the old shape.
    select_oval(path, 0);
    (void)set_marquee_visible(true);
    invalidate_document_window(c);
    return true;
}

int16_t zoom_in_factor(const canvas* c) {
    if (c == nullptr || c->zoom >= 0x10000 || c->zoom <= 0) return 1;
    // Rounds 1 / zoom to whole pixels: a zoom of 0x4000 (25%) gives 4. Full size, magnified and
    // non-positive zooms have already returned 1, which also keeps zero out of the division.
    return int16_t(std::max<long>(1, std::lround(65536.0 / c->zoom)));
}

void clamp_point_to_canvas(const canvas* c, Point* p, int16_t margin) {
    if (c == nullptr || p == nullptr) return;
    // When the canvas is smaller than the margin the upper bound becomes 0, so std::clamp never
    // gets a bound below its lower one.
    p->h = std::clamp<int16_t>(p->h, 0, int16_t(std::max(0, c->width - margin)));
    p->v = std::clamp<int16_t>(p->v, 0, int16_t(std::max(0, c->height - margin)));
}

void constrain_rect_to_ratio(Point anchor, const Point* pointer, Rect* out, const Rect* limits, int16_t margin,
                             double ratio) {
    if (pointer == nullptr || out == nullptr || limits == nullptr || ratio <= 0) return;
    const bool right = pointer->h >= anchor.h, down = pointer->v >= anchor.v;
    int32_t width = std::abs(pointer->h - anchor.h), height = std::abs(pointer->v - anchor.v);
    // Limits the width to the room on the side being dragged to. The margin is kept free on the
    // right and bottom only, since the caller extends just those edges.
    width = std::min<int32_t>(width, right ? limits->right - margin - anchor.h : anchor.h - limits->left);
    height = std::min<int32_t>(height, down ? limits->bottom - margin - anchor.v : anchor.v - limits->top);
    // The room is negative when the anchor itself lies beyond the limit; the side then becomes
    // zero instead of flipping over.
    width = std::max<int32_t>(width, 0);
    height = std::max<int32_t>(height, 0);
    // With both sides non-zero, the side too long for the ratio is cut. At ratio 1.0, a drag 40
    // wide and 20 high becomes 20 by 20.
    if (height == 0 || double(width) / height <= ratio)
        height = int32_t(width / ratio);
    else
        width = int32_t(height * ratio);
    // The anchor corner stays fixed, and the rectangle extends from it towards the pointer.
    out->left = right ? anchor.h : int16_t(anchor.h - width);
    out->right = right ? int16_t(anchor.h + width) : anchor.h;
    out->top = down ? anchor.v : int16_t(anchor.v - height);
    out->bottom = down ? int16_t(anchor.v + height) : anchor.v;
}

void draw_rect_feedback(const Rect* r, bool erase_only) {
    // Shares its band record with track_rectangle_selection, so either one erases what the other
    // left on the screen.
    update_band(g_rect_band, r, erase_only, frame_picture_rect);
}

void draw_oval_feedback(const Rect* r, bool erase_only) {
    update_band(g_oval_band, r, erase_only, frame_picture_oval);
}

bool press_in_selection(const event_record* event) {
    canvas* c = current_canvas;
    if (event == nullptr || !canvas_has_selection(c)) return false;
    const Point p = map_window_to_picture_short(c, event->where);
    if (p.h < 0 || p.v < 0 || p.h >= c->width || p.v >= c->height) return false;
    uint8_t rectangular = 0;
    (void)canvas_has_selection(c, &rectangular);
    if (rectangular) {
        // For a rectangular selection op_rect is the whole answer, with right and bottom
        // exclusive, so the mask need not be read.
        const Rect& r = c->op_rect;
        return p.v >= r.top && p.v < r.bottom && p.h >= r.left && p.h < r.right;
    }
    IPictureDatabase* db = slot_database(c->image_plane);
    if (db == nullptr) return false;
    // Starts as a value that means outside, so a read that stores nothing does not count as a hit.
    // A top byte below 0xff, even a partly selected pixel, counts as inside.
    uint32_t pixel = 0xff000000u;
    db->pb_get(p.v, p.h, 1, &pixel);
    return (pixel >> 24) != 0xff;
}

int16_t track_rectangle_selection(const event_record* event, int16_t style) {
    canvas* c = current_canvas;
    if (event == nullptr || document_window_of(c) == nullptr) return 0;
    const bool had = canvas_has_selection(c);
    const Rect before = c->op_rect;
    // Shift counts only when no other bit of 0x1B00 is down. With an existing selection it means
    // adding, and track_band then ignores it for squaring until it has been released once.
    const bool shift_only = (event->modifiers & 0x1B00) == kBandShiftKey;
    set_cursor_by_id(shift_only && had ? kAddCursor : style == 2 && had ? kSubtractCursor : kCrossCursor, false);
    const drag_result drag = track_band(event, shift_only && had, true, g_rect_band, frame_picture_rect);
    if (drag.large) {
        // The selection must be combined with the rectangle it had before the drag, not with the
        // one tracking left behind.
        c->op_rect = before;
        (void)make_rectangle_selection(&drag.rect, style, true);
    } else if (had) {
        c->op_rect = before;
        clear_selection_with_undo(c);
    }
    update_selection_fields(0);
    return 0;
}

int16_t track_oval_selection(const event_record* event, int16_t style) {
    canvas* c = current_canvas;
    if (event == nullptr || document_window_of(c) == nullptr) return 0;
    const bool had = canvas_has_selection(c);
    const Rect before = c->op_rect;
    set_cursor_by_id(style == 1 && had ? kAddCursor : style == 2 && had ? kSubtractCursor : kCrossCursor, false);
    const drag_result drag = track_band(event, style == 1 && had, true, g_oval_band, frame_picture_oval);
    // A click makes no path, and neither does a failed creation; both go to the second branch,
    // which clears an existing selection.
    frisket* path = drag.large ? new_oval_frisket(drag.rect) : nullptr;
    if (path != nullptr) {
        c->op_rect = before;
        // Comes before the marquee and the selection are touched, and is matched by the commit
        // after the redraw request, so the whole change is one step.
        if (selection_undo.selection != nullptr) selection_undo.selection(c, kOvalSelectionCommand);
        (void)set_marquee_visible(false);
        select_oval(path, style);
        set_selection_drawing_mode(2);
        record_frisket_draw_mode(2);
        (void)set_marquee_visible(true);
        invalidate_document_window(c);
        if (selection_undo.commit != nullptr) selection_undo.commit();
    } else if (had) {
        c->op_rect = before;
        clear_selection_with_undo(c);
    }
    update_selection_fields(0);
    update_last_effect_items();
    return 0;
}

void select_visible_area() {
    canvas* c = current_canvas;
    // A turned view is refused, because its window area does not correspond to an upright
    // rectangle in the picture.
    if (c == nullptr || document_window_of(c) == nullptr || c->view_angle != 0) return;
    Rect view{};
    get_view_content_rect(c, &view);
    Point top_left = map_window_to_picture_short(c, Point{view.top, view.left});
    Point bottom_right = map_window_to_picture_short(c, Point{view.bottom, view.right});
    // A view scrolled past the picture's top or left keeps its size.
    if (top_left.v < 0) bottom_right.v = int16_t(bottom_right.v - top_left.v);
    // A left edge of -20 and a right edge of 80 become -20 and 100; clipping then lifts the left
    // to 0, so the width stays 100 if the canvas is that wide.
    if (top_left.h < 0) bottom_right.h = int16_t(bottom_right.h - top_left.h);
    const Rect r = clipped_to_canvas(c, Rect{top_left.v, top_left.h, bottom_right.v, bottom_right.h});
    (void)make_rectangle_selection(&r, 0, true);
    // Done after the selection is made, so that the window rectangle follows op_rect as it stands
    // then.
    c->op_rect_window = picture_rect_to_window_rect(c, &c->op_rect);
    update_selection_fields(0);
}
