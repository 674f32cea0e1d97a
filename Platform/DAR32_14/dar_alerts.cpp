/*
 * Runs a modal alert from a template and returns the item that ended it. A template, read from a
 * resource or given by the caller, goes to run_alert_of, which lays out buttons, message and icon
 * as an in-memory item list, opens a dialog from it and hands control to run_modal_dialog with
 * alert_filter. The running alert's window, filter, default button and icon kind live in globals
 * that are set once the dialog exists and put back after it closes, so one alert can open inside
 * another. The parameter texts must be set before the alert runs.
 */
#include "Platform/DAR32_14/dar_alerts.h"

#include <algorithm>
#include <cstring>

#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_widget_drawing.h"
#include "Platform/DAR32_14/dar_windows.h"

namespace {

// Running an alert does not clear these: they stay until the next set_param_texts, which replaces
// all four.
std::string g_params[4];
WindowPtr g_alert = nullptr;
int16_t g_icon_kind = 0;

constexpr int16_t kButtonWidth = 80, kButtonHeight = 24, kMargin = 12, kIconSize = 32;

// Big-endian cursor with a sticky failure: once ok is false, later reads return 0 or an empty text
// and do not move, so a caller can read several fields and test ok once.
struct reader {
    const uint8_t* p;
    size_t size, at = 0;
    bool ok = true;
    bool need(size_t n) {
        // at never passes size, so the subtraction cannot wrap.
        if (size - at < n) ok = false;
        return ok;
    }
    int16_t i16() {
        if (!need(2)) return 0;
        // The high byte comes first: 0x01 0x90 reads as 400.
        const int16_t v = int16_t((p[at] << 8) | p[at + 1]);
        at += 2;
        return v;
    }
    std::string text() {
        if (!need(1)) return {};
        const size_t n = p[at++];
        if (!need(n)) return {};
        std::string s(reinterpret_cast<const char*>(p + at), n);
        at += n;
        return s;
    }
};

void put16(std::vector<uint8_t>& v, int32_t x) {
    v.push_back(uint8_t(x >> 8));
    v.push_back(uint8_t(x));
}

// One item in 'DITL' layout.
void put_item(std::vector<uint8_t>& v, const Rect& box, uint8_t type, const std::string& data) {
    // Four zero bytes hold the place the layout reserves for the item's handle.
    v.insert(v.end(), 4, 0);
    put16(v, box.top);
    put16(v, box.left);
    put16(v, box.bottom);
    put16(v, box.right);
    v.push_back(type);
    const size_t n = std::min<size_t>(data.size(), 255);
    v.push_back(uint8_t(n));
    v.insert(v.end(), data.begin(), data.begin() + ptrdiff_t(n));
    // Padding keeps each item at an even length: "Yes" takes 14 bytes of header, 3 of text and 1
    // of padding, 18 in all. The length byte still says 3.
    if (n & 1) v.push_back(0);
}

// The icon of the alert's kind: a blue disc with "i", a yellow triangle with "!", a red disc with "X".
void draw_icon(WindowPtr dialog, int16_t item) {
    int16_t kind = 0;
    Handle h = nullptr;
    Rect box{};
    if (!get_dialog_item(dialog, item, &kind, &h, &box)) return;
    const int16_t mid = int16_t((box.left + box.right) / 2);
    Str255 mark{1, 'i'};
    uint32_t mark_colour = 0xFFFFFF;
    if (g_icon_kind == 1) {
        set_fore_color24(0xF0C000);
        // Each row is about one pixel wider than the last: row 0 is a single point at mid, row 31
        // runs from mid - 15 to mid + 15.
        for (int16_t row = 0; row < kIconSize; ++row) {
            const int16_t half = int16_t(row / 2);
            move_to(int16_t(mid - half), int16_t(box.top + row));
            line_to(int16_t(mid + half), int16_t(box.top + row));
        }
        mark[1] = '!';
        mark_colour = 0x000000;
    } else {
        set_fore_color24(g_icon_kind == 2 ? 0xC01010 : 0x2050C0);
        paint_oval(&box);
        if (g_icon_kind == 2) mark[1] = 'X';
    }
    set_fore_color24(0x000000);
    const int16_t width = dar_widgets::text_width(mark);
    dar_widgets::draw_text(mark, int16_t(mid - width / 2), int16_t(box.top + kIconSize / 2 + 7), mark_colour);
}

// Counts attempts: run_alert_of adds one before it builds the window, so an alert whose dialog
// cannot be made is counted too.
int g_shown = 0;
layer_alert_record g_last;

modal_filter_proc g_filter = nullptr;
int16_t g_default_item = 1;

// The caller's filter first, then the alert's own keys: Return and Enter the default button, Escape
// button 2, or the only button of an alert that has one (its OK dismisses it).
bool alert_filter(WindowPtr dialog, event_record* event, int16_t* item) {
    if (g_filter && g_filter(dialog, event, item)) return true;
    if (!event || (event->kind != key_down_event && event->kind != auto_key_event)) return false;
    const uint8_t ch = uint8_t(event->message & 0xFF);
    int16_t target = 0;
    if (ch == 0x0D || ch == 0x03) target = g_default_item;
    int16_t kind = 0;
    Handle h = nullptr;
    Rect box{};
    if (ch == 0x1B) {
        target = 2;
        // Existence alone is not enough: in an alert with one button, item 2 is the message, so
        // its kind is tested before Escape is given to it.
        const bool second_button = get_dialog_item(dialog, 2, &kind, &h, &box) && kind == push_button_item;
        if (!second_button) target = 1;
    }
    if (target <= 0) return false;
    // A template made in code has not had its default item checked against the button count, so
    // the number may name the message or no item at all; the key is then left unhandled.
    if (!get_dialog_item(dialog, target, &kind, &h, &box) || kind != push_button_item) return false;
    ControlHandle c = dialog_item_control(dialog, target);
    set_control_highlight(c, uint8_t(in_button));
    set_control_highlight(c, control_active);
    *item = target;
    return true;
}

// Items are numbered by the order they are put in the list: buttons from 1 to count, then the
// message, then the icon at count + 2. A negative icon means the template's own kind. Returns -1
// when the item list or the dialog cannot be made.
int16_t run_alert_of(const alert_template& t, int16_t id, modal_filter_proc filter, int icon) {
    ++g_shown;
    g_last = layer_alert_record{};
    g_last.id = id;
    // The expanded text serves only the record; the message item below gets the raw text with its
    // ^0 to ^3 still in it.
    const std::string shown = expand_param_texts(t.text.data(), t.text.size());
    // g_last was just zeroed and at most 255 bytes are copied, so the text stays null-terminated.
    std::memcpy(g_last.text, shown.data(), std::min(shown.size(), sizeof g_last.text - 1));
    const int16_t count = int16_t(t.buttons.size());
    Rect bounds = t.bounds;
    // The template's size is a minimum, and the box grows right and down from its top left corner.
    // Three buttons need 12 + 3 * 88 + 12 = 288 across, and the height is at least 36 + 32 + 24 =
    // 92.
    const int16_t width =
        int16_t(std::max<int>(bounds.right - bounds.left, kMargin + count * (kButtonWidth + 8) + kMargin));
    const int16_t height =
        int16_t(std::max<int>(bounds.bottom - bounds.top, 3 * kMargin + kIconSize + kButtonHeight));
    bounds.right = int16_t(bounds.left + width);
    bounds.bottom = int16_t(bounds.top + height);
    std::vector<uint8_t> list;
    put16(list, count + 1); // buttons, the message and the icon, less one
    const int16_t button_top = int16_t(height - kMargin - kButtonHeight);
    for (int16_t i = 0; i < count; ++i) {
        // Buttons run leftwards with a gap of 8: in a box 400 wide, the first spans 308 to 388 and
        // the second 220 to 300.
        const int16_t right = int16_t(width - kMargin - i * (kButtonWidth + 8));
        put_item(list,
                 Rect{button_top, int16_t(right - kButtonWidth), int16_t(button_top + kButtonHeight), right},
                 uint8_t(push_button_item), t.buttons[size_t(i)]);
    }
    const int16_t text_left = int16_t(2 * kMargin + kIconSize);
    put_item(list, Rect{kMargin, text_left, int16_t(button_top - 8), int16_t(width - kMargin)},
             uint8_t(static_text_item | item_disabled), t.text);
    put_item(list, Rect{kMargin, kMargin, int16_t(kMargin + kIconSize), int16_t(kMargin + kIconSize)},
             uint8_t(user_item | item_disabled), {});
    Handle items = NewHandle(int32_t(list.size()));
    if (!items) return -1;
    std::memcpy(*items, list.data(), list.size());
    static const unsigned char kTitle[] = {0};
    WindowPtr dialog = new_dialog_from_items(&bounds, kTitle, items, window_in_front(), false, 0);
    free_handle(items);
    if (!dialog) return -1;
    const int16_t icon_item = int16_t(count + 2);
    set_dialog_item(dialog, icon_item, int16_t(user_item | item_disabled), draw_icon, nullptr);
    // A filter may itself open an alert while this one runs, so the outer alert's values are kept
    // here and put back after the close. They are changed only once the dialog exists, so the
    // failure returns above have nothing to undo.
    const WindowPtr outer_alert = g_alert;
    const modal_filter_proc outer_filter = g_filter;
    const int16_t outer_default = g_default_item, outer_icon = g_icon_kind;
    g_alert = dialog;
    g_filter = filter ? filter : get_standard_dialog_filter();
    g_default_item = t.default_item;
    // Must be set before the first drawing below, because draw_icon takes its shape and colours
    // from it.
    g_icon_kind = int16_t(icon < 0 ? t.kind : icon);
    show_window(dialog);
    activate_window(dialog);
    // Drawn at once, so that the alert shows even when a key ends it before any update comes.
    {
        saved_port keep;
        set_port(dialog);
        begin_window_update(dialog);
        draw_dialog(dialog);
        end_window_update(dialog);
    }
    const int16_t item = run_modal_dialog(alert_filter);
    close_dialog(dialog);
    g_alert = outer_alert;
    g_filter = outer_filter;
    g_default_item = outer_default;
    g_icon_kind = outer_icon;
    return item;
}

int16_t run_alert(int16_t id, modal_filter_proc filter, int icon) {
    alert_template t;
    if (!read_alert_template(get_resource(kAlertTemplateType, id), &t)) {
        // Without its template the alert still shows its first parameter text, so a message is never lost.
        t = alert_template{};
        // Top, left, bottom, right: 400 wide and 140 high. The default item keeps its initial 1,
        // so Return presses OK.
        t.bounds = Rect{0, 0, 140, 400};
        // Takes effect only through run_alert_first_kind; the other two entry points pass an icon
        // of their own.
        t.kind = 2;
        t.buttons = {"OK"};
        t.text = "^0";
    }
    return run_alert_of(t, id, filter, icon);
}

} // namespace

int16_t run_alert_template(const alert_template& t, modal_filter_proc filter) {
    // The same -1 comes back when the dialog cannot be made, so a caller cannot tell the two cases
    // apart.
    if (t.buttons.empty()) return -1;
    return run_alert_of(t, 0, filter, -1);
}

// *out is written only on success; after a false return it still holds what it held before.
bool read_alert_template(Handle h, alert_template* out) {
    if (!h || !*h || !out) return false;
    reader r{reinterpret_cast<const uint8_t*>(*h), size_t(get_handle_size(h))};
    alert_template t;
    t.bounds.top = r.i16();
    t.bounds.left = r.i16();
    t.bounds.bottom = r.i16();
    t.bounds.right = r.i16();
    t.kind = r.i16();
    t.default_item = r.i16();
    const int16_t count = r.i16();
    if (!r.ok || count <= 0 || count > 8) return false;
    for (int16_t i = 0; i < count && r.ok; ++i)
        t.buttons.push_back(r.text());
    t.text = r.text();
    if (!r.ok) return false;
    // 0 is kept, since it means no default button. With two buttons, a default of 3 becomes 1.
    if (t.default_item < 0 || t.default_item > count) t.default_item = 1;
    *out = std::move(t);
    return true;
}

void set_param_texts(ConstStringPtr p0, ConstStringPtr p1, ConstStringPtr p2, ConstStringPtr p3) {
    ConstStringPtr texts[4] = {p0, p1, p2, p3};
    for (int i = 0; i < 4; ++i)
        g_params[i] =
            texts[i] ? std::string(reinterpret_cast<const char*>(texts[i] + 1), texts[i][0]) : std::string();
}

std::string get_param_text(int16_t index) {
    return index >= 0 && index < 4 ? g_params[index] : std::string();
}

// Inserted texts are not scanned again, so a ^1 inside parameter text 0 stays as it is, and so
// does a mark outside the range, such as ^4.
std::string expand_param_texts(const char* text, size_t length) {
    std::string out;
    for (size_t i = 0; i < length && out.size() < 255; ++i) {
        if (text[i] == '^' && i + 1 < length && text[i + 1] >= '0' && text[i + 1] <= '3') {
            out += g_params[text[i + 1] - '0'];
            ++i;
        } else {
            out += text[i];
        }
    }
    // The loop tests the length only before each step, so one parameter text can overshoot: 250
    // characters plus a text of 100 make 350, cut here to 255.
    if (out.size() > 255) out.resize(255);
    return out;
}

int16_t run_alert_first_kind(int16_t id, modal_filter_proc filter) {
    return run_alert(id, filter, -1);
}

int16_t run_alert_dialog(int16_t id, modal_filter_proc filter) {
    return run_alert(id, filter, 2);
}

int16_t show_alert(int16_t id, modal_filter_proc filter) {
    return run_alert(id, filter, 1);
}

int layer_alerts_shown(layer_alert_record* last) {
    if (last) *last = g_last;
    return g_shown;
}

WindowPtr current_alert_window() {
    return g_alert;
}
