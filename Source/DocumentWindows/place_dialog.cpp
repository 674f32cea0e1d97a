/*
 * Asks for the scale and position of a picture to be placed in the current canvas, then hands both
 * to place_document. The picture starts at a scale that fits the view. From then on the two
 * percentage fields and an outline drawn in the document window share the same pair of scales, so
 * an edit in a field resizes the outline. A modal loop takes the dialog's items, while a look
 * callback sees the events first and follows the mouse. OK or a press in the document window
 * accepts, and the position comes from the last mouse point or, without one, from the middle of
 * the view.
 */
#include "DocumentWindows/place_dialog.h"

#include <algorithm>
#include <cstdio>

#include "Base/current_document.h"
#include "Base/fixed_point.h"
#include "Base/menu_state.h"
#include "Controls/alerts.h"
#include "Controls/cursor_manager.h"
#include "Controls/dialog_numbers.h"
#include "Controls/dialog_step.h"
#include "Controls/dialog_utilities.h"
#include "Controls/dialog_values.h"
#include "DocumentWindows/document_view_space.h"
#include "DocumentWindows/view_transform.h"
#include "EditOps/layer_transform.h"
#include "EditOps/place_picture.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_windows.h"

namespace {

constexpr int16_t kPlaceDialog = 65;
constexpr int16_t kOkItem = 1, kCancelItem = 2, kHorizontalItem = 4, kVerticalItem = 7;
constexpr int16_t kConstrainItem = 9, kRetainMaskItem = 10, kPyramidItem = 11, kGroupItem = 13,
                  kHiddenItem = 14;
// Percent limits for both fields. As 16.16 scales they are 66 and 655360, so a scale read from a
// field is never zero and can be divided by.
constexpr double kLeastPercent = 0.1, kMostPercent = 1000.0;

// The run's memory of the dialog: where it stood when a placement was last confirmed.
bool place_dialog_first_use = true;
Point place_dialog_position{};

void draw_place_group_box(WindowPtr dialog, int16_t item) {
    int16_t kind = 0;
    Handle h = nullptr;
    Rect box{};
    if (get_dialog_item(dialog, item, &kind, &h, &box)) draw_group_box(dialog, &box, item, true);
}

// Shows one decimal, so the text can be coarser than the scale: 21845 (a third) shows as 33.3,
// which read_percent turns back into 21823.
void show_percent(WindowPtr dialog, int16_t item, Fixed scale) {
    char text[32];
    std::snprintf(text, sizeof text, "%7.1f", scale / 65536.0 * 100.0);
    set_dialog_item_string(dialog, item, text);
}

// The typed percentage as a 16.16 scale; false (the scale kept) for text that is no number in range.
bool read_percent(WindowPtr dialog, int16_t item, Fixed* scale) {
    int16_t kind = 0;
    Handle h = nullptr;
    Rect box{};
    double percent = 0;
    // The item must exist and its text must pass the range check before the scale is written, so
    // callers can pass a variable that already holds a fallback.
    if (!get_dialog_item(dialog, item, &kind, &h, &box) ||
        !get_item_real_in_range(h, &percent, kLeastPercent, kMostPercent, false))
        return false;
    *scale = static_cast<Fixed>(percent * 0.01 * 65536.0 + 0.5);
    return true;
}

// The placed picture's outline in the document window, in window pixels relative to the mouse: the
// picture's size at the two scales and the view's zoom, the mouse at its middle.
Rect place_outline(const canvas* c, const picture* d, Fixed h_scale, Fixed v_scale) {
    // Rounds to whole picture pixels first and applies the zoom after that: 1000 pixels at 29491
    // (0.45) give 450, and a zoom of 2.0 makes 900. The clamp keeps the result within int16_t.
    auto in_window = [c](int64_t size, Fixed scale) {
        const int64_t pixels = (size * scale + 0x8000) >> 16;
        return static_cast<int16_t>(std::clamp<int64_t>((pixels * c->zoom + 0x8000) >> 16, 0, 32767));
    };
    const int16_t height = in_window(d->height, v_scale), width = in_window(d->width, h_scale);
    // The far edges are the size plus the near edge, so an odd size loses nothing to the halving:
    // a width of 901 runs from -450 to 451.
    const int16_t top = static_cast<int16_t>(-(height / 2)), left = static_cast<int16_t>(-(width / 2));
    return Rect{top, left, static_cast<int16_t>(height + top), static_cast<int16_t>(width + left)};
}

// The outline drawn in xor at a window point of the document window: drawn again at the same place it is
// gone.
void frame_outline(layer_window* window, const Rect& outline, Point at) {
    saved_port keep;
    set_port(window);
    const Rect r{static_cast<int16_t>(outline.top + at.v), static_cast<int16_t>(outline.left + at.h),
                 static_cast<int16_t>(outline.bottom + at.v), static_cast<int16_t>(outline.right + at.h)};
    pen_normal();
    pen_mode(pen_mode_xor);
    frame_rect(&r);
    pen_normal();
}

} // namespace

// Fills in the scaling, its inverse and the destination corner together. Neither scale may be
// zero, since the inverse holds their reciprocals: a scale of 0.5 gives 2.0 there.
void make_place_transform(layer_transform* out, FixedPoint dest, Fixed h, Fixed v) {
    *out = layer_transform{
        0, 0, h, 0, 0, v, fixed_div(kTransformOne, h), 0, 0, fixed_div(kTransformOne, v), dest.h, dest.v};
}

// Fits the picture into nine tenths of the view by the tighter side, and never goes above
// kTransformOne. A 1000 x 500 picture in a 500 x 400 view gets the smaller of 450/1000 and
// 360/500, which is 0.45. Width and height must be positive; the lower bound of 1 keeps the result
// usable as a divisor.
Fixed initial_place_scale(int32_t view_width, int32_t view_height, int16_t width, int16_t height) {
    auto ratio = [](int32_t part, int16_t whole) {
        return fixed_ratio(static_cast<int16_t>(std::clamp<int32_t>(9 * part / 10, 1, 32767)), whole);
    };
    const Fixed f = std::min(ratio(view_width, width), ratio(view_height, height));
    return std::clamp<Fixed>(f, 1, kTransformOne);
}

// Takes over the picture: it is disposed of here on each path that ends without a placement, and
// otherwise passed to place_document, whose result is returned. Callers must not use it
// afterwards.
bool run_place_dialog(picture* d, ConstStringPtr path) {
    canvas* c = current_canvas;
    if (d == nullptr) return false;
    if (c == nullptr || d->width <= 0 || d->height <= 0) {
        dispose_layer(d);
        return false;
    }
    Rect view{};
    get_view_content_rect(c, &view);
    const FixedPoint a = map_window_to_picture(c, Point{view.top, view.left});
    const FixedPoint b = map_window_to_picture(c, Point{view.bottom, view.right});
    // The view's size in whole picture pixels, taken from its two mapped corners, so the starting
    // scale allows for the current zoom.
    const int32_t view_width = std::abs(b.h - a.h) >> 16, view_height = std::abs(b.v - a.v) >> 16;
    Fixed h_scale = initial_place_scale(view_width, view_height, d->width, d->height), v_scale = h_scale;
    unsigned char name[64] = {};
    layer_name_from_path(path, name);
    // Set before the dialog opens, so that the name is in place when its items are first drawn.
    set_param_texts(name, nullptr, nullptr, nullptr);
    WindowPtr dialog = open_centered_dialog(kPlaceDialog, nullptr, reinterpret_cast<WindowPtr>(-1));
    if (dialog == nullptr) {
        report_error(message_out_of_memory);
        dispose_layer(d);
        return false;
    }
    if (!place_dialog_first_use)
        move_window_clamped(dialog, place_dialog_position.h, place_dialog_position.v);
    {
        int16_t kind = 0;
        Handle h = nullptr;
        Rect box{};
        if (get_dialog_item(dialog, kGroupItem, &kind, &h, &box))
            set_dialog_item(dialog, kGroupItem, user_item, draw_place_group_box, &box);
    }
    hide_dialog_item(dialog, kHiddenItem);
    set_dialog_item_checked(dialog, kConstrainItem, true);
    set_dialog_item_checked(dialog, kRetainMaskItem, false);
    set_dialog_item_checked(dialog, kPyramidItem, false);
    show_percent(dialog, kHorizontalItem, h_scale);
    show_percent(dialog, kVerticalItem, v_scale);
    // The range reaches past any text the field holds, so typing replaces the whole percentage.
    select_item_text(dialog, kHorizontalItem, 0, 32000);
    show_modal_dialog(dialog);
    set_modal_menu_state(true);
    bool accepted = false;
    // While the dialog is up the picture's outline follows the mouse over the document window, and a press
    // there places the picture where the outline stands.
    auto* doc_window = static_cast<layer_window*>(c->window);
    Rect outline = place_outline(c, d, h_scale, v_scale);
    bool outline_shown = false, outline_covered = false, have_point = false, pressed = false;
    Point outline_at{};
    // Xor removes the outline only with the same rectangle and point it was drawn with, so this
    // must run before outline or outline_at changes. The flag makes a second call harmless;
    // otherwise that call would draw the outline again.
    auto erase_outline = [&] {
        if (!outline_shown) return;
        frame_outline(doc_window, outline, outline_at);
        outline_shown = false;
    };
    auto show_outline_at = [&](Point at) {
        erase_outline();
        outline_at = at;
        have_point = true;
        frame_outline(doc_window, outline, outline_at);
        outline_shown = true;
    };
    // Erases with the old rectangle, then recomputes. An outline that is not showing is only
    // recomputed, and appears at its new size when next drawn.
    auto resize_outline = [&] {
        const bool shown = outline_shown;
        erase_outline();
        outline = place_outline(c, d, h_scale, v_scale);
        if (shown) show_outline_at(outline_at);
    };
    // Returning true ends the step with this event taken, while false leaves it to the normal
    // handling. Without a document window it does nothing, so the outline is never drawn into a
    // null window.
    const dialog_event_look look = [&](event_record* event, int16_t* item) {
        if (doc_window == nullptr) return false;
        if (event->kind == update_event && event_window(*event) == doc_window) {
            // The window's redraw covers the outline: it is drawn again once the window is drawn.
            outline_covered = outline_shown;
            outline_shown = false;
            return false;
        }
        Point local{};
        const bool over = event_in_window_content(*event, doc_window, &local);
        if (event->kind == mouse_down_event && over) {
            erase_outline();
            outline_at = local;
            have_point = pressed = true;
            *item = 0;
            return true;
        }
        if (event->kind == null_event || event->kind == os_event) {
            // Leaving the window's content erases the outline but keeps have_point, so OK in the
            // dialog still places the picture where the mouse last was. A mouse that has not moved
            // causes no redrawing, which avoids flicker.
            if (!over) {
                erase_outline();
            } else if (!outline_shown || local.h != outline_at.h || local.v != outline_at.v) {
                show_outline_at(local);
                set_cursor_by_id(-1, false);
            }
        }
        return false;
    };
    for (bool done = false; !done;) {
        int16_t item = 0;
        const dialog_step step = next_dialog_step(dialog, &item, nullptr, look);
        // Waits until the document window has no update pending. An outline drawn sooner would be
        // painted over, and the next xor would then leave a line instead of removing one.
        if (outline_covered && !pressed && first_window_needing_update() != doc_window) {
            outline_covered = false;
            show_outline_at(outline_at);
        }
        // Must come before the item switch, since a press reports item 0. The scales stay as last
        // accepted from the fields, which are not read again here.
        if (pressed) {
            accepted = true;
            break;
        }
        if (step == dialog_step::end) break;
        if (step == dialog_step::other) continue;
        // Read afresh at each step. Ticking the box leaves both scales as they are until the next
        // edit or OK.
        const bool constrain = dialog_item_checked(dialog, kConstrainItem);
        switch (item) {
        case kOkItem: {
            // A field left with no number in range keeps the scale it showed before.
            Fixed h = h_scale, v = v_scale;
            if (read_percent(dialog, kHorizontalItem, &h)) h_scale = h;
            // With the box ticked the horizontal value wins: fields of 50 and 80 are placed at 50
            // by 50. This relies on h_scale having been updated just before.
            if (read_percent(dialog, kVerticalItem, &v)) v_scale = constrain ? h_scale : v;
            Rect frame{};
            // The position has to be taken here, while the dialog is still open.
            get_window_bounds(dialog, window_bounds_with_frame, &frame);
            place_dialog_position = Point{frame.top, frame.left};
            place_dialog_first_use = false;
            accepted = done = true;
            break;
        }
        case kCancelItem:
            done = true;
            break;
        case 3:
        case 5:
            select_item_text(dialog, kHorizontalItem, 0, 32000);
            break;
        case 6:
        case 8:
            select_item_text(dialog, kVerticalItem, 0, 32000);
            break;
        case kHorizontalItem:
        case kVerticalItem: {
            Fixed scale = 0;
            // Text out of range, such as a 0 typed on the way to 0.5, leaves the scales, the other
            // field and the outline alone.
            if (!read_percent(dialog, item, &scale)) break;
            (item == kHorizontalItem ? h_scale : v_scale) = scale;
            if (constrain) {
                const int16_t other = item == kHorizontalItem ? kVerticalItem : kHorizontalItem;
                (other == kHorizontalItem ? h_scale : v_scale) = scale;
                // Copies the text as typed rather than formatting the scale, so both fields read
                // the same.
                set_dialog_item_string(dialog, other, dialog_item_string(dialog, item));
            }
            resize_outline();
            break;
        }
        case kConstrainItem:
        case kRetainMaskItem:
        case kPyramidItem:
            set_dialog_item_checked(dialog, item, !dialog_item_checked(dialog, item));
            break;
        default:
            break;
        }
    }
    // Both boxes are read before close_dialog, after which their items can no longer be asked.
    const bool retain_mask = dialog_item_checked(dialog, kRetainMaskItem);
    const bool pyramid = dialog_item_checked(dialog, kPyramidItem);
    close_dialog(dialog);
    set_modal_menu_state(false);
    if (!accepted) {
        dispose_layer(d);
        update_last_effect_items();
        return false;
    }
    // Done before the placement changes the document, while the pixels under the outline are still
    // those it was drawn over.
    erase_outline();
    layer_transform t{};
    if (have_point) {
        // The outline's top-left corner, where the mouse last had it (or pressed), in the picture.
        const Point corner{static_cast<int16_t>(outline_at.v + outline.top),
                           static_cast<int16_t>(outline_at.h + outline.left)};
        // The outline's top and left are negative offsets from the mouse: with the mouse at h 500,
        // v 400 and an outline 450 wide and 300 high, the corner is h 275, v 250.
        make_place_transform(&t, map_window_to_picture(c, corner), h_scale, v_scale);
        return place_document(t, d, retain_mask, pyramid, path);
    }
    // Centred in the view, its corner on a whole pixel.
    const FixedPoint centre =
        map_window_to_picture(c, Point{static_cast<int16_t>((view.top + view.bottom) / 2),
                                       static_cast<int16_t>((view.left + view.right) / 2)});
    // A shift by 17 removes the 16 fraction bits and halves in one step: 1000 pixels at 32768
    // (0.5) give 250. The product is 64-bit because it can exceed 32 bits at large scales.
    const int64_t half_w = (static_cast<int64_t>(d->width) * h_scale) >> 17;
    const int64_t half_h = (static_cast<int64_t>(d->height) * v_scale) >> 17;
    // Dropping the centre's fraction before subtracting keeps the corner whole: a centre of 400.6
    // less 250 gives 150.
    const FixedPoint dest{static_cast<Fixed>(((centre.h >> 16) - half_w) << 16),
                          static_cast<Fixed>(((centre.v >> 16) - half_h) << 16)};
    make_place_transform(&t, dest, h_scale, v_scale);
    return place_document(t, d, retain_mask, pyramid, path);
}
