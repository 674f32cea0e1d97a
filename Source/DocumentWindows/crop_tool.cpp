/*
 * Drags, reshapes and applies the crop rectangle of the current canvas, and animates its outline
 * between drags. crop_tool_press snaps the press, gets a hit code from hit_test_rect_handles, then
 * either crops at once or fixes an anchor from which dragged_rect builds the rectangle anew at
 * each movement. Both outlines, the inverting one of a drag and the animated one, read the
 * rectangle from the canvas's crop record. The animated one has to be erased before that rectangle
 * changes, because its place on the screen is worked out from it.
 */
#include "DocumentWindows/crop_tool.h"

#include <algorithm>
#include <utility>

#include "Base/current_document.h"
#include "Base/user_abort.h"
#include "Controls/alerts.h"
#include "Controls/cursor_manager.h"
#include "Controls/element_ids.h"
#include "Controls/tool_info_fields.h"
#include "Controls/ui_elements.h"
#include "DocumentWindows/cursor_hover.h"
#include "DocumentWindows/grid_overlay.h"
#include "DocumentWindows/rulers_view.h"
#include "DocumentWindows/selection_tools.h"
#include "DocumentWindows/view_transform.h"
#include "EditOps/crop_actions.h"
#include "EditOps/fill_tool_settings.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Selections/channel_list.h"
#include "Selections/selection_command_services.h"
#include "Selections/selection_marquee.h"
#include "Selections/selection_state.h"

namespace {

constexpr int16_t kFrameStackRefused = 586;
constexpr int16_t kHandleTolerance = 4; // window pixels around the rectangle's edges
constexpr int16_t kCropCursor = 2;
constexpr uint16_t kShiftKey = 0x0200;
constexpr uint32_t kAnimationTicks = 4;

bool g_animated = false;       // a step of the animation has run
uint32_t g_last_animation = 0; // its tick

// A null canvas gives a null window, so callers can cover both cases with one test.
layer_window* window_of(const canvas* c) {
    return c ? static_cast<layer_window*>(c->window) : nullptr;
}

// The window point snapped to the grid (when it is shown and snaps) or else to a guide, and its picture
// pixel.
Point snapped_pixel(const canvas* c, Point* window) {
    // The grid outranks the guides. The window point is moved as well as the pixel, so later
    // comparisons with it work on snapped positions.
    if (grid_shown && snap_to_grid_on) {
        FixedPoint p = map_window_to_picture(c, *window);
        snap_point_to_grid(&p);
        // Adding half a pixel before the shift rounds 16.16 to the nearest pixel: 2.5 is 0x28000,
        // becomes 0x30000 and gives 3. The 64-bit sum cannot overflow near the ends of the range.
        const Point pixel{int16_t((int64_t{p.v} + 0x8000) >> 16), int16_t((int64_t{p.h} + 0x8000) >> 16)};
        *window = map_picture_to_window_short(c, pixel);
        return pixel;
    }
    if (guides_snap(c)) snap_to_guides(window);
    return map_window_to_picture_short(c, *window);
}

// Only four zeros count as no rectangle; a rectangle without width somewhere else on the canvas is
// not empty here.
bool crop_is_empty(const Rect& r) {
    return r.top == 0 && r.left == 0 && r.bottom == 0 && r.right == 0;
}

void show_rect_fields(const Rect& r) {
    set_element_short_value(kElementCropRectWidth, int16_t(r.right - r.left), true);
    set_element_short_value(kElementCropRectHeight, int16_t(r.bottom - r.top), true);
    set_element_short_value(kElementCropRectLeft, r.left, true);
    set_element_short_value(kElementCropRectTop, r.top, true);
    set_element_short_value(kElementCropRectRight, r.right, true);
    set_element_short_value(kElementCropRectBottom, r.bottom, true);
    update_info_for_selection_tools(info_point_word(Point{r.top, r.left}), info_point_word(Point{r.bottom, r.right}),
                                    true);
}

// Where the press holds the rectangle: the fixed corner and, for an edge, the side that keeps its length.
struct crop_anchor {
    // A pixel of the rectangle, not a boundary, so it lies one less than the exclusive bottom and
    // right.
    Point corner{};
    // Zero leaves that side free to follow the pointer.
    int32_t fixed_width = 0, fixed_height = 0;
};

// The anchor is the corner opposite the handle. With top 10, left 20, bottom 50, right 80, code 1
// (top left) holds pixel v 49, h 79; code 2 (top edge) holds v 49, h 20 and keeps the width of 60.
// Code 0 starts a new rectangle at the press, and code 9 never gets here.
crop_anchor anchor_for(int16_t code, const Rect& r, Point press) {
    const auto t = r.top, l = r.left, b = int16_t(r.bottom - 1), rr = int16_t(r.right - 1);
    switch (code) {
    case 1: return {Point{b, rr}};
    case 2: return {Point{b, l}, r.right - r.left, 0};
    case 3: return {Point{b, l}};
    case 4: return {Point{t, l}, 0, r.bottom - r.top};
    case 5: return {Point{t, l}};
    case 6: return {Point{t, l}, r.right - r.left, 0};
    case 7: return {Point{t, rr}};
    case 8: return {Point{t, rr}, 0, r.bottom - r.top};
    default: return {press};
    }
}

// The rectangle from the anchor to the pointer's pixel, n picture pixels per window pixel.
Rect dragged_rect(const canvas* c, const crop_anchor& a, Point now, int16_t n, bool square) {
    const Rect whole{0, 0, c->height, c->width};
    Rect r{};
    // Shift's square wins over the locked ratio. In both cases the fixed width and height are left
    // out of account.
    if (square || g_crop_tool.aspect_lock) {
        constrain_rect_to_ratio(a.corner, &now, &r, &whole, n, square ? 1.0 : g_crop_tool.ratio);
    } else {
        // The far pixel is one less than the length away: corner 20 and width 60 give 79, and
        // adding n = 1 below brings the exclusive right back to 80.
        if (a.fixed_width != 0) now.h = int16_t(a.corner.h + a.fixed_width - 1);
        if (a.fixed_height != 0) now.v = int16_t(a.corner.v + a.fixed_height - 1);
        r = Rect{std::min(a.corner.v, now.v), std::min(a.corner.h, now.h), std::max(a.corner.v, now.v),
                 std::max(a.corner.h, now.h)};
    }
    // The pixel under the pointer belongs to the rectangle.
    r.bottom = int16_t(r.bottom + n);
    r.right = int16_t(r.right + n);
    // Trimming comes after n is added, since that step can pass the canvas edge: a right of 100 on
    // a canvas 98 wide becomes 98.
    r.top = std::max<int16_t>(r.top, 0);
    r.left = std::max<int16_t>(r.left, 0);
    r.bottom = std::min(r.bottom, c->height);
    r.right = std::min(r.right, c->width);
    return r;
}

} // namespace

void draw_crop_drag_outline(uint8_t erase_only) {
    const crop_record* record = crop_record_of(current_canvas);
    if (record == nullptr) return;
    draw_rect_feedback(&record->crop_rect, erase_only != 0);
}

void crop_tool_press(const event_record* event) {
    canvas* c = current_canvas;
    layer_window* w = window_of(c);
    if (event == nullptr || w == nullptr) return;
    // Refused before the selection and the layers are touched, so a refused press changes nothing.
    if (c->frame_stack != nullptr) {
        report_error(kFrameStackRefused);
        return;
    }
    // The canvas itself is what a crop cuts.
    clear_selection(c);
    deselect_layers(c, 0);
    crop_record* record = crop_record_of(c);
    if (record == nullptr) return;
    set_cursor_by_id(kCropCursor, false);
    Point press = event->where;
    const Point press_pixel = snapped_pixel(c, &press);
    record->window_rect = map_picture_rect_to_window(c, record->crop_rect);
    const int16_t code = hit_test_rect_handles(c, press, record->crop_rect, kHandleTolerance);
    // Has to come before crop_rect is changed or cleared, as the area to redraw is computed from
    // the old rectangle.
    erase_crop_outline();
    if (code == 9) {
        (void)crop_canvas_to(c, record->crop_rect);
        clear_crop_rect();
        invalidate_document_window(c);
        return;
    }
    crop_anchor anchor = anchor_for(code, record->crop_rect, press_pixel);
    if (code == 0) {
        // Asked before the clearing, while the old rectangle can still tell whether there is
        // something to redraw.
        if (!crop_is_empty(record->crop_rect)) invalidate_document_window(c);
        clear_crop_rect();
        record->window_rect = map_picture_rect_to_window(c, record->crop_rect);
    }
    // Read once from the press; pressing or releasing Shift during the drag has no effect.
    const bool square = (event->modifiers & kShiftKey) != 0;
    // The previous point starts away from the press, so that the first movement always counts.
    Point previous{press.v, int16_t(press.h + 100)};
    for (;;) {
        Point now = previous;
        int16_t result = 0;
        wait_mouse_change(w, &now, &result);
        // A release that comes with the last movement still takes the rectangle to it; one where the press
        // was leaves no rectangle.
        const bool released = result != 5;
        if (released && (result != 2 || (now.h == press.h && now.v == press.v))) break;
        // This also moves now to its snapped place, so previous holds snapped points and needs
        // only plain mapping on the next line.
        Point pixel = snapped_pixel(c, &now);
        Point before = map_window_to_picture_short(c, previous);
        const int16_t n = zoom_in_factor(c);
        clamp_point_to_canvas(c, &pixel, n);
        clamp_point_to_canvas(c, &before, n);
        // Compared after clamping, so moves within one picture pixel or beyond the canvas edge
        // leave the rectangle alone. previous stays at the last accepted point, so small moves add
        // up until they reach another pixel.
        if (pixel.h == before.h && pixel.v == before.v) {
            if (released) break;
            draw_crop_drag_outline(0);
            continue;
        }
        // A new rectangle may be started beside the picture, so its corner is brought onto the
        // canvas first.
        clamp_point_to_canvas(c, &anchor.corner, n);
        record->crop_rect = dragged_rect(c, anchor, pixel, n, square);
        record->window_rect = picture_rect_to_window_rect(c, &record->crop_rect);
        draw_crop_drag_outline(0);
        previous = now;
        show_rect_fields(record->crop_rect);
        if (released) break;
    }
    // Each way out of the loop ends here, so no inverting outline is left behind for the animated
    // one to draw over.
    draw_crop_drag_outline(1);
}

bool animate_crop_outline() {
    canvas* c = current_canvas;
    crop_record* record = crop_record_of(c);
    if (record == nullptr || window_of(c) == nullptr) return false;
    const uint32_t now = get_ticks();
    // Calls that come too early report the present state without drawing. g_animated lets the very
    // first step run at once, as there is no earlier tick to measure from.
    if (g_animated && ticks_between(g_last_animation, now) < int32_t(kAnimationTicks)) return record->outline_drawn;
    if (crop_is_empty(record->crop_rect)) return false;
    g_animated = true;
    g_last_animation = now;
    // The phase runs from 0 to 7 and wraps. As 8 is even, the step from 7 to 0 still changes
    // between odd and even, on which the colour swap depends.
    marquee_phase = uint16_t((marquee_phase + 1) & 7);
    const bool even = (marquee_phase & 1) == 0;
    const Rect r = record->crop_rect;
    const uint32_t back = get_back_color24();
    // The callback captures nothing, so the rectangle and the parity travel through its context
    // pointer.
    std::pair<Rect, bool> args{r, even};
    draw_in_canvas_view(c, false,
                        [](void* context, const canvas* on) {
                            const auto* args = static_cast<const std::pair<Rect, bool>*>(context);
                            set_fore_color24(args->second ? 0xFFFFFF : 0x000000);
                            set_back_color24(args->second ? 0x000000 : 0xFFFFFF);
                            pen_pattern_grey(true);
                            frame_picture_rect(on, args->first);
                        },
                        &args);
    // The foreground is set to black, while the background returns to the colour saved above.
    set_fore_color24(0x000000);
    set_back_color24(back);
    record->outline_drawn = 1;
    return true;
}

void erase_crop_outline() {
    canvas* c = current_canvas;
    // The canvas's own pointer is tested first, so crop_record_of is asked only when a crop record
    // already exists.
    crop_record* record = c != nullptr && c->crop_rect != nullptr ? crop_record_of(c) : nullptr;
    if (record == nullptr || !record->outline_drawn || crop_is_empty(record->crop_rect)) return;
    record->outline_drawn = 0;
    layer_window* w = window_of(c);
    if (w == nullptr) return;
    Rect r = map_picture_rect_to_window(c, record->crop_rect);
    // Negative insets enlarge: a span of 10 to 50 becomes 8 to 52, which takes in the outline's
    // own pixels at the edges.
    inset_rect(&r, -2, -2);
    invalidate_window_rect(w, &r);
}
