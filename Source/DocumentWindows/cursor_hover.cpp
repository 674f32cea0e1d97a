/*
 * Works out, each time the pointer is over a document window, which cursor, brush ghost, clone
 * markers, tooltip and position read-out to show. hover_over_document_window first deals with
 * other windows, the frame, the Space key and sessions without editing, each with an early return.
 * It then gathers the state into a hover_situation, from which hover_cursor_id picks an id or one
 * of two special values that the handler must resolve itself. The ghost is drawn before the cursor
 * is chosen, because the choice depends on whether drawing succeeded. hit_test_rect_handles also
 * serves the crop tool's press, which keeps cursor and press in agreement.
 */
#include "DocumentWindows/cursor_hover.h"

#include "DocumentWindows/clone_markers.h"

#include <cstdlib>

#include "Base/general_prefs.h"
#include "Controls/window_record.h"
#include "Base/current_document.h"
#include "Brushes/tool_variants.h"
#include "Brushes/brush_method_state.h"
#include "Brushes/brush_variant.h"
#include "Controls/cursor_manager.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "DocumentWindows/document_frame.h"
#include "DocumentWindows/document_view_space.h"
#include "DocumentWindows/document_window_handlers.h"
#include "DocumentWindows/selection_tools.h"
#include "DocumentWindows/selection_adjuster.h"
#include "DocumentWindows/document_window_open.h"
#include "DocumentWindows/view_transform.h"
#include "EditOps/crop_actions.h"
#include "Network/network_session.h"
#include "Palettes/position_readout.h"
#include "Palettes/tooltip_windows.h"
#include "Pictures/layer_tool_cursor.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Strokes/stroke_driver.h"

namespace {

constexpr uint16_t kCtrl = 0x100, kShift = 0x200, kAlt = 0x800;
constexpr uint8_t kSpaceKeyCode = 0x31;
constexpr int16_t kBarBand = 15;

uint16_t keys(const hover_situation& s) {
    // The mask also keeps bit 0x1000, which has no constant here. While it is set, exact tests
    // such as m == kAlt fail, but bit tests such as m & kAlt still hold.
    return s.modifiers & 0x1B00;
}

// Exact combinations: Control with both Shift and Alt does not count.
bool ctrl_combination(uint16_t m) {
    return m == kCtrl || m == (kCtrl | kAlt) || m == (kCtrl | kShift);
}

// Starts at a value no ordinary position has, so the first position is taken as new and gets
// shown.
FixedPoint g_last_position{INT32_MIN, INT32_MIN};
constexpr int16_t kTooltipList = 401;
constexpr uint32_t kTooltipDelay = 10; // ticks the pointer rests before a tooltip shows
Point g_last_pointer{INT16_MIN, INT16_MIN};
uint32_t g_last_move_ticks = 0;

// Right and bottom are exclusive, so rectangles that share an edge never both claim a point.
bool within(const Rect& r, Point p) {
    return p.v >= r.top && p.v < r.bottom && p.h >= r.left && p.h < r.right;
}

// Outside the content: a tooltip for the frame part under a resting pointer; a moving one hides it.
void frame_tooltips(canvas* c, layer_window* w, event_record* event, Point local, const Rect& port) {
    if (!tooltips_enabled()) return;
    const uint32_t now = get_ticks();
    // A movement only restarts the clock. A tooltip therefore needs a later call with the pointer
    // still in the same place.
    if (local.h != g_last_pointer.h || local.v != g_last_pointer.v) {
        hide_tooltip();
        g_last_pointer = local;
        g_last_move_ticks = now;
        return;
    }
    // A tooltip already up is left as it is. The comparison includes the delay itself, so the
    // pointer has to rest for 11 ticks or more.
    if (get_tooltip_window() || ticks_between(g_last_move_ticks, now) <= int32_t(kTooltipDelay)) return;
    const int16_t item = frame_tooltip_item(port, local, c->drawing_limited, c->drawing_outside_selection);
    if (item == 0) return;
    Str255 text{};
    get_indexed_pstring(text, kTooltipList, item);
    // The first byte of a Pascal string is its length; an empty text makes no window.
    if (text[0] == 0) return;
    event_record at = *event;
    at.where = local;
    if (WindowPtr tip = make_tooltip_window(text, &at, w)) set_tooltip_window(tip);
}

} // namespace

// In a port with bottom 300 and left 0, the point v 290, h 10 lies in the first button (rows 286
// to 299, columns 1 to 16). Columns 17 and 34 are gaps between the parts and give 0. The first
// match wins, and limited_outside counts only while drawing is limited.
int16_t frame_tooltip_item(const Rect& port, Point local, bool drawing_limited, bool limited_outside) {
    const int16_t t = port.top, l = port.left, b = port.bottom, r = port.right;
    if (within(Rect{int16_t(b - 14), int16_t(l + 1), b, int16_t(l + 17)}, local))
        return !drawing_limited ? 5 : limited_outside ? 7 : 6;
    if (within(Rect{int16_t(b - 14), int16_t(l + 18), b, int16_t(l + 34)}, local)) return 8;
    if (within(Rect{int16_t(b - 14), int16_t(l + 35), b, int16_t(l + 240)}, local)) return 9;
    if (within(Rect{t, int16_t(r - 14), int16_t(t + 14), r}, local)) return 1;
    if (within(Rect{int16_t(t + 15), int16_t(r - 14), int16_t(t + 29), r}, local)) return 4;
    return 0;
}

// A handle outranks the key combinations. Tools that borrow the adjuster by holding Control pass
// temporary, so that the same Control does not also turn the handle cursor into its kTurn form.
int16_t layer_adjuster_cursor(const hover_situation& s, bool temporary) {
    static constexpr int16_t kPlain[8] = {120, 118, 117, 119, 116, 118, 121, 119};
    static constexpr int16_t kTurn[8] = {217, 123, 217, 122, 217, 123, 217, 122};
    const uint16_t m = keys(s);
    if (s.transform_handle >= 0 && s.transform_handle < 8)
        return (!temporary && (m & kCtrl)) ? kTurn[s.transform_handle] : kPlain[s.transform_handle];
    if (temporary) return (s.scheme == 1 && m == (kCtrl | kAlt)) ? 402 : 224;
    if (m == (kShift | kAlt)) return 204;
    if (m == kAlt) return 402;
    return 224;
}

int16_t selection_adjuster_cursor(const hover_situation& s) {
    // The same ids as in layer_adjuster_cursor but in another order, because the handles are
    // numbered differently: handle 0 gives 117 here and 120 there. The two tables cannot be
    // exchanged.
    static constexpr int16_t kPlain[8] = {117, 118, 120, 119, 121, 118, 116, 119};
    static constexpr int16_t kTurn[8] = {217, 123, 217, 122, 217, 123, 217, 122};
    const uint16_t m = keys(s);
    if (s.frisket_handle >= 0 && s.frisket_handle < 8)
        return (m & kCtrl) ? kTurn[s.frisket_handle] : kPlain[s.frisket_handle];
    // Alt counts in any combination, Shift only by itself. Shift and Alt together therefore give
    // the Alt cursor.
    if (m & kAlt) return s.tool == tool_kind_lasso ? 221 : 405;
    if (m == kShift) return s.tool == tool_kind_lasso ? 220 : cursor_unchanged;
    return 216;
}

// Within a case the order of the tests is the precedence: exact key combinations come first, then
// single keys, then the tool's option, then what lies under the pointer. A scheme other than 0 or
// 1 gets only the tests that name no scheme.
int16_t hover_cursor_id(const hover_situation& s) {
    const uint16_t m = keys(s);
    const bool s1 = s.scheme == 1, s0 = s.scheme == 0;
    switch (s.tool) {
    case tool_kind_brush:
    case tool_kind_cloner:
    case tool_kind_rubber_stamp:
    case tool_kind_eraser: {
        // Gets the unmasked modifiers, as the handler's own call does, so the cursor and the ghost
        // follow the same mode.
        int16_t e = brush_press_mode(s.scheme, s.tool, s.modifiers, s.clone_sampling, s.brush_lab);
        if (s.tool == tool_kind_eraser) e = 0; // the eraser's modes only switch its variant
        switch (e) {
        case 1:
            return layer_adjuster_cursor(s, true);
        case 2:
            return s.multi_colour ? (s.ghost_drawn ? 155 : cursor_unchanged) : 204;
        case 3:
            return 2;
        case 4:
        case 5:
            // The arrow tells that a marker is within reach of the pointer.
            return s.marker_near ? cursor_arrow : 2;
        default:
            // A locked layer outranks the ghost. Without a ghost, cursor_brush leaves it to the
            // caller to set the preferred brush cursor.
            if (s.painting_blocked) return 160;
            return s.ghost_drawn ? 155 : cursor_brush;
        }
    }
    case tool_kind_layer_adjuster:
        return layer_adjuster_cursor(s, false);
    case tool_kind_rectangular_selection:
    case tool_kind_oval_selection: {
        if (s1 && m == (kShift | kAlt)) return 204;
        if (s1 && ctrl_combination(m)) return s.brush_lab ? cursor_unchanged : layer_adjuster_cursor(s, true);
        if (s0 && m == (kCtrl | kShift)) return selection_adjuster_cursor(s);
        // Option 2 gives 0 (neither add nor subtract), 1 gives 1 and 0 gives 2. Keys then override
        // it: with option 2 in scheme 1, Alt alone turns 0 into 2 and the result is 157. The Shift
        // test comes first, so the other key wins when both apply.
        int16_t op = int16_t(2 - s.selection_option);
        if (m & kShift) op = 1;
        if ((s1 && (m & kAlt)) || (s0 && (m & kCtrl))) op = 2;
        if (op == 1) return 156;
        if (op == 2) return 157;
        return s.inside_selection ? selection_adjuster_cursor(s) : 2;
    }
    case tool_kind_lasso:
        if (s1) {
            if (ctrl_combination(m)) return s.brush_lab ? cursor_unchanged : layer_adjuster_cursor(s, true);
            if (m == kAlt) return 221;
            if (m == kShift) return 220;
            if (m == (kShift | kAlt)) return 204;
        } else if (s0) {
            // Control is tested first, so it wins over Shift when both are held.
            if (m & kCtrl) return 221;
            if (m & kShift) return 220;
        }
        // The option counts only when no key above has decided.
        if (s.lasso_option == 2) return 221;
        if (s.lasso_option == 1) return 220;
        return s.inside_selection ? selection_adjuster_cursor(s)
                                  : layer_tool_cursor_id(tool_kind_lasso, false, 212);
    case tool_kind_crop: {
        if (s1 && ctrl_combination(m)) return layer_adjuster_cursor(s, true);
        if ((s1 && m == kAlt) || (s0 && m == kCtrl)) return 204;
        // Indexed by the code of hit_test_rect_handles. Opposite edges share an id (2 and 6 give
        // 119, 4 and 8 give 118), while each corner has its own.
        static constexpr int16_t kCrop[10] = {2, 117, 119, 116, 118, 121, 119, 120, 118, 145};
        if (s.crop_hit == 9) return s.crop_phase ? 146 : 145;
        return (s.crop_hit >= 0 && s.crop_hit < 9) ? kCrop[s.crop_hit] : 2;
    }
    case tool_kind_selection_adjuster:
        // Over a handle Control stays with the selection adjuster, where it selects the turning
        // cursor.
        if (s1 && ctrl_combination(m) && s.frisket_handle < 0) return layer_adjuster_cursor(s, true);
        return selection_adjuster_cursor(s);
    case tool_kind_text:
    case tool_kind_shape_selection:
    case tool_kind_shape_selection_ctrl:
        if (s1 && (m & kAlt)) return 204;
        return cursor_unchanged;
    case tool_kind_add_point:
        return cursor_add_point;
    case tool_kind_remove_point:
        return cursor_remove_point;
    case tool_kind_scissors:
        return cursor_scissors;
    case tool_kind_convert_point:
        return cursor_convert_point;
    case tool_kind_dropper:
        if (s1 && ctrl_combination(m)) return s.brush_lab ? 204 : layer_adjuster_cursor(s, true);
        return 204;
    case tool_kind_paint_bucket:
        if (s1 && m == kAlt) return 204;
        if (s1 && ctrl_combination(m)) return layer_adjuster_cursor(s, true);
        if (s0 && m == kCtrl) return 204;
        return s.painting_blocked ? 160 : 200;
    case tool_kind_magnifier:
        // Tested before Control, so Control with Alt gives 209 in both schemes and does not bring
        // in the layer adjuster.
        if (m & kAlt) return 209;
        if (s1 && (m & kCtrl) && !s.brush_lab) return layer_adjuster_cursor(s, true);
        return 208;
    case tool_kind_grabber:
        // With Control the grabber takes the magnifier's cursors, the same pair that Space with
        // these keys shows in the handler.
        if (s1 && m == kCtrl) return 208;
        if (s1 && m == (kCtrl | kAlt)) return 209;
        return 205;
    case tool_kind_rotate_page:
        return 140;
    default:
        return cursor_unchanged;
    }
}

int16_t hit_test_rect_handles(const canvas* c, Point window, const Rect& r, int16_t size) {
    // An empty rectangle has no handles, so a crop press with none set always starts a new one.
    if (r.bottom <= r.top || r.right <= r.left) return 0;
    // The tolerance becomes a 16.16 picture distance, so it looks the same at each zoom: 4 window
    // pixels at 200% are 2 picture pixels. 64 bits leave room for the edges plus or minus it.
    const int64_t t = int64_t{size} * get_inverse_zoom(c);
    const FixedPoint p = map_window_to_picture(c, window);
    const int64_t x = p.h, y = p.v;
    const int64_t left = int64_t{r.left} << 16, right = int64_t{r.right} << 16;
    const int64_t top = int64_t{r.top} << 16, bottom = int64_t{r.bottom} << 16;
    if (x < left - t || x > right + t || y < top - t || y > bottom + t) return 0;
    // Tested before the edges, so a point exactly at the tolerance is inside. For an edge at 0 and
    // a tolerance of 4, far from the other edges, x = 4 gives 9, x = 3 and x = -4 give 8, and x =
    // -5 gives 0. A rectangle narrower than twice the tolerance has no inside at all.
    if (x >= left + t && x <= right - t && y >= top + t && y <= bottom - t) return 9;
    auto near = [t](int64_t a, int64_t edge) { return std::llabs(a - edge) <= t; };
    // Left is tried before right and top before bottom, so in a very small rectangle, where both
    // are in reach, the left and top handles win.
    if (near(x, left)) return near(y, top) ? 1 : near(y, bottom) ? 7 : 8;
    if (near(x, right)) return near(y, top) ? 3 : near(y, bottom) ? 5 : 4;
    // Here x is clear of both sides and the point is not inside, so y must be near the top or the
    // bottom; not top means bottom.
    return near(y, top) ? 2 : 6;
}

void make_dab_outline(const uint32_t* dab, int16_t width, int16_t height, uint32_t* out) {
    // Bad input returns with out untouched, not filled with white.
    if (!dab || !out || width <= 0 || height <= 0) return;
    const int w = width, h = height;
    for (int i = 0; i < w * h; ++i)
        out[i] = 0x00ffffff;
    // Columns left of the dab count as outside.
    // The dab is drawn dark on white in the colour bytes; the low one decides.
    auto inside = [&](int x, int y) { return x >= 0 && (dab[y * w + x] & 0xFF) < 128; };
    // Writes only to pixels outside the dab, so the outline never covers it. Column -1 is skipped
    // because it has no pixel in out.
    auto darken = [&](int x, int y) {
        if (x >= 0 && !inside(x, y)) out[y * w + x] = 0;
    };
    // The first and last rows are compared along the row only, as nothing lies beyond them. Dark
    // pixels in columns 3 to 5 mark columns 2 and 6. With a height of 1 the same row is done
    // twice, with the same result.
    for (int y : {0, h - 1})
        for (int x = 0; x < w; ++x)
            if (inside(x - 1, y) != inside(x, y)) {
                darken(x - 1, y);
                darken(x, y);
            }
    for (int y = 0; y + 1 < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Each 2 x 2 block that is partly inside gets its outside pixels darkened. Diagonal
            // neighbours are included: a single dark pixel away from the border is ringed by all
            // eight pixels around it.
            const int n = inside(x - 1, y) + inside(x, y) + inside(x - 1, y + 1) + inside(x, y + 1);
            if (n == 0 || n == 4) continue;
            darken(x - 1, y);
            darken(x, y);
            darken(x - 1, y + 1);
            darken(x, y + 1);
        }
}

void hover_over_document_window(window_record* self, event_record* event) {
    if (!self || !event || !self->window) return;
    layer_window* w = self->window;
    canvas* c = document_of_window(w);
    saved_port keep;
    set_port(w);
    // The shell hands hover handlers the point in the window's own coordinates.
    const Point local = event->where;
    Rect port;
    get_window_port_rect(w, &port);
    const uint8_t scheme = general_prefs.u8(prefs_offset::modifier_tool_cursors);
    const uint16_t m = event->modifiers & 0x1B00;
    const int16_t tool = current_tool_kind;
    // The markers that stay drawn go as soon as their keys are let go.
    if (source_markers_shown && !(m == kAlt && is_brush_kind(tool))) {
        source_markers_shown = 0;
        invalidate_all_document_windows();
    }
    if (destination_markers_shown && !(m == (kShift | kAlt) && is_brush_kind(tool))) {
        destination_markers_shown = 0;
        invalidate_all_document_windows();
    }
    if (w != current_document_window || !c) {
        // Without the right to edit, the cursor over another window is left as it was.
        if (!can_edit_in_session()) return;
        const bool in_port = local.v >= port.top && local.v < port.bottom - kBarBand &&
                             local.h >= port.left && local.h < port.right - kBarBand;
        const bool samples = (tool == tool_kind_brush && m == kAlt) || tool == tool_kind_dropper ||
                             (tool == tool_kind_paint_bucket && m == kAlt) ||
                             ((tool == tool_kind_rectangular_selection || tool == tool_kind_oval_selection) &&
                              m == (kShift | kAlt) && scheme == 0);
        set_cursor_by_id(in_port && samples ? 204 : cursor_arrow, false);
        return;
    }
    const frame_insets& in = document_frame_insets[c->is_brush_lab ? 1 : 0];
    Rect content = port;
    content.right = int16_t(content.right - in.right - kBarBand);
    content.bottom = int16_t(content.bottom - in.bottom - kBarBand);
    Rect view;
    get_view_content_rect(c, &view);
    if (view.top != c->content_rect.top) {
        content.top = int16_t(content.top + 15);
        content.left = int16_t(content.left + 15);
    }
    if (local.v < content.top || local.v >= content.bottom || local.h < content.left ||
        local.h >= content.right) {
        set_cursor_by_id(cursor_arrow, false);
        // The code below that removes the ghost is not reached from here, so it has to go now.
        if (is_brush_ghost_shown()) erase_brush_ghost();
        frame_tooltips(c, w, event, local, port);
        return;
    }
    // Space moves the view with any tool, except where the text tool can be typing it. It is
    // tested before the editing right, so those who may not edit still get these cursors.
    if (is_key_code_down(kSpaceKeyCode) && !(tool == tool_kind_text && can_edit_in_session())) {
        // The ids are those of the magnifier (208, 209), the page rotation (140) and the grabber
        // (205) in hover_cursor_id.
        set_cursor_by_id((m & kCtrl) ? ((m & kAlt) ? 209 : 208) : (m & kAlt) ? 140 : 205, false);
        return;
    }
    if (!can_edit_in_session()) {
        set_cursor_by_id(154, false);
        return;
    }
    const FixedPoint p = map_window_to_picture(c, local);
    show_pointer_position(p);
    hover_situation s;
    s.tool = tool;
    s.modifiers = event->modifiers;
    s.scheme = scheme;
    s.brush_lab = c->is_brush_lab != 0;
    s.clone_sampling = current_variant.clone_sample != 0 || get_brush_method() == 5;
    s.painting_blocked =
        is_brush_kind(tool) || tool == tool_kind_paint_bucket ? current_layer_locked() : false;
    // The same tests as the press: what lies under the pointer is what a press there would take.
    event_record at = *event;
    at.where = local;
    s.inside_selection = press_in_selection(&at);
    s.frisket_handle = int16_t(tool == tool_kind_selection_adjuster ? frisket_handle_at(local) : -1);
    // The 4 has to equal kHandleTolerance of the crop tool, or the cursor would promise a handle
    // that the press does not take.
    if (tool == tool_kind_crop)
        if (const crop_record* crop = crop_record_of(c)) s.crop_hit = hit_test_rect_handles(c, local, crop->crop_rect, 4);
    s.ghost_drawn = false;
    if (is_brush_kind(tool)) {
        const int16_t e = brush_press_mode(scheme, tool, event->modifiers, s.clone_sampling, s.brush_lab);
        // The eraser's modifier switches it to its alternate variant while held.
        if (tool == tool_kind_eraser) set_eraser_alternate(e == 7 ? 1 : 0);
        // The ghost follows the pointer only while a press would paint (or load several colours).
        const bool paints = tool == tool_kind_eraser || e == 0;
        // Mode 2 asks for the ghost without regard to the layer lock or the ghost preference.
        const bool ghost_wanted =
            (paints && !s.painting_blocked && general_prefs.u8(prefs_offset::brush_ghost)) ||
            (e == 2 && tool != tool_kind_eraser && s.multi_colour);
        if (ghost_wanted)
            s.ghost_drawn = draw_brush_ghost(p.h, p.v, false);
        else if (is_brush_ghost_shown())
            erase_brush_ghost();
        if (tool != tool_kind_eraser && (e == 4 || e == 5)) {
            const bool source = e == 4;
            s.marker_near =
                (source ? find_clone_source_marker(c, local) : find_clone_destination_marker(c, local)) >= 0;
            // The reference lets one piece of code serve both flags. The windows are invalidated
            // only when a flag goes from off to on, not at each hover pass.
            int16_t& shown = source ? source_markers_shown : destination_markers_shown;
            if (!shown) {
                shown = 1;
                invalidate_all_document_windows();
            }
        }
    } else if (is_brush_ghost_shown()) {
        erase_brush_ghost();
    }
    // Has to follow the ghost drawing, since ghost_drawn decides between 155 and the brush cursor.
    const int16_t id = hover_cursor_id(s);
    // The text and shape tools choose their own cursor, and stand in for the layer adjuster with Control.
    if (id == cursor_unchanged && (tool == tool_kind_text || tool == tool_kind_shape_selection ||
                                   tool == tool_kind_shape_selection_ctrl)) {
        update_layer_tool_cursor(cursor_arrow, event);
        if (get_tooltip_window()) hide_tooltip();
        return;
    }
    // The two special values are not real cursor ids and must not reach set_cursor_by_id.
    if (id == cursor_brush)
        set_brush_cursor();
    else if (id != cursor_unchanged)
        set_cursor_by_id(id, false);
    if (get_tooltip_window()) hide_tooltip();
}

void show_pointer_position(FixedPoint p) {
    // The full 16.16 values are compared, so a move of less than a pixel still refreshes the
    // read-out.
    if (p.h == g_last_position.h && p.v == g_last_position.v) return;
    g_last_position = p;
    // The current port is put back after the redraw, so the caller's port holds whatever the
    // redraw selects.
    const GrafPtr port = get_port();
    // Rounds to the nearest pixel, with halves going up: 10.5 shows as 11.
    set_position_readout(Point{int16_t((int64_t{p.v} + 0x8000) >> 16), int16_t((int64_t{p.h} + 0x8000) >> 16)});
    redraw_element(kElementInfoXY, false);
    set_port(port);
}
