#include "Platform/DAR32_14/dar_controls.h"

#include <algorithm>
#include <new>
#include <vector>

#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_font_numbers.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_menus.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_text.h"
#include "Platform/DAR32_14/dar_widget_drawing.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"

namespace {

// Every live control in the order it was made; a window finds its own by the owner field.
std::vector<layer_control*>& controls() {
    static auto* list = new std::vector<layer_control*>;
    return *list;
}

// Controls whose window was disposed while the program still held them: in no window, drawn, hit or
// tracked by nothing, and kept until the program disposes of them, so that the handles it holds stay
// safe to read and to dispose of (their memory is never taken by a new control meanwhile).
std::vector<layer_control*>& released() {
    static auto* list = new std::vector<layer_control*>;
    return *list;
}

void free_control(layer_control* c) {
    if (c->owns_menu) free_menu(c->menu);
    delete c;
}

bool contains(const Rect& r, Point p) {
    return p.v >= r.top && p.v < r.bottom && p.h >= r.left && p.h < r.right;
}

bool is_vertical(const layer_control& c) {
    return (c.bounds.bottom - c.bounds.top) >= (c.bounds.right - c.bounds.left);
}

// The thumb's square inside the bar, between the two 15-pixel arrows; empty without a range.
Rect thumb_rect(const layer_control& c) {
    const bool vertical = is_vertical(c);
    const int thickness = vertical ? c.bounds.right - c.bounds.left : c.bounds.bottom - c.bounds.top;
    const int length = vertical ? c.bounds.bottom - c.bounds.top : c.bounds.right - c.bounds.left;
    const int track = length - 2 * thickness - thickness;
    if (c.maximum <= c.minimum || track <= 0) return Rect{0, 0, 0, 0};
    const int offset =
        thickness + static_cast<int>(int64_t{c.value - c.minimum} * track / (c.maximum - c.minimum));
    if (vertical) {
        const int16_t top = static_cast<int16_t>(c.bounds.top + offset);
        return Rect{top, c.bounds.left, static_cast<int16_t>(top + thickness), c.bounds.right};
    }
    const int16_t left = static_cast<int16_t>(c.bounds.left + offset);
    return Rect{c.bounds.top, left, c.bounds.bottom, static_cast<int16_t>(left + thickness)};
}

} // namespace

ControlHandle new_control(layer_window* owner, const Rect* bounds, ConstStringPtr title, bool visible,
                          int16_t value, int16_t minimum, int16_t maximum, int16_t definition,
                          int32_t reference) {
    auto* c = new (std::nothrow) layer_control;
    if (!c) return nullptr;
    c->owner = owner;
    if (bounds) c->bounds = *bounds;
    c->definition = definition;
    c->minimum = minimum;
    c->maximum = std::max(minimum, maximum);
    c->value = std::clamp(value, c->minimum, c->maximum);
    c->reference = reference;
    c->visible = visible ? 1 : 0;
    set_control_title(c, title);
    controls().push_back(c);
    return c;
}

void dispose_control(ControlHandle c) {
    if (!c) return;
    // Only handles the layer gave out and still keeps are freed: found by address, never read before.
    for (auto* list : {&controls(), &released()}) {
        const auto it = std::find(list->begin(), list->end(), c);
        if (it == list->end()) continue;
        list->erase(it);
        free_control(c);
        return;
    }
}

void kill_controls(layer_window* owner) {
    auto& list = controls();
    for (auto it = list.begin(); it != list.end();) {
        if ((*it)->owner == owner) {
            free_control(*it);
            it = list.erase(it);
        } else {
            ++it;
        }
    }
}

void release_window_controls(layer_window* owner) {
    if (!owner) return;
    auto& list = controls();
    for (auto it = list.begin(); it != list.end();) {
        layer_control* c = *it;
        if (c->owner != owner) {
            ++it;
            continue;
        }
        it = list.erase(it);
        if (c->owns_menu) free_menu(c->menu);
        c->menu = nullptr;
        c->owns_menu = false;
        c->owner = nullptr;
        c->visible = 0;
        released().push_back(c);
    }
}

ControlHandle next_control(layer_window* owner, ControlHandle after) {
    const auto& list = controls();
    auto it = list.begin();
    if (after) {
        it = std::find(list.begin(), list.end(), after);
        if (it == list.end()) return nullptr;
        ++it;
    }
    for (; it != list.end(); ++it)
        if ((*it)->owner == owner) return *it;
    return nullptr;
}

int32_t get_control_reference(ControlHandle c) {
    return c ? c->reference : 0;
}
int16_t get_control_value(ControlHandle c) {
    return c ? c->value : 0;
}
void set_control_value(ControlHandle c, int16_t value) {
    if (!c) return;
    const int16_t pinned = std::clamp(value, c->minimum, c->maximum);
    if (pinned == c->value) return;
    c->value = pinned;
    // Scroll bars wait for their window's next drawing, as for their highlight.
    if (c->definition != scroll_bar_definition && c->owner && c->owner->visible) draw_control(c);
}
int16_t get_control_minimum(ControlHandle c) {
    return c ? c->minimum : 0;
}
int16_t get_control_maximum(ControlHandle c) {
    return c ? c->maximum : 0;
}
void set_control_maximum(ControlHandle c, int16_t maximum) {
    if (!c) return;
    c->maximum = std::max(c->minimum, maximum);
    c->value = std::clamp(c->value, c->minimum, c->maximum);
}
void set_control_highlight(ControlHandle c, uint8_t highlight) {
    if (!c || c->highlight == highlight) return;
    c->highlight = highlight;
    // Buttons show their new state at once; scroll bars wait for their window's next drawing.
    if (c->definition != scroll_bar_definition) draw_control(c);
}
uint8_t get_control_highlight(ControlHandle c) {
    return c ? c->highlight : control_inactive;
}
void set_control_title(ControlHandle c, ConstStringPtr title) {
    if (!c) return;
    c->title[0] = 0;
    if (title) std::copy(title, title + title[0] + 1, c->title);
}
void get_control_title(ControlHandle c, StringPtr title) {
    title[0] = 0;
    if (c) std::copy(c->title, c->title + c->title[0] + 1, title);
}
void hide_control(ControlHandle c) {
    if (c) c->visible = 0;
}
void show_control(ControlHandle c) {
    if (c) c->visible = 1;
}

void move_control(ControlHandle c, int16_t h, int16_t v) {
    if (!c) return;
    const int16_t height = static_cast<int16_t>(c->bounds.bottom - c->bounds.top);
    const int16_t width = static_cast<int16_t>(c->bounds.right - c->bounds.left);
    c->bounds = Rect{v, h, static_cast<int16_t>(v + height), static_cast<int16_t>(h + width)};
}

void resize_control(ControlHandle c, int16_t width, int16_t height) {
    if (!c) return;
    c->bounds.bottom = static_cast<int16_t>(c->bounds.top + height);
    c->bounds.right = static_cast<int16_t>(c->bounds.left + width);
}

namespace {

void draw_scroll_bar(const layer_control& c) {
    set_fore_color24(c.highlight == control_inactive ? 0xE0E0E0 : 0xC8C8C8);
    paint_rect(&c.bounds);
    set_fore_color24(0x000000);
    frame_rect(&c.bounds);
    if (c.highlight == control_inactive) return;
    const Rect thumb = thumb_rect(c);
    if (thumb.bottom > thumb.top) {
        set_fore_color24(0x808080);
        paint_rect(&thumb);
        set_fore_color24(0x000000);
    }
}

uint32_t title_colour(const layer_control& c) {
    return c.highlight == control_inactive ? dar_widgets::grey_text : dar_widgets::text;
}

void draw_push_button(const layer_control& c) {
    using namespace dar_widgets;
    const bool pressed = c.highlight == in_button;
    fill(c.bounds, face);
    draw_edge(c.bounds, !pressed);
    const int16_t shift = pressed ? 1 : 0;
    const int16_t width = text_width(c.title);
    const int16_t h = int16_t((c.bounds.left + c.bounds.right - width) / 2 + shift);
    draw_text(c.title, h, int16_t(centred_baseline(c.bounds) + shift), title_colour(c));
}

// The box or circle of a check box or radio button: 13 pixels square at the left, centred vertically.
Rect mark_box(const layer_control& c) {
    const int16_t top = int16_t((c.bounds.top + c.bounds.bottom - 13) / 2);
    return Rect{top, c.bounds.left, int16_t(top + 13), int16_t(c.bounds.left + 13)};
}

void draw_check_box(const layer_control& c) {
    using namespace dar_widgets;
    fill(c.bounds, face);
    const Rect box = mark_box(c);
    const bool pressed = c.highlight == in_check_box;
    fill(box, pressed || c.highlight == control_inactive ? face : field);
    draw_edge(box, false);
    if (c.value != 0) {
        // A tick of three strokes: down from the left, then up to the right.
        set_fore_color24(title_colour(c));
        for (int16_t i = 0; i < 3; ++i) {
            move_to(int16_t(box.left + 3), int16_t(box.top + 5 + i));
            line_to(int16_t(box.left + 5), int16_t(box.top + 7 + i));
            line_to(int16_t(box.left + 9), int16_t(box.top + 3 + i));
        }
        set_fore_color24(text);
    }
    draw_text(c.title, int16_t(box.right + 5), centred_baseline(c.bounds), title_colour(c));
}

void draw_radio_button(const layer_control& c) {
    using namespace dar_widgets;
    fill(c.bounds, face);
    Rect box = mark_box(c);
    const bool pressed = c.highlight == in_check_box;
    set_fore_color24(shadow);
    paint_oval(&box);
    Rect inner = box;
    inset_rect(&inner, 1, 1);
    set_fore_color24(pressed || c.highlight == control_inactive ? face : field);
    paint_oval(&inner);
    if (c.value != 0) {
        Rect dot = box;
        inset_rect(&dot, 4, 4);
        set_fore_color24(title_colour(c));
        paint_oval(&dot);
    }
    set_fore_color24(text);
    draw_text(c.title, int16_t(box.right + 5), centred_baseline(c.bounds), title_colour(c));
}

// A sunken white box with the chosen item's text and a button with a downward arrow at the right.
void draw_popup(const layer_control& c) {
    using namespace dar_widgets;
    fill(c.bounds, field);
    draw_edge(c.bounds, false);
    const int16_t side = int16_t(c.bounds.bottom - c.bounds.top - 4);
    const Rect button{int16_t(c.bounds.top + 2), int16_t(c.bounds.right - 2 - side),
                      int16_t(c.bounds.bottom - 2), int16_t(c.bounds.right - 2)};
    fill(button, face);
    draw_edge(button, c.highlight != in_popup_menu);
    set_fore_color24(title_colour(c));
    const int16_t mid = int16_t((button.left + button.right) / 2),
                  top = int16_t((button.top + button.bottom) / 2 - 2);
    for (int16_t row = 0; row < 4; ++row) {
        move_to(int16_t(mid - 3 + row), int16_t(top + row));
        line_to(int16_t(mid + 3 - row), int16_t(top + row));
    }
    set_fore_color24(text);
    Str255 item;
    get_menu_item_text(c.menu, c.value, item);
    const int16_t limit = int16_t(button.left - c.bounds.left - 6);
    while (item[0] > 0 && text_width(item) > limit)
        --item[0];
    draw_text(item, int16_t(c.bounds.left + 4), centred_baseline(c.bounds), title_colour(c));
}

bool is_button_kind(int16_t definition) {
    return definition == push_button_definition || definition == check_box_definition ||
           definition == radio_button_definition;
}

int16_t part_of(const layer_control& c) {
    switch (c.definition) {
    case push_button_definition:
        return in_button;
    case check_box_definition:
    case radio_button_definition:
        return in_check_box;
    case popup_menu_definition:
        return in_popup_menu;
    default:
        return 0;
    }
}

} // namespace

void draw_control(ControlHandle c) {
    if (!c || !c->visible || !c->owner) return;
    saved_port keep;
    set_port(c->owner);
    switch (c->definition) {
    case push_button_definition:
        draw_push_button(*c);
        break;
    case check_box_definition:
        draw_check_box(*c);
        break;
    case radio_button_definition:
        draw_radio_button(*c);
        break;
    case popup_menu_definition:
        draw_popup(*c);
        break;
    default:
        draw_scroll_bar(*c);
        break;
    }
}

namespace {

// The list a pop-up menu opens: below a pop-up control (above when there is no room below), or at a
// point for track_popup_menu. keep: a global rectangle where a release keeps the list open for a second
// press (the control, or the press that opened the menu); keep_once: only the first release counts.
struct popup_list {
    MenuHandle menu = nullptr;
    WindowPtr window = nullptr;
    Rect keep{};
    bool keep_once = false;
    int16_t count = 0;
    int16_t highlighted = 0; // item number, 0 for none
    int16_t row = popup_list_row_height;
};

// A menu given a font of its own shows its items in it, in rows of the layer's height or taller when the
// size needs; else the layer's widget text.
int16_t list_row_height(MenuHandle menu) {
    int16_t font = 0, size = 0;
    if (!get_menu_font(menu, &font, &size)) return popup_list_row_height;
    return int16_t(std::clamp(size + 6, int(popup_list_row_height), 200));
}

// The port's font and size for the length of a scope; the menu's own meanwhile, when it has one.
struct menu_text_font {
    int16_t saved_font = get_text_font(), saved_size = get_text_size();
    bool own = false;
    explicit menu_text_font(MenuHandle menu) {
        int16_t font = 0, size = 0;
        own = get_menu_font(menu, &font, &size);
        if (!own) return;
        text_font(font);
        set_text_size(size);
    }
    ~menu_text_font() {
        text_font(saved_font);
        set_text_size(saved_size);
    }
};

int16_t item_text_width(MenuHandle menu, ConstStringPtr s) {
    const menu_text_font font(menu);
    return font.own ? get_pstring_width(s) : dar_widgets::text_width(s);
}

bool choosable(const popup_list& l, int16_t item) {
    return item >= 1 && item <= l.count && is_menu_item_enabled(l.menu, item) &&
           !is_menu_item_separator(l.menu, item);
}

Rect list_row(const popup_list& l, int16_t item) {
    const int16_t top = int16_t(1 + (item - 1) * l.row);
    return Rect{top, 1, int16_t(top + l.row), int16_t(l.window->port_rect.right - 1)};
}

void draw_list(const popup_list& l) {
    using namespace dar_widgets;
    saved_port keep;
    set_port(l.window);
    const Rect all = l.window->port_rect;
    fill(all, field);
    set_fore_color24(text);
    frame_rect(&all);
    for (int16_t i = 1; i <= l.count; ++i) {
        const Rect row = list_row(l, i);
        if (is_menu_item_separator(l.menu, i)) {
            const int16_t mid = int16_t((row.top + row.bottom) / 2);
            fill(Rect{mid, int16_t(row.left + 2), int16_t(mid + 1), int16_t(row.right - 2)}, shadow);
            continue;
        }
        const bool enabled = choosable(l, i);
        const bool lit = enabled && i == l.highlighted;
        if (lit) fill(row, selection);
        Str255 item;
        get_menu_item_text(l.menu, i, item);
        const uint32_t colour = lit ? selected_text : enabled ? text : grey_text;
        const menu_text_font font(l.menu);
        if (font.own) {
            const int16_t ascent = get_font_ascent(), descent = get_font_descent();
            set_fore_color24(colour);
            move_to(int16_t(row.left + 4),
                    int16_t(row.top + (row.bottom - row.top - ascent - descent) / 2 + ascent));
            draw_string(item);
            set_fore_color24(text);
        } else {
            draw_text(item, int16_t(row.left + 4), centred_baseline(row), colour);
        }
    }
}

// The item under a global point, 0 outside the list.
int16_t list_item_at(const popup_list& l, Point global) {
    const Point origin = port_global_origin(l.window);
    const Point p{int16_t(global.v - origin.v), int16_t(global.h - origin.h)};
    if (!contains(l.window->port_rect, p) || p.v < 1) return 0;
    const int16_t item = int16_t((p.v - 1) / l.row + 1);
    return item <= l.count ? item : 0;
}

void move_highlight(popup_list& l, int step) {
    for (int16_t i = int16_t(l.highlighted + step); i >= 1 && i <= l.count; i = int16_t(i + step))
        if (choosable(l, i)) {
            l.highlighted = i;
            return;
        }
}

int16_t popup_list_height(MenuHandle menu) {
    return int16_t(count_menu_items(menu) * list_row_height(menu) + 2);
}

// Opens the list of the menu in a frameless window of these global bounds, in front of all, and follows
// the mouse and keys until an item is chosen (its number) or the list is left (0): a release on an item
// chooses it, a release in the keep rectangle keeps the list open for a second press, a press elsewhere
// closes it; Up and Down move, Return and Enter choose, Escape closes.
popup_mouse_hook g_popup_hook = nullptr;
bool g_hook_this_list = false;

int16_t run_popup_list(MenuHandle menu, const Rect& bounds, const Rect& keep, bool keep_once,
                       int16_t current) {
    const bool hooked = g_hook_this_list;
    g_hook_this_list = false;
    popup_list l;
    l.menu = menu;
    l.keep = keep;
    l.keep_once = keep_once;
    l.count = count_menu_items(menu);
    if (l.count <= 0) return 0;
    l.row = list_row_height(menu);
    l.highlighted = current;
    l.window = new_window(&bounds, nullptr, true, plain_box_definition, window_in_front(), false, nullptr);
    if (!l.window) return 0;
    draw_list(l);
    int16_t chosen = 0;
    bool done = false;
    while (!done) {
        win32_present();
        pump_native_messages();
        if (hooked && g_popup_hook && g_popup_hook(get_global_mouse())) break;
        event_record e;
        const uint16_t mask = event_mask(mouse_down_event) | event_mask(mouse_up_event) |
                              event_mask(key_down_event) | event_mask(auto_key_event);
        const int16_t before = l.highlighted;
        if (get_next_event(mask, &e)) {
            const int16_t over = list_item_at(l, e.where);
            const bool in_keep = contains(l.keep, e.where);
            if (e.kind == mouse_down_event) {
                if (over == 0 && !in_keep) done = true;
                if (l.keep_once) l.keep = Rect{};
                if (over) l.highlighted = over;
            } else if (e.kind == mouse_up_event) {
                if (in_keep) {
                    if (l.keep_once) l.keep = Rect{};
                } else if (choosable(l, over)) {
                    chosen = over;
                    done = true;
                } else if (over == 0) {
                    done = true;
                }
            } else {
                const uint8_t ch = uint8_t(e.message & 0xFF);
                if (ch == 0x1E) move_highlight(l, -1);
                if (ch == 0x1F) move_highlight(l, 1);
                if ((ch == 0x0D || ch == 0x03) && choosable(l, l.highlighted)) chosen = l.highlighted;
                if (ch == 0x0D || ch == 0x03 || ch == 0x1B) done = true;
            }
        } else {
            if (const int16_t over = list_item_at(l, get_global_mouse())) l.highlighted = over;
            // Without a display nothing more can come once the injected input has run out.
            if (display::is_headless() && !display::current().has_pending()) break;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        }
        if (l.highlighted != before) draw_list(l);
    }
    dispose_window(l.window);
    return chosen;
}

// A pop-up control's list: below the control, above it when there is no room below.
int16_t run_control_list(ControlHandle c) {
    const Point origin = port_global_origin(c->owner);
    const int16_t height = popup_list_height(c->menu);
    int16_t top = int16_t(origin.v + c->bounds.bottom);
    if (top + height > GetSystemMetrics(SM_CYSCREEN)) top = int16_t(origin.v + c->bounds.top - height);
    const Rect bounds{top, int16_t(origin.h + c->bounds.left), int16_t(top + height),
                      int16_t(origin.h + c->bounds.right)};
    const Rect control{int16_t(origin.v + c->bounds.top), int16_t(origin.h + c->bounds.left),
                       int16_t(origin.v + c->bounds.bottom), int16_t(origin.h + c->bounds.right)};
    return run_popup_list(c->menu, bounds, control, false, c->value);
}

} // namespace

int16_t track_control(ControlHandle c, Point local, control_action_proc action) {
    if (!c || !c->owner || !c->visible || c->highlight == control_inactive || !contains(c->bounds, local))
        return 0;
    if (c->definition == popup_menu_definition) {
        saved_port keep;
        set_control_highlight(c, uint8_t(in_popup_menu));
        const int16_t chosen = run_control_list(c);
        set_control_highlight(c, control_active);
        if (chosen) set_control_value(c, chosen);
        return chosen ? in_popup_menu : 0;
    }
    if (!is_button_kind(c->definition)) return 0;
    const int16_t part = part_of(*c);
    saved_port keep;
    set_port(c->owner);
    bool inside = true;
    set_control_highlight(c, uint8_t(part));
    // The release decides: its own point when it is queued, else the mouse once the button is up. Input
    // that came after it stays queued for the program.
    for (;;) {
        pump_native_messages();
        event_record up;
        Point at = get_global_mouse();
        const bool released = get_next_event(event_mask(mouse_up_event), &up) || !is_mouse_button_down();
        if (released && up.kind == mouse_up_event) at = up.where;
        global_to_local(&at);
        const bool now_inside = contains(c->bounds, at);
        if (now_inside != inside) {
            inside = now_inside;
            set_control_highlight(c, inside ? uint8_t(part) : control_active);
        }
        if (action) action(c, inside ? part : 0);
        if (released) break;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
    set_control_highlight(c, control_active);
    return inside ? part : 0;
}

int16_t find_control(Point local, layer_window* owner, ControlHandle* out) {
    if (out) *out = nullptr;
    for (layer_control* c : controls()) {
        if (c->owner != owner || !c->visible || !contains(c->bounds, local)) continue;
        if (out) *out = c;
        if (c->definition != scroll_bar_definition) return part_of(*c) ? part_of(*c) : 1;
        const bool vertical = is_vertical(*c);
        const int thickness = vertical ? c->bounds.right - c->bounds.left : c->bounds.bottom - c->bounds.top;
        const int along = vertical ? local.v - c->bounds.top : local.h - c->bounds.left;
        const int length = vertical ? c->bounds.bottom - c->bounds.top : c->bounds.right - c->bounds.left;
        if (along < thickness) return in_up_button;
        if (along >= length - thickness) return in_down_button;
        const Rect thumb = thumb_rect(*c);
        if (contains(thumb, local)) return in_thumb;
        const int thumb_start = vertical ? thumb.top : thumb.left;
        return (vertical ? local.v : local.h) < thumb_start ? in_page_up : in_page_down;
    }
    return 0;
}

void set_popup_mouse_hook(popup_mouse_hook hook) {
    g_popup_hook = hook;
}

int32_t track_popup_menu(MenuHandle menu, int16_t top, int16_t left, int16_t current_item) {
    if (!menu || count_menu_items(menu) <= 0) return 0;
    const int16_t count = count_menu_items(menu);
    int16_t width = 60;
    for (int16_t i = 1; i <= count; ++i) {
        Str255 text;
        get_menu_item_text(menu, i, text);
        width = std::max<int16_t>(width, int16_t(item_text_width(menu, text) + 24));
    }
    const int16_t height = popup_list_height(menu);
    // The list stays on the screen: moved up and left as far as needed, never past the top-left corner.
    const int screen_w = GetSystemMetrics(SM_CXSCREEN), screen_h = GetSystemMetrics(SM_CYSCREEN);
    const int16_t v = int16_t(std::max(0, std::min<int>(top, screen_h - height)));
    const int16_t h = int16_t(std::max(0, std::min<int>(left, screen_w - width)));
    const Rect bounds{v, h, int16_t(v + height), int16_t(h + width)};
    // The release of the press that opened the menu keeps it open, so a click opens it as a press does.
    const Point mouse = last_mouse_down_point();
    const Rect keep{int16_t(mouse.v - 2), int16_t(mouse.h - 2), int16_t(mouse.v + 3), int16_t(mouse.h + 3)};
    g_hook_this_list = true;
    const int16_t chosen = run_popup_list(menu, bounds, keep, true, current_item);
    if (!chosen) return 0;
    return int32_t(uint32_t(uint16_t(get_menu_id(menu))) << 16 | uint16_t(chosen));
}
