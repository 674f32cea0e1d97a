/*
 * Runs a modal dialog that edits a rectangle through four numbers, shown as edges or as position
 * and size. Between events the state is one rectangle_fields, which stores top, left, height and
 * width in both modes; bottom and right are derived from it for display. Typed numbers enter it
 * through take_typed, and a mode switch redraws the two size items from it. OK reads all four
 * texts afresh, has check_rectangle judge them and writes the caller's values only when they are
 * accepted.
 */
#include "AppShell/rectangle_dialog.h"

#include <cmath>
#include <string>

#include "AppShell/mouse_down.h"
#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Controls/alert_runs.h"
#include "Controls/alerts.h"
#include "Controls/cursor_manager.h"
#include "Controls/dialog_items.h"
#include "Controls/dialog_numbers.h"
#include "Controls/dialog_step.h"
#include "Controls/dialog_utilities.h"
#include "Controls/dialog_values.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"

namespace {

constexpr int16_t kRectangleDialog = 150;
constexpr int16_t kOutsideAlert = 140;
constexpr int16_t kTopItem = 3, kLeftItem = 4, kFirstSizeItem = 5, kSecondSizeItem = 6;
constexpr int16_t kSizeRadio = 7, kCornerRadio = 8, kFirstLabel = 9, kSecondLabel = 10;
constexpr int16_t kTopLabel = 11, kLeftLabel = 12;
constexpr int16_t kHeightText = 268, kWidthText = 269, kBottomText = 270, kRightText = 271;
constexpr int32_t kLargest = 10000;
constexpr int16_t kOkItem = 1, kCancelItem = 2;

void show_number(WindowPtr dialog, int16_t item, int32_t value) {
    Str255 text{};
    set_pstring(text, std::to_string(value).c_str());
    set_dialog_item_text(dialog, item, text);
}

// The number typed in an edit item; false when it is not a whole number.
bool read_number(WindowPtr dialog, int16_t item, int32_t* out) {
    Str255 text{};
    get_dialog_item_text(dialog, item, text);
    const std::string s = pstring_text(text);
    // Nine characters at most keep the sum inside int32_t: 999999999 is the largest value it can
    // reach.
    if (s.empty() || s.size() > 9) return false;
    int32_t value = 0;
    size_t i = s[0] == '-' ? 1 : 0;
    // A lone minus sign has no digits and is no number.
    if (i == s.size()) return false;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        value = value * 10 + (s[i] - '0');
    }
    *out = s[0] == '-' ? -value : value;
    return true;
}

// Draws the mode from f. Top and left are not rewritten, because they mean the same in both modes.
// With top 20 and height 40 the first size item shows 40 in size mode and 60 in corner mode.
void show_mode(WindowPtr dialog, const rectangle_fields& f) {
    set_control_value(reinterpret_cast<ControlHandle>(dialog_item_handle(dialog, kSizeRadio)),
                      f.size_mode ? 1 : 0);
    set_control_value(reinterpret_cast<ControlHandle>(dialog_item_handle(dialog, kCornerRadio)),
                      f.size_mode ? 0 : 1);
    Str255 text{};
    get_indexed_pstring(text, kMessageList, f.size_mode ? kHeightText : kBottomText);
    set_dialog_item_text(dialog, kFirstLabel, text);
    get_indexed_pstring(text, kMessageList, f.size_mode ? kWidthText : kRightText);
    set_dialog_item_text(dialog, kSecondLabel, text);
    show_number(dialog, kFirstSizeItem, f.size_mode ? f.height : f.bottom());
    show_number(dialog, kSecondSizeItem, f.size_mode ? f.width : f.right());
}

// A typed number changes what depends on it at once; the other items' texts stay as they are.
void take_typed(WindowPtr dialog, int16_t item, rectangle_fields& f) {
    int32_t v = 0;
    // Text that is no number, such as an emptied item, leaves f at the last readable value.
    if (!read_number(dialog, item, &v)) return;
    switch (item) {
    case kTopItem:
        // Corner mode keeps the bottom where it is.
        if (!f.size_mode) f.height += f.top - v;
        // The height has to be adjusted before this line, as it needs the old top. In corner mode
        // top 10, height 50 and a typed 20 give height 40, so the bottom stays 60; in size mode
        // the bottom moves to 70.
        f.top = v;
        break;
    case kLeftItem:
        if (!f.size_mode) f.width += f.left - v;
        f.left = v;
        break;
    case kFirstSizeItem:
        // In corner mode the item holds the bottom: 60 with top 20 is stored as height 40. A
        // negative height can be stored here; OK refuses it.
        if (f.size_mode)
            f.height = v;
        else
            f.height = v - f.top;
        break;
    case kSecondSizeItem:
        if (f.size_mode)
            f.width = v;
        else
            f.width = v - f.left;
        break;
    default:
        break;
    }
}

// The four items as numbers for OK; false when one is not a number.
bool read_all(WindowPtr dialog, rectangle_fields& f, int32_t* first, int32_t* second) {
    // Reading stops at the first bad item, when f.top or f.left may already be changed, so the
    // caller passes a copy.
    return read_number(dialog, kTopItem, &f.top) && read_number(dialog, kLeftItem, &f.left) &&
           read_number(dialog, kFirstSizeItem, first) && read_number(dialog, kSecondSizeItem, second);
}

} // namespace

rectangle_answer check_rectangle(const rectangle_fields& f, int32_t picture_height, int32_t picture_width,
                                 Fixed zoom) {
    const int32_t shown_a = f.size_mode ? f.height : f.bottom();
    const int32_t shown_b = f.size_mode ? f.width : f.right();
    // The numbers tested are the ones on show. In size mode top 9000 with height 5000 passes here
    // although the bottom is 14000; the picture test below decides on that.
    for (int32_t v : {f.top, f.left, shown_a, shown_b})
        if (v < 0 || v > kLargest) return rectangle_answer::stays;
    if (!f.size_mode && (f.height <= 0 || f.width <= 0)) return rectangle_answer::stays;
    // zoom is 16.16 fixed point, 0x10000 being 100 %. At 0x8000 the unit is 65536 / 32768 = 2, so
    // a picture 100 high takes a bottom up to 98; with a unit of 1 it takes 99. The test for zoom
    // > 0 also keeps the division from a zero divisor.
    const int32_t unit = zoom > 0 && zoom < 0x10000 ? int32_t(std::lround(65536.0 / zoom)) : 1;
    if (f.bottom() > picture_height - unit || f.right() > picture_width - unit)
        return rectangle_answer::outside;
    return rectangle_answer::accepted;
}

bool edit_rectangle_dialog(Rect* rect, uint8_t* size_mode) {
    canvas* c = current_canvas;
    if (!rect || !size_mode || !c) return false;
    WindowPtr dialog = open_centered_dialog(kRectangleDialog, nullptr, reinterpret_cast<WindowPtr>(-1));
    if (!dialog) return false;
    rectangle_fields f;
    f.top = rect->top;
    f.left = rect->left;
    f.height = rect->bottom - rect->top;
    f.width = rect->right - rect->left;
    f.size_mode = *size_mode != 0;
    show_number(dialog, kTopItem, f.top);
    show_number(dialog, kLeftItem, f.left);
    show_mode(dialog, f);
    // The range 0 to 32767 takes in the whole text, so typing replaces it.
    select_item_text(dialog, kTopItem, 0, 32767);
    show_modal_dialog(dialog);
    // Both early returns come before this call, so it is paired with the reset after close_dialog.
    set_modal_menu_state(true);
    bool accepted = false;
    for (bool done = false; !done;) {
        int16_t item = 0;
        const dialog_step step = next_dialog_step(dialog, &item);
        if (step == dialog_step::end) break;
        if (step == dialog_step::other) continue;
        switch (item) {
        case kOkItem: {
            // The copy leaves f as it was when a text cannot be read or the answer is not
            // accepted. The breaks in this case leave only the switch, so the loop goes on with
            // the dialog open.
            rectangle_fields typed = f;
            int32_t first = 0, second = 0;
            if (!read_all(dialog, typed, &first, &second)) break;
            typed.height = typed.size_mode ? first : first - typed.top;
            typed.width = typed.size_mode ? second : second - typed.left;
            const rectangle_answer answer = check_rectangle(typed, c->height, c->width, c->zoom);
            if (answer == rectangle_answer::outside) {
                run_error_alert(kOutsideAlert);
                break;
            }
            // Past this line top, left, height and width are each at most 10000, so bottom and
            // right reach 20000 at most and fit int16_t.
            if (answer == rectangle_answer::stays) break;
            *rect = Rect{int16_t(typed.top), int16_t(typed.left), int16_t(typed.bottom()),
                         int16_t(typed.right())};
            *size_mode = typed.size_mode ? 1 : 0;
            accepted = done = true;
            break;
        }
        case kCancelItem:
            done = true;
            break;
        case kSizeRadio:
        case kCornerRadio:
            // Only the view changes, as f keeps the same rectangle. Unreadable text in a size item
            // gives way to the last readable number.
            f.size_mode = item == kSizeRadio;
            show_mode(dialog, f);
            break;
        case kFirstLabel:
        case kSecondLabel:
        case kTopLabel:
        case kLeftLabel: {
            // A label selects the item it names.
            static const int16_t kNamed[] = {kFirstSizeItem, kSecondSizeItem, kTopItem, kLeftItem};
            // The table follows the label item numbers 9 to 12: kTopLabel, 11, gives index 2 and
            // so kTopItem.
            select_item_text(dialog, kNamed[item - kFirstLabel], 0, 32767);
            break;
        }
        case kTopItem:
        case kLeftItem:
        case kFirstSizeItem:
        case kSecondSizeItem:
            take_typed(dialog, item, f);
            break;
        default:
            break;
        }
    }
    close_dialog(dialog);
    set_modal_menu_state(false);
    return accepted;
}
