// The formula dialog. The formula line lays its tokens out from its left edge plus 4, each in a box as wide
// as its name plus 1; a palette shows rows of 12 pixels. A press in a palette selects a token (with the
// option key a copy goes to the end of the formula at once; otherwise releasing over the formula line
// inserts a copy there); a press in the formula line selects (shift toggles); Backspace or Delete removes
// the selected tokens; Tab recalls the history.
#include "Color/colour_formula_dialog.h"

#include <algorithm>
#include <cstring>

#include "Base/current_document.h"
#include "Base/text_bytes.h"
#include "Base/user_abort.h"
#include "Color/colour_formula_apply.h"
#include "Color/colour_formula_history.h"
#include "Color/colour_formula_store.h"
#include "Controls/cursor_manager.h"
#include "Controls/dialog_decor.h"
#include "Controls/dialog_items.h"
#include "Controls/dialog_step.h"
#include "Controls/dialog_utilities.h"
#include "Controls/dialog_values.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_text.h"
#include "Platform/Win32/win32.h"

namespace formula_dialog_parts {

enum FormulaDialogItem : int16_t {
    item_ok = 1,
    item_cancel = 2,
    item_help = 3,
    item_save = 4,
    item_load = 5,
    item_apply = 6,
    item_formula_line = 7,
    item_first_palette = 8, // palettes at 8, 11, 14, 17, 20
    item_formula_title = 24,
    item_preview = 25,
    item_preview_button = 28,
};
constexpr int16_t kRowHeight = 12;
constexpr uint16_t kShift = 0x0200, kOption = 0x0800;
constexpr uint32_t kLineColour = 0xE0E0E0, kTokenColour = 0xC6C6E8, kSelectedTokenColour = 0x9494D2,
                   kRowColour = 0xE0E0E0, kSelectedRowColour = 0xC0C0C0, kSeparatorColour = 0xA0A0A0;

// A palette entry: the code, a number's value and the name index of string list 13.
struct palette_entry {
    int16_t code, value, name;
};
// Palette 0: the picture channels and colour components the palette offers (their name indexes run on).
constexpr int16_t kVariableCodes[] = {16, 17, 18, 19, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 37, 38, 39,
                                      40, 41, 42, 43, 44, 45, 46, 47, 51, 52, 53, 54, 55, 56, 57, 61, 62, 63};
constexpr palette_entry kOperatorEntries[] = {{7, 0, 38},  {8, 0, 39},  {9, 0, 40},  {10, 0, 41}, {11, 0, 42},
                                              {12, 0, 43}, {13, 0, 44}, {14, 0, 45}, {15, 0, 46}, {1, 0, 47},
                                              {2, 0, 48},  {3, 0, 49},  {4, 0, 50}};
constexpr palette_entry kFunctionEntries[] = {
    {64, 0, 51}, {65, 0, 52}, {80, 0, 53}, {84, 0, 54}, {85, 0, 55}, {66, 0, 56}, {67, 0, 57},
    {68, 0, 58}, {69, 0, 59}, {70, 0, 60}, {71, 0, 61}, {72, 0, 62}, {73, 0, 63}, {74, 0, 64},
    {75, 0, 65}, {76, 0, 66}, {77, 0, 67}, {78, 0, 68}, {79, 0, 69}, {81, 0, 70}, {82, 0, 71},
    {83, 0, 72}, {86, 0, 73}, {87, 0, 89}, {88, 0, 90}, {89, 0, 91}, {90, 0, 104}};
constexpr palette_entry kNumberEntries[] = {
    {6, 0, 74},    {6, 4096, 75}, {6, 8192, 92}, {6, 12288, 93}, {6, 16384, 94}, {6, 2048, 76},
    {6, 1365, 77}, {6, 2731, 78}, {6, 1024, 79}, {6, 3072, 80},  {6, 410, 81},   {6, 819, 82},
    {6, 1229, 83}, {6, 1638, 84}, {6, 2458, 85}, {6, 2867, 86},  {6, 3277, 87},  {6, 3686, 88}};

struct dialog_state {
    WindowPtr dialog = nullptr;
    list_node palettes[kFormulaPalettes];
    int16_t first_row[kFormulaPalettes] = {};
    formula_token* last_selected = nullptr;
    int16_t last_item = 0;
    formula_dialog_mode mode;
    // The double-click memory of the palettes: the time, point and row of the last press. It lives with
    // the open dialog, so that a press never pairs with one made before the dialog last closed.
    struct click_memory {
        uint32_t ticks = 0;
        Point at{};
        int16_t row = -1;
    } last_click;
};
dialog_state* g_open = nullptr;
formula_preview_hooks preview_hooks;

formula_token* token_of(list_node* n) {
    return reinterpret_cast<formula_token*>(n);
}

Rect item_box(int16_t item) {
    return dialog_item_box(g_open->dialog, item);
}

int16_t name_width(const unsigned char* name) {
    set_dialog_font();
    return get_pstring_width(name);
}

// The formula line's message line: the messages and hints of the compiler at a token's position.
void draw_message(const unsigned char* text, int16_t x) {
    if (!g_open) return;
    saved_port keep;
    set_port(g_open->dialog);
    set_dialog_font();
    set_fore_color24(0x000000);
    const Rect line = item_box(item_formula_line);
    move_to(x, int16_t(line.bottom - 2));
    draw_string(text);
}

void free_palettes(dialog_state& s) {
    for (list_node& p : s.palettes)
        free_formula_tokens(&p);
    s.last_selected = nullptr;
}

void deselect_all(list_node* list) {
    for (list_node* n = list->next; n != list; n = n->next)
        token_of(n)->selected = 0;
}

// The token's box on the formula line: from left, as wide as its name plus 1, 1 to 14 below the line's top.
Rect token_box(const Rect& line, int16_t left, const formula_token* t) {
    return Rect{int16_t(line.top + 1), left, int16_t(line.top + 14), int16_t(left + name_width(t->name) + 1)};
}

void draw_formula_line(WindowPtr dialog, int16_t) {
    if (!g_open || g_open->dialog != dialog) return;
    const Rect line = item_box(item_formula_line);
    set_fore_color24(kLineColour);
    paint_rect(&line);
    set_fore_color24(0x000000);
    frame_rect(&line);
    int16_t left = int16_t(line.left + 4);
    list_node* formula = current_formula();
    for (list_node* n = formula->next; n != formula && left < line.right; n = n->next) {
        const formula_token* t = token_of(n);
        const Rect box = token_box(line, left, t);
        set_fore_color24(t->selected ? kSelectedTokenColour : kTokenColour);
        paint_rect(&box);
        set_fore_color24(0x000000);
        move_to(int16_t(box.left + 1), int16_t(box.bottom - 3));
        draw_string(t->name);
        left = box.right;
    }
}

int16_t palette_of_item(int16_t item) {
    if (item < item_first_palette || item > item_first_palette + 3 * (kFormulaPalettes - 1)) return -1;
    return (item - item_first_palette) % 3 == 0 ? int16_t((item - item_first_palette) / 3) : int16_t(-1);
}

void draw_palette(WindowPtr dialog, int16_t item) {
    const int16_t k = palette_of_item(item);
    if (!g_open || g_open->dialog != dialog || k < 0) return;
    const Rect box = item_box(item);
    const int16_t visible = int16_t((box.bottom - box.top - 1) / kRowHeight);
    list_node* list = &g_open->palettes[k];
    list_node* n = list->next;
    for (int16_t skip = 0; skip < g_open->first_row[k] && n != list; ++skip)
        n = n->next;
    set_dialog_font();
    bool first_empty = true;
    for (int16_t row = 0; row < visible; ++row) {
        const Rect r{int16_t(box.top + row * kRowHeight), box.left, int16_t(box.top + (row + 1) * kRowHeight),
                     box.right};
        const bool has = n != list;
        const bool selected = has && token_of(n)->selected;
        set_fore_color24(selected ? kSelectedRowColour : kRowColour);
        paint_rect(&r);
        // Below the last token only the first empty row has its separator.
        const bool separator = row > 0 && (has || first_empty);
        if (!has) first_empty = false;
        if (separator) {
            set_fore_color24(kSeparatorColour);
            move_to(r.left, r.top);
            line_to(int16_t(r.right - 1), r.top);
        }
        if (has) {
            Str255 shown{};
            copy_pstring(shown, token_of(n)->name);
            (void)truncate_pstring_to_width(shown, int16_t(r.right - r.left - 6));
            set_fore_color24(0x000000);
            move_to(int16_t(r.left + 4), int16_t(r.bottom - 3));
            draw_string(shown);
            // The selected row's name in bold: the text has no bold face, so it is drawn again a pixel on.
            if (selected) {
                move_to(int16_t(r.left + 5), int16_t(r.bottom - 3));
                draw_string(shown);
            }
            n = n->next;
        }
    }
    set_fore_color24(0x000000);
}

int16_t visible_rows(int16_t k) {
    const Rect box = item_box(int16_t(item_first_palette + 3 * k));
    return int16_t((box.bottom - box.top - 1) / kRowHeight);
}

// The scroll bar's range: 0 to the rows that do not fit; the first visible row is pulled back within it.
int16_t scroll_maximum(int16_t k) {
    const int16_t count = int16_t(list_count(&g_open->palettes[k]));
    return std::max<int16_t>(0, int16_t(count - visible_rows(k)));
}

constexpr int16_t kArrowHeight = 15;

// The thumb's top for a first visible row: the track between the arrows, less the thumb itself.
int16_t thumb_top(const Rect& bar, int16_t first, int16_t maximum) {
    const int16_t track = int16_t(bar.bottom - bar.top - 3 * kArrowHeight);
    return int16_t(bar.top + kArrowHeight + track * first / maximum);
}

bool inside(const Rect& r, Point p) {
    return p.v >= r.top && p.v < r.bottom && p.h >= r.left && p.h < r.right;
}

// A palette's scroll bar: arrows at both ends and a thumb at the first visible row; grey when inactive.
void draw_scroll_bar(WindowPtr dialog, int16_t item) {
    if (!g_open || g_open->dialog != dialog) return;
    const int16_t k = int16_t((item - item_first_palette - 1) / 3);
    const Rect box = item_box(item);
    const int16_t maximum = scroll_maximum(k);
    g_open->first_row[k] = std::min(g_open->first_row[k], maximum);
    set_fore_color24(maximum > 0 ? 0xF0F0F0 : 0xD0D0D0);
    paint_rect(&box);
    set_fore_color24(0x000000);
    frame_rect(&box);
    if (maximum <= 0) return;
    const Rect up{box.top, box.left, int16_t(box.top + kArrowHeight), box.right};
    const Rect down{int16_t(box.bottom - kArrowHeight), box.left, box.bottom, box.right};
    frame_rect(&up);
    frame_rect(&down);
    // A small solid triangle in each arrow, pointing the way it scrolls.
    const int16_t mid = int16_t((box.left + box.right) / 2);
    for (int16_t row = 0; row < 4; ++row) {
        const int16_t top_v = int16_t(up.top + 5 + row), bottom_v = int16_t(down.bottom - 6 - row);
        move_to(int16_t(mid - row), top_v);
        line_to(int16_t(mid + row), top_v);
        move_to(int16_t(mid - row), bottom_v);
        line_to(int16_t(mid + row), bottom_v);
    }
    const int16_t at = thumb_top(box, g_open->first_row[k], maximum);
    const Rect thumb{at, int16_t(box.left + 2), int16_t(at + kArrowHeight), int16_t(box.right - 2)};
    set_fore_color24(0x909090);
    paint_rect(&thumb);
    set_fore_color24(0x000000);
}

// The palettes' and formula line's titles, centred over their items with the baseline 2 above the bottom.
void draw_title(WindowPtr dialog, int16_t item) {
    static const int16_t kTitleOf[][2] = {{10, 15}, {13, 16}, {16, 17}, {19, 18}, {22, 20}, {24, 19}};
    for (const auto& t : kTitleOf) {
        if (t[0] != item) continue;
        Str255 text{};
        get_indexed_pstring(text, kFormulaMessageList, t[1]);
        const Rect box = dialog_item_box(dialog, item);
        set_dialog_font();
        set_fore_color24(0x000000);
        move_to(int16_t((box.left + box.right - get_pstring_width(text)) / 2), int16_t(box.bottom - 2));
        draw_string(text);
    }
}

void draw_preview_item(WindowPtr, int16_t) {
    if (preview_hooks.draw) preview_hooks.draw();
}

void redraw_item(int16_t item) {
    if (!g_open) return;
    const Rect box = item_box(item);
    invalidate_window_rect(g_open->dialog, &box);
}

void redraw_formula_line() {
    redraw_item(item_formula_line);
}

// Sets palette k's first visible row and draws the palette and its bar at once, so that the rows follow
// the mouse while the button is held.
void show_first_row(int16_t k, int16_t first) {
    first = std::clamp<int16_t>(first, 0, scroll_maximum(k));
    if (first == g_open->first_row[k]) return;
    g_open->first_row[k] = first;
    saved_port keep;
    set_port(g_open->dialog);
    const int16_t palette = int16_t(item_first_palette + 3 * k);
    draw_palette(g_open->dialog, palette);
    draw_scroll_bar(g_open->dialog, int16_t(palette + 1));
    win32_present();
}

// Where the mouse is now, local to the dialog, and the time; once the button has gone up (`released`),
// the release's own point and time (the mouse-up stays queued for the dialog loop to drop).
Point mouse_while_held(bool* released, uint32_t* when) {
    *released = !is_mouse_still_down();
    *when = get_ticks();
    Point at{};
    if (*released) {
        for (event_queue_entry* e = get_event_queue()->head; e; e = e->next)
            if (e->kind == mouse_up_event) {
                at = e->where;
                *when = e->when;
                global_to_local(&at);
                return at;
            }
    }
    get_mouse(&at);
    return at;
}

// A press on a palette's scroll bar until the button goes up. An arrow scrolls one row at the press and,
// held over it, one more each kArrowRepeatTicks once kArrowDelayTicks have passed, counted up to the
// release's own time, so that a quick hand gets the same steps as a slow program. The areas beside the
// thumb scroll two rows; the thumb follows the mouse and sets the first visible row where it stands.
void scroll_bar_click(int16_t k, const event_record& event, Point local) {
    constexpr int32_t kArrowDelayTicks = 12, kArrowRepeatTicks = 3;
    const int16_t item = int16_t(item_first_palette + 3 * k + 1);
    const Rect bar = item_box(item);
    const int16_t maximum = scroll_maximum(k);
    if (maximum <= 0) return;
    const int16_t start_row = g_open->first_row[k];
    const int16_t thumb = thumb_top(bar, start_row, maximum);
    const Rect up{bar.top, bar.left, int16_t(bar.top + kArrowHeight), bar.right};
    const Rect down{int16_t(bar.bottom - kArrowHeight), bar.left, bar.bottom, bar.right};
    saved_port keep;
    set_port(g_open->dialog);
    if (local.v >= thumb + kArrowHeight && !inside(down, local)) {
        show_first_row(k, int16_t(start_row + 2));
    } else if (local.v < thumb && !inside(up, local)) {
        show_first_row(k, int16_t(start_row - 2));
    } else if (inside(up, local) || inside(down, local)) {
        const Rect arrow = inside(up, local) ? up : down;
        const int16_t step = inside(up, local) ? -1 : 1;
        show_first_row(k, int16_t(start_row + step));
        uint32_t due = event.when + kArrowDelayTicks;
        for (;;) {
            bool released = false;
            uint32_t now = 0;
            const Point at = mouse_while_held(&released, &now);
            if (!inside(arrow, at)) {
                // Off the arrow the repeat waits; back on it, it starts again after one interval.
                if (ticks_reached(now, due)) due = now + kArrowRepeatTicks;
            } else if (ticks_reached(now, due)) {
                const int32_t steps = 1 + ticks_between(due, now) / kArrowRepeatTicks;
                show_first_row(k,
                               int16_t(std::clamp<int32_t>(g_open->first_row[k] + step * steps, 0, maximum)));
                due += uint32_t(steps * kArrowRepeatTicks);
            }
            if (released) break;
            wait_ticks(1);
        }
    } else {
        // The thumb: moved by as many rows as the pixels it travelled, rounded, within the range.
        const int32_t track = bar.bottom - bar.top - 3 * kArrowHeight;
        for (;;) {
            bool released = false;
            uint32_t now = 0;
            const Point at = mouse_while_held(&released, &now);
            if (track > 0) {
                const int32_t moved = (at.v - local.v) * maximum;
                const int32_t rows = (moved >= 0 ? moved + track / 2 : moved - track / 2) / track;
                show_first_row(k, int16_t(std::clamp<int32_t>(start_row + rows, 0, maximum)));
            }
            if (released) break;
            wait_ticks(1);
        }
    }
    redraw_item(item);
    redraw_item(int16_t(item - 1));
}

// Inserts a copy of the token after `after`, selected alone.
void insert_token_copy(list_node* after, const formula_token* t) {
    formula_token* copy = copy_formula_token(t);
    if (!copy) return;
    deselect_all(current_formula());
    copy->selected = 1;
    list_insert_after(after, as_node(copy));
    redraw_item(item_formula_line);
}

// The boundary nearest x: before the first token whose middle lies right of x, else after the last.
list_node* insertion_point(int16_t x) {
    const Rect line = item_box(item_formula_line);
    int16_t left = int16_t(line.left + 4);
    list_node* formula = current_formula();
    for (list_node* n = formula->next; n != formula; n = n->next) {
        const Rect box = token_box(line, left, token_of(n));
        if (box.left + (box.right - box.left) / 2 + 1 > x) return n->prev;
        left = box.right;
    }
    return formula->prev;
}

constexpr int16_t kHelpDialog = 186;
constexpr int16_t kLastHelpName = 103;

// Help on a token (dialog 186): items 2 to 4 show item n of string lists 13 to 15; 5 steps down (not
// below 1), 6 up (not above 103); 1 closes.
void show_token_help(int16_t n) {
    WindowPtr help = open_centered_dialog(kHelpDialog, nullptr, window_in_front());
    if (!help) return;
    auto show = [&] {
        for (int16_t i = 0; i < 3; ++i) {
            Str255 text{};
            if (n > 0) get_indexed_pstring(text, int16_t(kFormulaNameList + i), n);
            set_dialog_item_text(help, int16_t(2 + i), text);
        }
    };
    show();
    show_modal_dialog(help);
    for (;;) {
        int16_t item = 0;
        const dialog_step step = next_dialog_step(help, &item);
        if (step == dialog_step::end || (step == dialog_step::item && (item == 1 || item == 2))) break;
        if (step != dialog_step::item) continue;
        if (item == 5) n = std::max<int16_t>(1, int16_t(n - 1));
        if (item == 6) n = std::min<int16_t>(kLastHelpName, int16_t(n + 1));
        show();
    }
    close_dialog(help);
}

// The hint after an argument separator or opening parenthesis, by the code of the token before it.
int16_t hint_after(int16_t code) {
    switch (code) {
    case formula_close_paren:
        return 21;
    case formula_assign:
        return 25;
    case formula_add:
        return 22;
    case formula_multiply:
        return 23;
    case formula_divide:
        return 24;
    case formula_add_assign:
        return 26;
    case formula_subtract_assign:
        return 27;
    case formula_multiply_assign:
        return 28;
    case formula_divide_assign:
        return 29;
    default:
        return 0;
    }
}

// Follows the mouse until it is released; the point where it went up.
// The left edge of the boundary insertion_point gives, for the insertion mark.
int16_t boundary_left(list_node* mark) {
    const Rect line = item_box(item_formula_line);
    int16_t left = int16_t(line.left + 4);
    list_node* formula = current_formula();
    for (list_node* n = formula->next; n != formula; n = n->next) {
        if (n->prev == mark) return left;
        left = token_box(line, left, token_of(n)).right;
    }
    return left;
}

// The drag's feedback, drawn and taken away again in pen mode 10: a grey outline as wide as the token's name
// plus 1 and 13 high centred on the mouse, and over the formula line the insertion mark.
void draw_drag_feedback(Point at, int16_t width) {
    pen_mode(pen_mode_xor);
    pen_pattern_grey(true);
    const Rect outline{int16_t(at.v - 6), int16_t(at.h - width / 2), int16_t(at.v + 7),
                       int16_t(at.h + (width + 1) / 2)};
    frame_rect(&outline);
    const Rect line = item_box(item_formula_line);
    if (inside(line, at)) {
        const int16_t x = boundary_left(insertion_point(at.h));
        move_to(x, int16_t(line.top + 1));
        line_to(x, int16_t(line.bottom - 6));
    }
    pen_normal();
}

// Follows the mouse with the drag's feedback until it is released; the point where it went up.
Point track_to_release(const formula_token* dragged) {
    saved_port keep;
    set_port(g_open->dialog);
    set_dialog_font();
    const int16_t width = int16_t(get_pstring_width(dragged->name) + 1);
    Point now{};
    get_mouse(&now);
    draw_drag_feedback(now, width);
    for (;;) {
        int16_t result = 0;
        Point next{};
        wait_mouse_change(reinterpret_cast<layer_port*>(g_open->dialog), &next, &result);
        draw_drag_feedback(now, width);
        now = next;
        if (result != 5) return now;
        draw_drag_feedback(now, width);
    }
}

// Redraws the formula line at once and runs the hint pass over it.
void draw_line_and_hints() {
    saved_port keep;
    set_port(g_open->dialog);
    draw_formula_line(g_open->dialog, item_formula_line);
    draw_formula_hints();
}

void palette_click(int16_t k, const event_record& event, Point local) {
    const Rect box = item_box(int16_t(item_first_palette + 3 * k));
    const int16_t row = int16_t(g_open->first_row[k] + (local.v - box.top) / kRowHeight);
    list_node* list = &g_open->palettes[k];
    list_node* n = list->next;
    for (int16_t i = 0; i < row && n != list; ++i)
        n = n->next;
    if (n == list) return;
    formula_token* t = token_of(n);
    if (!t->selected) {
        for (list_node& p : g_open->palettes)
            deselect_all(&p);
        t->selected = 1;
        for (int16_t i = 0; i < kFormulaPalettes; ++i)
            redraw_item(int16_t(item_first_palette + 3 * i));
    }
    const uint32_t now = event.when;
    const bool twice = row == g_open->last_click.row && ticks_between(g_open->last_click.ticks, now) >= 0 &&
                       ticks_between(g_open->last_click.ticks, now) <= int32_t(get_double_click_time()) &&
                       std::abs(local.h - g_open->last_click.at.h) <= 3 &&
                       std::abs(local.v - g_open->last_click.at.v) <= 3;
    g_open->last_click = dialog_state::click_memory{now, local, row};
    g_open->last_selected = t;
    g_open->last_item = int16_t(item_first_palette + 3 * k);
    if (twice) {
        show_token_help(formula_name_index(t->code));
        return;
    }
    if (event.modifiers & kOption) {
        insert_token_copy(current_formula()->prev, t);
        return;
    }
    // A drag: released over the formula line, a copy goes in at the nearest boundary.
    const Point up = track_to_release(t);
    if (!inside(item_box(item_formula_line), up)) return;
    insert_token_copy(insertion_point(up.h), t);
    // The line is drawn at once so that the hints stand on it.
    draw_line_and_hints();
}

void formula_line_click(const event_record& event, Point local) {
    const bool shift = (event.modifiers & kShift) != 0;
    list_node* formula = current_formula();
    if (!shift) deselect_all(formula);
    const Rect line = item_box(item_formula_line);
    int16_t left = int16_t(line.left + 4);
    list_node* hit = nullptr;
    for (list_node* n = formula->next; n != formula; n = n->next) {
        const Rect box = token_box(line, left, token_of(n));
        if (inside(box, local)) {
            token_of(n)->selected = shift ? uint8_t(!token_of(n)->selected) : uint8_t(1);
            hit = n;
            break;
        }
        left = box.right;
    }
    redraw_item(item_formula_line);
    if (shift || !hit) return;
    // A drag: released over the line, the token moves to the nearest boundary (with the option key a copy
    // goes there); dropped right before or after itself, nothing moves.
    const Point up = track_to_release(token_of(hit));
    if (!inside(line, up)) return;
    list_node* mark = insertion_point(up.h);
    if (event.modifiers & kOption) {
        insert_token_copy(mark, token_of(hit));
    } else if (mark != hit && mark != hit->prev) {
        list_remove(hit);
        list_insert_after(mark, hit);
    }
    draw_line_and_hints();
}

void delete_selected_tokens() {
    list_node* formula = current_formula();
    bool any = false;
    for (list_node* n = formula->next; n != formula;) {
        list_node* next = n->next;
        if (token_of(n)->selected) {
            list_remove_and_free(n);
            any = true;
        }
        n = next;
    }
    if (any) redraw_item(item_formula_line);
}

// The dialog's own look at the presses and keys before the dialog gets them.
bool look(event_record* event, int16_t* item) {
    *item = 0;
    if (!g_open) return false;
    if (event->kind == mouse_down_event) {
        Point local{};
        if (!event_in_window_content(*event, g_open->dialog, &local)) return false;
        for (int16_t k = 0; k < kFormulaPalettes; ++k) {
            if (inside(item_box(int16_t(item_first_palette + 3 * k)), local)) {
                palette_click(k, *event, local);
                return true;
            }
            if (inside(item_box(int16_t(item_first_palette + 3 * k + 1)), local)) {
                scroll_bar_click(k, *event, local);
                return true;
            }
        }
        if (inside(item_box(item_formula_line), local)) {
            formula_line_click(*event, local);
            return true;
        }
        if (inside(item_box(item_preview), local)) return preview_hooks.click && preview_hooks.click(*event);
        return false;
    }
    if (event->kind == key_down_event || event->kind == auto_key_event) {
        const uint8_t key = uint8_t(event->message & 0xFF);
        if (key == 8 || key == 127) {
            delete_selected_tokens();
            return true;
        }
        if (key == 9) {
            if (recall_formula_history()) redraw_item(item_formula_line);
            return true;
        }
    }
    return false;
}

// Compiles and remembers the formula for Apply and Preview; null code when it does not compile.
bool compile_for_run(const formula_instruction** code, int16_t* count) {
    set_cursor_by_id(cursor_watch, false);
    if (!compile_formula(current_formula(), code, count)) return false;
    push_formula_history();
    return true;
}

enum class run_outcome { stay, leave };

// Apply (with the undo step) or Preview (without): the areas to the preview, then for Apply the run.
run_outcome run_from_dialog(bool apply) {
    const formula_instruction* code = nullptr;
    int16_t count = 0;
    if (!compile_for_run(&code, &count)) return run_outcome::stay;
    canvas* c = current_canvas;
    if (!c) return run_outcome::leave;
    set_user_abort_latched(false);
    const formula_document_steps& steps = installed_formula_document_steps();
    formula_area target, second;
    if (!steps.begin || !steps.end || !steps.begin(c, apply, &target, &second)) return run_outcome::stay;
    const formula_area* second_area = second.picture ? &second : nullptr;
    if (preview_hooks.render) preview_hooks.render(&target, second_area, code, count);
    if (preview_hooks.draw) preview_hooks.draw();
    bool done = true;
    if (apply) done = run_formula(&target, second_area, code, count);
    const bool aborted = user_abort_latched();
    if (aborted) set_user_abort_latched(false);
    // A stopped or failed Apply takes its step back with what it wrote.
    if (apply) steps.end(c, done && !aborted);
    if (aborted) return run_outcome::leave;
    set_cursor_by_id(-1, false);
    return run_outcome::stay;
}

void end_formula_with_end_token() {
    list_node* formula = current_formula();
    if (!list_is_empty(formula) && token_of(formula->prev)->code == formula_end) return;
    formula_token end{};
    end.code = formula_end;
    end.list = 1;
    (void)append_formula_token(formula, &end);
}

// The drawing procedure of the dialog's user items 7 to 25 (none for 23).
user_item_proc item_drawer(int16_t item) {
    if (item == item_formula_line) return draw_formula_line;
    if (item == item_preview) return draw_preview_item;
    if (item == item_formula_title) return draw_title;
    if (item < item_first_palette || item > item_first_palette + 3 * kFormulaPalettes - 1) return nullptr;
    switch ((item - item_first_palette) % 3) {
    case 0:
        return draw_palette;
    case 1:
        return draw_scroll_bar;
    default:
        return draw_title;
    }
}

} // namespace formula_dialog_parts

using namespace formula_dialog_parts;

void draw_formula_hints() {
    if (!g_open) return;
    const Rect line = item_box(item_formula_line);
    int16_t left = int16_t(line.left + 4);
    list_node* formula = current_formula();
    for (list_node* n = formula->next; n != formula; n = n->next) {
        const formula_token* t = token_of(n);
        if (t->code == formula_end) return;
        const int16_t after = int16_t(left + name_width(t->name) + 1);
        if (t->code == formula_argument_separator || t->code == formula_open_paren) {
            if (n->prev == formula) {
                if (t->code == formula_open_paren)
                    draw_formula_hint(30, left);
                else
                    draw_formula_hint(32, after);
            } else if (const int16_t hint = hint_after(token_of(n->prev)->code)) {
                draw_formula_hint(hint, after);
            }
        }
        left = after;
    }
}

int16_t formula_name_index(int16_t code) {
    for (size_t i = 0; i < std::size(kVariableCodes); ++i)
        if (kVariableCodes[i] == code) return int16_t(i + 1);
    for (const palette_entry& e : kOperatorEntries)
        if (e.code == code) return e.name;
    for (const palette_entry& e : kFunctionEntries)
        if (e.code == code) return e.name;
    return 0;
}

void set_formula_preview_hooks(const formula_preview_hooks& hooks) {
    preview_hooks = hooks;
}

WindowPtr open_formula_dialog() {
    return g_open ? g_open->dialog : nullptr;
}

bool build_formula_palette(int16_t k, list_node* into) {
    auto add = [&](int16_t code, int16_t value, int16_t name_index) {
        formula_token t{};
        t.code = code;
        t.value = value;
        t.list = uint8_t(k);
        get_indexed_pstring63(t.name, kFormulaNameList, name_index);
        t.name[0] = std::min<uint8_t>(t.name[0], kFormulaNameBytes - 1);
        return append_formula_token(into, &t);
    };
    switch (k) {
    case 0:
        for (size_t i = 0; i < std::size(kVariableCodes); ++i)
            if (!add(kVariableCodes[i], 0, int16_t(i + 1))) return false;
        return true;
    case 1:
        for (const palette_entry& e : kOperatorEntries)
            if (!add(e.code, e.value, e.name)) return false;
        return true;
    case 2:
        for (const palette_entry& e : kFunctionEntries)
            if (!add(e.code, e.value, e.name)) return false;
        return true;
    case 3:
        for (const palette_entry& e : kNumberEntries)
            if (!add(e.code, e.value, e.name)) return false;
        return true;
    case 4:
        for (int16_t n = 95; n <= 103; ++n)
            if (!add(formula_user_variable, 0, n)) return false;
        return true;
    default:
        return false;
    }
}

bool run_formula_dialog() {
    clear_formula();
    reset_formula_history_cursor();
    WindowPtr dialog = open_centered_dialog(kFormulaDialog, nullptr, window_in_front());
    if (!dialog) return false;
    dialog_state state;
    state.dialog = dialog;
    for (list_node& p : state.palettes)
        list_init(&p);
    dialog_state* const outer = g_open;
    g_open = &state;
    // The compiler draws its messages on the formula line while the dialog is open.
    state.mode.first_left = int16_t(dialog_item_box(dialog, item_formula_line).left + 4);
    state.mode.name_width = name_width;
    state.mode.draw_message = draw_message;
    set_formula_dialog_mode(&state.mode);
    set_formula_changed_proc(redraw_formula_line);
    for (int16_t item = item_formula_line; item <= item_preview; ++item) {
        if (item == 23) continue;
        const Rect box = dialog_item_box(dialog, item);
        const user_item_proc proc = item_drawer(item);
        if (proc) set_dialog_item(dialog, item, user_item, proc, &box);
    }
    for (int16_t k = 0; k < kFormulaPalettes; ++k)
        if (!build_formula_palette(k, &state.palettes[k])) break;
    if (preview_hooks.attach) preview_hooks.attach(dialog, item_preview, current_canvas);
    show_modal_dialog(dialog);

    bool accepted = false;
    for (;;) {
        event_record event{};
        int16_t item = 0;
        const dialog_step step = next_dialog_step(dialog, &item, &event, look);
        if (step == dialog_step::end) break;
        if (step == dialog_step::other || item == 0) continue;
        if (item == item_ok) {
            end_formula_with_end_token();
            accepted = true;
            break;
        }
        if (item == item_cancel) break;
        if (item == item_help && state.last_selected)
            show_token_help(formula_name_index(state.last_selected->code));
        if (item == item_save) (void)save_formula();
        if (item == item_load) choose_formula_to_load();
        if ((item == item_apply || item == item_preview_button) &&
            run_from_dialog(item == item_apply) == run_outcome::leave)
            break;
    }
    // Every way out: the dialog forgotten (the compiler leaves dialog mode), the palettes freed.
    set_formula_changed_proc(nullptr);
    set_formula_dialog_mode(nullptr);
    if (preview_hooks.detach) preview_hooks.detach();
    free_palettes(state);
    g_open = outer;
    close_dialog(dialog);
    return accepted;
}
