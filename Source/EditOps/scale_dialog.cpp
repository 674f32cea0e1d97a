/*
 * Runs the Scale dialog with a live preview box over the document window, then scales the selected
 * layers by the accepted percentages. Typed numbers and dragged handles both change one box, held
 * in picture coordinates, together with the running percentages x and y, and these must always
 * describe the same size. The box is drawn by inverting, so every change goes erase, alter, draw,
 * and it has to be gone before the picture itself is scaled. g_scale carries the percentages to
 * scale_current_selection() and to the recorded step. The menu command wraps the dialog: with no
 * current layer it floats the selected area first, and undoes that when the dialog is cancelled.
 */
#include "EditOps/scale_dialog.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Base/user_abort.h"
#include "Controls/alerts.h"
#include "Controls/cursor_manager.h"
#include "Controls/dialog_items.h"
#include "Controls/dialog_numbers.h"
#include "Controls/dialog_step.h"
#include "Controls/dialog_utilities.h"
#include "Controls/dialog_values.h"
#include "EditOps/picture_flips.h"
#include "EditOps/scale_selection.h"
#include "EditOps/shape_group_query.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_controls.h"
#include "Pictures/layer_list_walk.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Scripts/script_text_args.h"
#include "Scripts/undo_apply.h"
#include "Selections/canvas_selection.h"
#include "Selections/selection_command_services.h"
#include "WetMedia/wet_layer_creation.h"

namespace {

constexpr int16_t kScaleDialog = 96;
constexpr int16_t kScaleOkItem = 1, kScaleCancelItem = 2, kScaleHorizontalItem = 3, kScaleVerticalItem = 4, kScaleConstrainItem = 5,
                  kScaleFromCentreItem = 6;
// The limits for typed numbers, for OK and for side drags, in percent.
constexpr double kScaleLeastPercent = 0.1, kScaleMostPercent = 1000.0;
// A side drag past the range gives these.
constexpr double kSideDragFloor = 5.0;

box_to_window_mapping g_to_window = nullptr;
box_to_picture_mapping g_to_picture = nullptr;

// Calls the mapping without a test, so callers check g_to_window first.
Point window_of(const canvas* c, const box_point& p) {
    return g_to_window(c, FixedPoint{real_to_fixed(p.h), real_to_fixed(p.v)});
}

box_point mid(const box_point& a, const box_point& b) {
    return box_point{(a.h + b.h) / 2, (a.v + b.v) / 2};
}

// The pairs of corners: the one on the same vertical side and the one on the same horizontal side.
constexpr int kSameVerticalSide[4] = {3, 2, 1, 0};
// Corners run clockwise from the top left, 0 to 3: corner 0 shares the left side with 3 and the
// top side with 1.
constexpr int kSameHorizontalSide[4] = {1, 0, 3, 2};

// Keeps the box an upright rectangle: the neighbour on the vertical side follows sideways, the one
// on the horizontal side follows up or down, and the opposite corner stays. The midpoints go stale
// until box_midpoints() runs.
void move_corner(preview_box* b, int i, double dh, double dv) {
    b->c[i].h += dh;
    b->c[i].v += dv;
    b->c[kSameVerticalSide[i]].h += dh;
    b->c[kSameHorizontalSide[i]].v += dv;
}

void set_percent_text(WindowPtr dialog, int16_t item, double value) {
    char text[32];
    // Pads to seven characters, so 100 is written with two leading blanks; strtod in
    // field_percent() skips them.
    std::snprintf(text, sizeof text, "%7.1f", value);
    set_dialog_item_string(dialog, item, text);
}

// The field's number when it reads one in range.
bool field_percent(WindowPtr dialog, int16_t item, double* out) {
    const std::string text = dialog_item_string(dialog, item);
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // An empty field, or one that does not start with a number, ends here and leaves *out as it
    // was.
    if (end == text.c_str()) return false;
    while (*end == ' ') ++end;
    // Written as a negated range test so that a NaN, which strtod can read, is refused as well.
    if (*end != '\0' || !(v >= kScaleLeastPercent && v <= kScaleMostPercent)) return false;
    *out = v;
    return true;
}

// False also for an empty rectangle; the dialog then takes the whole canvas as its box.
bool selected_bounds(Rect* r) {
    int16_t count = 0;
    picture* first = nullptr;
    return get_selected_layers_bounds(r, &count, &first) && count > 0 && r->bottom > r->top && r->right > r->left;
}

// Measured from first to last pixel, so a rectangle 10 pixels wide gives 9 and one of a single
// pixel gives 0. Negative once a corner has been dragged past the opposite side.
double box_width(const preview_box& b) {
    return b.c[1].h - b.c[0].h;
}
double box_height(const preview_box& b) {
    return b.c[3].v - b.c[0].v;
}

} // namespace

// Has to run after any change to the corners, since the side handles are drawn and hit at these
// stored points.
void box_midpoints(preview_box* b) {
    b->m01 = mid(b->c[0], b->c[1]);
    b->m12 = mid(b->c[1], b->c[2]);
    b->m23 = mid(b->c[2], b->c[3]);
    b->m30 = mid(b->c[3], b->c[0]);
}

void box_from_rect(const Rect& r, preview_box* b) {
    b->c[0] = box_point{double(r.left), double(r.top)};
    b->c[1] = box_point{double(r.right - 1), double(r.top)};
    b->c[2] = box_point{double(r.right - 1), double(r.bottom - 1)};
    b->c[3] = box_point{double(r.left), double(r.bottom - 1)};
    box_midpoints(b);
}

void scale_box_about_centre(preview_box* b, double sx, double sy) {
    double ch = 0, cv = 0;
    for (const box_point& p : b->c) {
        ch += p.h / 4;
        cv += p.v / 4;
    }
    for (box_point& p : b->c) {
        p.h = ch + (p.h - ch) * sx;
        p.v = cv + (p.v - cv) * sy;
    }
    box_midpoints(b);
}

void set_preview_box_mappings(box_to_window_mapping to_window, box_to_picture_mapping to_picture) {
    g_to_window = to_window;
    g_to_picture = to_picture;
}

// Drawing the same box twice restores the window, so a caller must pass the box exactly as it was
// last drawn to erase it.
void draw_preview_box(canvas* c, const preview_box& b) {
    if (c == nullptr || c->window == nullptr || g_to_window == nullptr) return;
    saved_port keep;
    set_port(static_cast<layer_window*>(c->window));
    const box_point* points[8] = {&b.c[0], &b.c[1], &b.c[2], &b.c[3], &b.m01, &b.m12, &b.m23, &b.m30};
    for (const box_point* p : points) {
        const Point w = window_of(c, *p);
        // Rect lists top, left, bottom, right, hence v before h. hit_preview_point() tests the
        // same 5 by 5 square.
        const Rect square{int16_t(w.v - 2), int16_t(w.h - 2), int16_t(w.v + 3), int16_t(w.h + 3)};
        invert_rect(&square);
    }
    Point corners[4];
    for (int i = 0; i < 4; ++i)
        corners[i] = window_of(c, b.c[i]);
    pen_normal();
    pen_mode(pen_mode_xor);
    move_to(corners[0].h, corners[0].v);
    for (int i = 1; i <= 4; ++i)
        line_to(corners[i % 4].h, corners[i % 4].v);
    pen_normal();
}

bool hit_preview_point(canvas* c, const box_point& p, Point window) {
    if (c == nullptr || g_to_window == nullptr) return false;
    const Point w = window_of(c, p);
    const Rect r{int16_t(w.v - 2), int16_t(w.h - 2), int16_t(w.v + 3), int16_t(w.h + 3)};
    return rect_contains(r, window);
}

box_handle preview_handle_at(canvas* c, const preview_box& b, Point window) {
    // The position in this list becomes the box_handle value, so the order must follow that
    // enumeration; it differs from the drawing order in the last four. Corners come first and win
    // where the squares of a small box overlap.
    const box_point* order[8] = {&b.c[0], &b.c[1], &b.c[2], &b.c[3], &b.m01, &b.m23, &b.m12, &b.m30};
    for (int i = 0; i < 8; ++i)
        if (hit_preview_point(c, *order[i], window)) return box_handle(i);
    return box_handle::none;
}

// Works from the box at the press and the whole distance moved since, not from step to step, so
// rounding does not build up and returning the mouse to the start restores the box. An aspect of 0
// switches the constraint off.
preview_box dragged_box(const preview_box& at_press, box_handle handle, double dh, double dv, bool constrain,
                        bool from_centre, double aspect) {
    preview_box b = at_press;
    const int handle_index = int(handle);
    if (handle_index < 4) {
        const int i = handle_index;
        if (constrain && aspect > 0) {
            // The corner stays on the diagonal through the opposite one.
            const double sign = (i == 0 || i == 2) ? 1.0 : -1.0;
            // The shorter dimension follows the longer one. In a 200 by 100 box (aspect 2),
            // dragging corner 2 by dh 20 sets dv to 10, giving 220 by 110; for corner 1 the sign
            // makes dv -10, which is upward and also grows the box.
            if (box_width(at_press) <= box_height(at_press))
                dh = dv * aspect * sign;
            else
                dv = dh / aspect * sign;
        }
        move_corner(&b, i, dh, dv);
        // The opposite corner moves the other way by the same amount, so the centre holds and the
        // box grows twice as much: 240 by 120 in that example.
        if (from_centre) move_corner(&b, (i + 2) % 4, -dh, -dv);
    } else if (handle != box_handle::none) {
        const bool vertical = handle == box_handle::top || handle == box_handle::bottom;
        const double d = vertical ? dv : dh;
        // The dragged side's corners, the opposite side's, and how the drag grows the box.
        int side[2] = {0, 1}, other[2] = {3, 2};
        // The top handle is the default case. Moving it up gives a negative d, so the sign is
        // turned to make growth positive; the left handle works likewise.
        double grows = -1;
        if (handle == box_handle::bottom) side[0] = 3, side[1] = 2, other[0] = 0, other[1] = 1, grows = 1;
        if (handle == box_handle::left) side[0] = 0, side[1] = 3, other[0] = 1, other[1] = 2, grows = -1;
        if (handle == box_handle::right) side[0] = 1, side[1] = 2, other[0] = 0, other[1] = 3, grows = 1;
        for (int k : side)
            (vertical ? b.c[k].v : b.c[k].h) += d;
        if (from_centre)
            for (int k : other)
                (vertical ? b.c[k].v : b.c[k].h) -= d;
        if (constrain && aspect > 0) {
            // With aspect 2, pulling the right side out by 20 gives growth 20 and change 10, so
            // the top rises 5 and the bottom drops 5. From the centre both sides move, so growth
            // is 40 and change 20.
            const double growth = grows * d * (from_centre ? 2 : 1);
            const double change = vertical ? growth * aspect : growth / aspect;
            // Split between the two other sides, which move apart as the box grows.
            for (int k = 0; k < 4; ++k) {
                if (vertical)
                    b.c[k].h += (k == 0 || k == 3) ? -change / 2 : change / 2;
                else
                    b.c[k].v += (k == 0 || k == 1) ? -change / 2 : change / 2;
            }
        }
    }
    box_midpoints(&b);
    return b;
}

// Returns 1 once OK has been accepted and 0 when the dialog did not open or was cancelled.
// scale_menu_command() relies on the 0 to take back a floated selection.
int16_t scale_dialog() {
    canvas* c = current_canvas;
    if (c == nullptr) return 0;
    WindowPtr dialog = open_centered_dialog(kScaleDialog, nullptr, reinterpret_cast<WindowPtr>(-1));
    if (dialog == nullptr) return 0;
    EditControlHelper numbers(dialog);
    for (int16_t item : {kScaleHorizontalItem, kScaleVerticalItem}) {
        try {
            numbers.AddRealItem(item, kScaleLeastPercent, kScaleMostPercent, 0.1, nullptr, nullptr);
        } catch (const std::exception&) {
            // Without stepping by the arrow keys the fields still take typed numbers.
        }
    }
    g_scale.x_percent = 100.0f;
    g_scale.y_percent = 100.0f;
    set_percent_text(dialog, kScaleHorizontalItem, 100.0);
    set_percent_text(dialog, kScaleVerticalItem, 100.0);
    set_dialog_item_checked(dialog, kScaleConstrainItem, true);
    set_dialog_item_checked(dialog, kScaleFromCentreItem, true);
    select_item_text(dialog, kScaleHorizontalItem, 0, 32000);
    set_cursor_by_id(-1, false);
    show_modal_dialog(dialog);

    Rect layers{};
    // layers keeps the unscaled rectangle for the whole dialog, so the box can be rebuilt from it
    // when a percentage is replaced.
    if (!selected_bounds(&layers)) layers = Rect{0, 0, c->height, c->width};
    preview_box box{};
    box_from_rect(layers, &box);
    draw_preview_box(c, box);
    // Taken once from the starting box, so constrained drags keep following the original
    // proportions even after the two percentages have been made to differ.
    const double aspect = box_height(box) > 0 ? box_width(box) / box_height(box) : 0.0;
    set_modal_menu_state(true);
    int16_t keyboard = 0;
    reset_keyboard_mode(&keyboard);

    double x = 100.0, y = 100.0;
    // Set while an update event for the document window passes through; the loop below draws the
    // box again after that step.
    bool box_redrawn = false;
    auto* doc_window = static_cast<layer_window*>(c->window);
    // The document window stays live: its handles are dragged, and its redraws take the box away.
    const dialog_event_look look = [&](event_record* event, int16_t* item) {
        if (event->kind == update_event && doc_window != nullptr && event_window(*event) == doc_window) {
            box_redrawn = true;
            return false;
        }
        Point local{};
        // Returning false leaves the event to the normal dialog handling; true with item 0 marks
        // it as used up, and the loop then skips it.
        if (event->kind != mouse_down_event || !event_in_window_content(*event, doc_window, &local)) return false;
        *item = 0;
        saved_port keep;
        set_port(doc_window);
        const box_handle handle = preview_handle_at(c, box, local);
        // A box without width or height has no ratio to follow.
        if (handle == box_handle::none || g_to_picture == nullptr || box_width(box) <= 0 || box_height(box) <= 0)
            return true;
        // The reference for the whole drag: offsets, the new box and the percentages are all
        // worked out against this copy.
        const preview_box at_press = box;
        const FixedPoint press = g_to_picture(c, local);
        const bool constrain = dialog_item_checked(dialog, kScaleConstrainItem);
        const bool from_centre = dialog_item_checked(dialog, kScaleFromCentreItem);
        for (Point mouse = local;;) {
            int16_t result = 0;
            wait_mouse_change(doc_window, &mouse, &result);
            const FixedPoint now = g_to_picture(c, mouse);
            // Erase with the old box before it is replaced, then draw the new one; in any other
            // order traces stay on the window.
            draw_preview_box(c, box);
            box = dragged_box(at_press, handle, (now.h - press.h) / 65536.0, (now.v - press.v) / 65536.0, constrain,
                              from_centre, aspect);
            draw_preview_box(c, box);
            // Tested after the move has been applied, so the last mouse position still counts.
            if (result != 5) break;
        }
        // The box at the press already stood at x percent, so the ratios multiply: at 50 percent,
        // a drag from 100 to 150 wide gives 75. The test before the drag keeps these divisors
        // above zero.
        x *= box_width(box) / box_width(at_press);
        y *= box_height(box) / box_height(at_press);
        if (int(handle) >= 4) {
            bool replaced = false;
            for (double* p : {&x, &y}) {
                // Above the range gives 1000, below it 5: a side pulled across the opposite one,
                // say to -20 percent, ends at 5. Both values are checked because a constrained
                // side drag changes the two together.
                if (*p > kScaleMostPercent) *p = kScaleMostPercent, replaced = true;
                else if (!(*p >= kScaleLeastPercent)) *p = kSideDragFloor, replaced = true;
            }
            if (replaced) {
                // The dragged box no longer matches a replaced percentage, so it is rebuilt from
                // the original rectangle about that rectangle's centre.
                draw_preview_box(c, box);
                box_from_rect(layers, &box);
                scale_box_about_centre(&box, x / 100.0, y / 100.0);
                draw_preview_box(c, box);
            }
        }
        g_scale.x_percent = float(x);
        g_scale.y_percent = float(y);
        set_percent_text(dialog, kScaleHorizontalItem, x);
        set_percent_text(dialog, kScaleVerticalItem, y);
        select_item_text(dialog, kScaleHorizontalItem, 0, 32000);
        return true;
    };

    int16_t applied = 0;
    for (bool done = false; !done;) {
        int16_t item = 0;
        const dialog_step step = next_dialog_step(dialog, &item, nullptr, look);
        // Comes before any item is handled, because those branches begin by inverting the box away
        // and need it on the window.
        if (box_redrawn) {
            box_redrawn = false;
            draw_preview_box(c, box);
        }
        if (step == dialog_step::end) break;
        if (step == dialog_step::other || item == 0) continue;
        if (item == kScaleOkItem) {
            // The fields are read afresh, so what counts is their text with its one decimal and
            // not the finer x and y of a drag. A number out of range keeps the dialog open.
            double h = 0, v = 0;
            if (!get_item_real_in_range(dialog_item_handle(dialog, kScaleHorizontalItem), &h, kScaleLeastPercent, kScaleMostPercent,
                                        true) ||
                !get_item_real_in_range(dialog_item_handle(dialog, kScaleVerticalItem), &v, kScaleLeastPercent, kScaleMostPercent,
                                        true))
                continue;
            g_scale.x_percent = float(h);
            g_scale.y_percent = float(v);
            restore_keyboard_mode(keyboard);
            close_dialog(dialog);
            set_modal_menu_state(false);
            // The box must go while the pixels under it are still the ones it was drawn on;
            // scaling first would make this second inversion leave marks.
            draw_preview_box(c, box);
            // A scaling that reports failure is not recorded, though the answer is still 1 because
            // OK was accepted.
            if (scale_current_selection()) {
                update_layer_controls(true);
                record_scale_selection(g_scale.x_percent, g_scale.y_percent);
            }
            return 1;
        }
        if (item == kScaleCancelItem) break;
        if (item == kScaleHorizontalItem || item == kScaleVerticalItem) {
            double value = 0;
            // Text that is not yet a valid percentage changes nothing: on the way to 0.5, the
            // entries "0" and "0." are passed over and the box moves at the last digit.
            if (!field_percent(dialog, item, &value)) continue;
            const bool constrain = dialog_item_checked(dialog, kScaleConstrainItem);
            double nx = x, ny = y;
            if (item == kScaleHorizontalItem || constrain) nx = value;
            if (item == kScaleVerticalItem || constrain) ny = value;
            // Writes the other field alone, leaving the one being typed in undisturbed.
            if (constrain) set_percent_text(dialog, item == kScaleHorizontalItem ? kScaleVerticalItem : kScaleHorizontalItem, value);
            draw_preview_box(c, box);
            // The box already shows x and y, so it takes the ratio of new to old: 100 to 50 scales
            // by 0.5, then 50 to 75 by 1.5. x and y may be updated only after this.
            scale_box_about_centre(&box, nx / x, ny / y);
            draw_preview_box(c, box);
            x = nx;
            y = ny;
            g_scale.x_percent = float(x);
            g_scale.y_percent = float(y);
        } else if (item == kScaleConstrainItem || item == kScaleFromCentreItem) {
            set_dialog_item_checked(dialog, item, !dialog_item_checked(dialog, item));
        } else if (item == 7 || item == 9) {
            // The range 0 to 32000 selects the field's whole text, ready to be typed over.
            select_item_text(dialog, kScaleHorizontalItem, 0, 32000);
        } else if (item == 8 || item == 10) {
            select_item_text(dialog, kScaleVerticalItem, 0, 32000);
        }
    }
    // Cancel and the end step leave through here: the box is erased and the menu and keyboard
    // states are put back, as the OK branch does for itself.
    draw_preview_box(c, box);
    close_dialog(dialog);
    set_modal_menu_state(false);
    restore_keyboard_mode(keyboard);
    return applied;
}

// Makes sure there is a layer to scale before the dialog opens. Every way out after a float, short
// of an accepted OK, has to undo it, or a cancelled command would leave a new layer behind.
void scale_menu_command() {
    canvas* c = current_canvas;
    if (c == nullptr) return;
    const operation_area_flags flags = compute_operation_area(c, false);
    bool lifted = false;
    if (c->current_layer == nullptr) {
        // The selected area (or the whole canvas) goes into a layer of its own, which the scale then takes.
        if (!float_selection(c, c, flags.is_rectangle ? 1 : 0, 0, 0, 1)) return;
        // As with Select > Float, the lifted pixels leave the canvas's selection behind.
        clear_selection(c);
        invalidate_canvas_rect(c, &c->op_rect);
        update_last_effect_items();
        // Remembers that the layer was made here, so that cancelling does not undo an earlier step
        // of the user's when the layer already existed.
        lifted = true;
    }
    // Read again because floating may just have supplied the current layer.
    picture* layer = c->current_layer;
    if (layer == nullptr) return;
    const bool shapes = is_shape_or_shape_group(layer);
    // Shapes skip the commit question; for other layers it is asked when layer_needs_commit() says
    // so, and a refusal ends the command.
    if (!shapes && layer_needs_commit(layer) && !confirm_commit_layer(layer)) {
        if (lifted) perform_undo(true);
        return;
    }
    if (scale_dialog() == 0 && lifted) perform_undo(true);
}
