/*
 * Lets the user choose a colour by typing red, green and blue levels in a modal dialog with a live
 * swatch. run_color_picker brings the 16-bit input down to levels of 0 to 255, builds the window
 * and loops on run_modal_dialog until OK finds three valid fields or the dialog is cancelled.
 * Meanwhile picker_filter passes keys to the dialog, reads the fields back and redraws the swatch.
 * Filter and drawing procedure reach the picker through g_picker, which must be set before the
 * window is shown.
 */
#include "Platform/DAR32_14/dar_color_picker.h"

#include <cstring>
#include <string>
#include <vector>

#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_item_list.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Win32/win32.h"

namespace {

using dar_item_list::put16;
using dar_item_list::put_item;
using dar_item_list::to_handle;

// These numbers follow the order of the put_item calls in make_window, so the two must change
// together. Red, green and blue must stay consecutive, because loops reach them as kRedItem + c.
constexpr int16_t kOkItem = 1, kCancelItem = 2, kPromptItem = 3, kSwatchItem = 4;
constexpr int16_t kRedItem = 5, kGreenItem = 6, kBlueItem = 7;
constexpr int16_t kWidth = 300, kHeight = 168;

// The picker that is up: the swatch's drawing procedure reads its levels.
struct picker {
    WindowPtr window = nullptr;
    int levels[3] = {0, 0, 0};
};
// Points at a local of run_color_picker, so it is valid only while that call runs; null when no
// picker is up.
picker* g_picker = nullptr;

uint32_t swatch_color(const picker& p) {
    return uint32_t(p.levels[0]) << 16 | uint32_t(p.levels[1]) << 8 | uint32_t(p.levels[2]);
}

void draw_swatch(WindowPtr dialog, int16_t item) {
    // With one picker opened over another, this keeps the outer window's swatch from being painted
    // with the inner one's levels.
    if (!g_picker || g_picker->window != dialog) return;
    int16_t kind = 0;
    Handle h = nullptr;
    Rect box{};
    get_dialog_item(dialog, item, &kind, &h, &box);
    const uint32_t keep = get_fore_color24();
    set_fore_color24(0);
    frame_rect(&box);
    inset_rect(&box, 1, 1);
    set_fore_color24(swatch_color(*g_picker));
    paint_rect(&box);
    set_fore_color24(keep);
}

WindowPtr make_window(Point where, const std::string& prompt) {
    std::vector<uint8_t> list;
    // The layout stores the item count less one: seven named items and three labels are ten, so 9
    // is written.
    put16(list, kBlueItem + 3 - 1);
    put_item(list, Rect{132, 208, 154, 288}, push_button_item, "OK");
    put_item(list, Rect{132, 120, 154, 200}, push_button_item, "Cancel");
    put_item(list, Rect{10, 12, 42, 288}, static_text_item | item_disabled, prompt.substr(0, 120));
    put_item(list, Rect{50, 196, 118, 288}, user_item | item_disabled, "");
    put_item(list, Rect{50, 80, 66, 140}, edit_text_item, "");
    put_item(list, Rect{76, 80, 92, 140}, edit_text_item, "");
    put_item(list, Rect{102, 80, 118, 140}, edit_text_item, "");
    put_item(list, Rect{50, 12, 66, 76}, static_text_item | item_disabled, "Red:");
    put_item(list, Rect{76, 12, 92, 76}, static_text_item | item_disabled, "Green:");
    put_item(list, Rect{102, 12, 118, 76}, static_text_item | item_disabled, "Blue:");
    Handle items = to_handle(list);
    if (!items) return nullptr;
    // A point with neither coordinate above 0 asks for a default place. On a 1920 by 1080 screen
    // that is 810 across and 304 down, centred but above the middle. One positive coordinate is
    // enough for the point to be used as given.
    if (where.v <= 0 && where.h <= 0) {
        const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
        where = Point{int16_t(sh > kHeight ? (sh - kHeight) / 3 : 40),
                      int16_t(sw > kWidth ? (sw - kWidth) / 2 : 40)};
    }
    const Rect bounds{where.v, where.h, int16_t(where.v + kHeight), int16_t(where.h + kWidth)};
    // The literal is split because C is a hex digit: joined, the escape would run on and take it
    // in. 6 is the length of the title.
    static const unsigned char kTitle[] = "\x06"
                                          "Colour";
    WindowPtr w = new_dialog_from_items(&bounds, kTitle, items, window_in_front(), false, 0);
    free_handle(items);
    return w;
}

void show_level(WindowPtr dialog, int16_t item, int level) {
    const std::string digits = std::to_string(level);
    Str255 text{};
    set_pstring(text, digits);
    set_dialog_item_text(dialog, item, text);
}

// The level typed in an item: a whole number 0 to 255 (blanks around it allowed), else -1.
int typed_level(WindowPtr dialog, int16_t item) {
    Str255 text{};
    get_dialog_item_text(dialog, item, text);
    const std::string s = pstring_text(text);
    size_t i = s.find_first_not_of(' '), end = s.find_last_not_of(' ');
    // Refuses an empty field and more than three characters between the outer blanks: " 7 " gives
    // 7, while "0012" gives -1 although its value would fit.
    if (i == std::string::npos || end - i > 2) return -1;
    int v = 0;
    for (; i <= end; ++i) {
        if (s[i] < '0' || s[i] > '9') return -1;
        v = v * 10 + (s[i] - '0');
    }
    return v <= 255 ? v : -1;
}

// Draws outside a window update, so the picker's window has to be made the current port first.
void redraw_swatch(picker& p) {
    saved_port keep;
    set_port(p.window);
    draw_swatch(p.window, kSwatchItem);
}

// Typed digits change the swatch at once; a level that is not 0 to 255 keeps the swatch as it was.
bool picker_filter(WindowPtr dialog, event_record* event, int16_t* item) {
    const bool handled = standard_dialog_filter(dialog, event, item);
    if (!handled && g_picker && dialog == g_picker->window &&
        (event->kind == key_down_event || event->kind == auto_key_event)) {
        // Let the dialog take the key first, then read the fields.
        WindowPtr hit = nullptr;
        int16_t hit_item = 0;
        // This uses up the key, so both ways out below return true; false would leave the same key
        // to be handled a second time.
        const bool got = handle_dialog_event(event, &hit, &hit_item);
        bool changed = false;
        for (int c = 0; c < 3; ++c) {
            const int v = typed_level(dialog, int16_t(kRedItem + c));
            if (v >= 0 && v != g_picker->levels[c]) {
                g_picker->levels[c] = v;
                changed = true;
            }
        }
        if (changed) redraw_swatch(*g_picker);
        if (got && hit == dialog) {
            *item = hit_item;
            return true;
        }
        *item = 0;
        return true;
    }
    return handled;
}

} // namespace

// *out changes only when the user confirms; null pointers, a window that cannot be made and a
// cancel all return false and leave it alone.
bool run_color_picker(ConstStringPtr prompt, Point where, const rgb16* in, rgb16* out) {
    if (!in || !out) return false;
    picker p;
    // 65535 / 257 is 255, and multiplying by 257 on the way out restores it. Values between steps
    // lose their remainder: 32768 becomes level 127 and returns as 32639, even if the user changes
    // nothing.
    p.levels[0] = in->red / 257;
    p.levels[1] = in->green / 257;
    p.levels[2] = in->blue / 257;
    p.window = make_window(where, prompt ? pstring_text(prompt) : std::string());
    if (!p.window) return false;
    picker* const outer = g_picker;
    g_picker = &p;
    set_dialog_item(p.window, kSwatchItem, user_item | item_disabled, draw_swatch, nullptr);
    for (int c = 0; c < 3; ++c)
        show_level(p.window, int16_t(kRedItem + c), p.levels[c]);
    // Selects the whole red field, so the first digit typed replaces the old level.
    select_item_text(p.window, kRedItem, 0, 0x7FFF);
    show_window(p.window);
    activate_window(p.window);
    {
        saved_port keep;
        set_port(p.window);
        begin_window_update(p.window);
        draw_dialog(p.window);
        end_window_update(p.window);
    }
    bool confirmed = false;
    for (;;) {
        const int16_t item = run_modal_dialog(picker_filter);
        // 0 means the dialog ended without an item and counts as a cancel. Hits on items other
        // than OK go round the loop again.
        if (item == 0 || item == kCancelItem) break;
        if (item != kOkItem) continue;
        // Every field must hold a level; the first that does not is selected for the user to mend.
        int16_t bad = 0;
        for (int c = 0; c < 3 && !bad; ++c) {
            // The fields are read afresh because levels keeps the last valid value: typing 300
            // leaves 30 there from the second digit, which must not be returned as the user's
            // choice.
            const int v = typed_level(p.window, int16_t(kRedItem + c));
            if (v < 0)
                bad = int16_t(kRedItem + c);
            else
                p.levels[c] = v;
        }
        if (bad) {
            select_item_text(p.window, bad, 0, 0x7FFF);
            continue;
        }
        confirmed = true;
        break;
    }
    // The local picker is about to go out of scope, so the pointer is put back first; a swatch
    // drawn during the close then finds no matching picker and does nothing.
    g_picker = outer;
    close_dialog(p.window);
    if (confirmed) {
        out->red = uint16_t(p.levels[0] * 257);
        out->green = uint16_t(p.levels[1] * 257);
        out->blue = uint16_t(p.levels[2] * 257);
    }
    return confirmed;
}
