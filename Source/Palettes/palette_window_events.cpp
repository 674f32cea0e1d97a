/*
 * Makes the palette windows and handles what happens in them: presses, hovers, drags, closing,
 * page changes, compact size and keyboard focus. make_palette_window hangs the handlers on a
 * window_record, and each handler finds its palette again through palette_of_record. Events arrive
 * in window coordinates and are turned into global ones for the widgets, then back into local
 * points for hit tests. The focused, committed and hovered widgets are plain pointers that own
 * nothing, so dispose_palette_window and forget_palette_widget must clear them before a widget
 * goes away. Pages hold extra objects over the palette's own, and set_palette_state is what swaps
 * them.
 */
#include "Palettes/palette_window_events.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <new>

#include "Controls/alerts.h"
#include "Controls/cursor_manager.h"
#include "Controls/monitor_manager.h"
#include "Controls/window_record.h"
#include "Network/network_session.h"
#include "Palettes/layout_growing.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_manager.h"
#include "Palettes/palette_window_drawing.h"
#include "Palettes/picture_objects.h"
#include "Palettes/quick_guide.h"
#include "Palettes/tooltip_windows.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/DAR32_14/dar_theme.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Win32/win32.h"
#include "Platform/Win32/win32_constants.h"

palette_tooltip_proc show_palette_tooltip = nullptr;

namespace {

constexpr uint16_t kAltKey = 0x800;
constexpr int16_t kFirstPaletteLeft = 40, kPaletteStep = 30, kPaletteTop = 80;
constexpr uint16_t kShiftKey = 0x200;
constexpr uint32_t kTooltipRestTicks = 10;

// Where the mouse last was, and since when it has rested there.
struct tooltip_timing {
    // A start value far from any usual mouse position, so the first event counts as a move.
    Point last{-32768, -32768};
    // True while rest_ticks holds the time at which the mouse was first seen resting.
    bool armed = false;
    uint32_t rest_ticks = 0;
} g_tip;

palette_obj* g_focus = nullptr;
palette_obj* g_committed = nullptr; // the widget whose typed text is being taken, while it lives
int16_t g_saved_script = 0;
palette_obj* g_hovered = nullptr;

// Maps each palette to the record made for its window. The records are allocated in
// make_palette_window and deleted in dispose_palette_window, so a pointer taken from here must not
// outlive the window.
std::map<const palette_record*, window_record*>& records() {
    static std::map<const palette_record*, window_record*> m;
    return m;
}

bool names_chat_panel(const palette_obj* o) {
    static const char kChat[] = "Chat Square";
    // The first byte of the name is its length, 11 for this text, and it is compared before the
    // characters.
    return o->element_name[0] == sizeof kChat - 1 &&
           std::memcmp(o->element_name + 1, kChat, sizeof kChat - 1) == 0;
}

// While another user holds a networked session's token, every palette window refuses changes (cards and
// custom palettes too), except the one holding the session's chat panel.
bool locked_by_session(const palette_record* p) {
    if (can_edit_in_session()) return false;
    for (const palette_obj* o : p->objects)
        if (names_chat_panel(o)) return false;
    if (p->current_state)
        for (const palette_obj* o : p->current_state->objects)
            if (names_chat_panel(o)) return false;
    return true;
}

// The shell hands presses and hovers in the window's own coordinates; the widgets track in global ones.
event_record as_global(const palette_record* p, const event_record& local) {
    event_record e = local;
    // With the window's origin at h 300, v 200, a local point at h 10, v 5 becomes h 310, v 205.
    // local_point is the way back.
    const Point o = port_global_origin(p->window);
    e.where = Point{int16_t(local.where.v + o.v), int16_t(local.where.h + o.h)};
    return e;
}

Point local_point(const palette_record* p, Point global) {
    const Point o = port_global_origin(p->window);
    return Point{int16_t(global.v - o.v), int16_t(global.h - o.h)};
}

void select_palette_window(palette_record* p) {
    if (!p->window) return;
    bring_window_to_front(p->window);
    activate_window(p->window);
}

bool click_ring(const std::vector<palette_obj*>& ring, const event_record& event, Point pt) {
    // Goes from the last object to the first, because later objects are drawn on top. A click that
    // answers false passes the press to the object below, so it must leave the ring unchanged: the
    // walk goes on over it.
    for (auto it = ring.rbegin(); it != ring.rend(); ++it) {
        palette_obj* o = *it;
        if (!(o->flags & kObjTakesClicks) || !o->contains_point(pt)) continue;
        // The clip keeps what the object draws while it tracks the mouse inside its own extent. It
        // is not put back here; palette_window_click holds a saved_port around the whole press.
        set_clip_rect(&o->extent);
        if (o->click(event)) return true;
    }
    return false;
}

Rect screen_content(const palette_record* p) {
    Rect r{};
    if (p->window) get_window_bounds(p->window, window_bounds_content, &r);
    return r;
}

} // namespace

bool make_palette_window(palette_record* p) {
    // Spreads new windows sideways by their ID: ID 5 starts at 40 + 150 = 190, and the places
    // repeat after 16 IDs. A palette with no size still gets a window of one pixel.
    const int16_t left = int16_t(kFirstPaletteLeft + kPaletteStep * (p->palette_id % 16));
    const Rect bounds{kPaletteTop, left, int16_t(kPaletteTop + std::max<int16_t>(p->full_height, 1)),
                      int16_t(left + std::max<int16_t>(p->width, 1))};
    const int16_t definition =
        p->palette_id == 2 || p->palette_id == 3 ? floating_definition : floating_palette_definition;
    // The title bar shows the palette's title.
    WindowPtr w = new_window(&bounds, p->name, false, definition, window_in_front(), true, p);
    if (!w) return false;
    auto* record = new (std::nothrow) window_record{};
    // The window exists already at this point, so it has to be disposed of when its record cannot
    // be allocated.
    if (!record) {
        dispose_window(w);
        return false;
    }
    init_window_record(record, wr_kind_palette);
    // Bound into the shell's window list once the shell has made it (tests may run without).
    window_record* head = window_list_head();
    if (record->attach && head && head->next && head->prev) record->attach(record, w);
    record->window = w;
    record->window_object = p;
    // The window leads to the record through its user data, and the record leads to the palette
    // through window_object.
    set_window_user_data(w, record);
    record->update = palette_window_draw;
    record->click = palette_window_click;
    record->hover = palette_window_hover;
    record->close = palette_window_close;
    record->zoom = palette_window_zoom;
    record->drag = palette_window_drag;
    record->shown = 0;
    record->kind_data.toggle.menu_shown = 0;
    p->window = w;
    // A new window starts without a page; set_palette_state brings one in later.
    p->current_state = nullptr;
    records()[p] = record;
    return true;
}

// Undoes make_palette_window: the record is detached while it is still alive, then erased and
// deleted, and the window goes last. The focus pointers are followed to their palette at the end,
// so the palette's objects must still exist when this is called. A second call finds neither
// record nor window.
void dispose_palette_window(palette_record* p) {
    auto it = records().find(p);
    if (it != records().end()) {
        window_record* record = it->second;
        if (record->detach && record->next && record->prev) record->detach(record);
        records().erase(it);
        delete record;
    }
    if (p->window) dispose_window(p->window);
    p->window = nullptr;
    if (g_focus && g_focus->palette == p) g_focus = nullptr;
    if (g_committed && g_committed->palette == p) g_committed = nullptr;
    if (g_hovered && g_hovered->palette == p) g_hovered = nullptr;
}

palette_record* palette_of_record(const window_record* record) {
    // Records of other kinds keep something else in window_object, so the kind is tested before
    // the cast.
    if (!record || !(record->kind_flags & wr_kind_palette)) return nullptr;
    return static_cast<palette_record*>(record->window_object);
}

window_record* palette_window_record(const palette_record* palette) {
    auto it = records().find(palette);
    return it == records().end() ? nullptr : it->second;
}

void invalidate_palette(palette_record* p) {
    if (!p || !p->window) return;
    Rect all{};
    get_window_port_rect(p->window, &all);
    invalidate_window_rect(p->window, &all);
}

void resize_palette_content(palette_record* p, bool redraw) {
    if (!p || !p->window) return;
    // The current page's size goes before the palette's own. A compact height of 0 means that
    // there is none, and the full height is taken: a compact page with heights 240 and 60 gets 60,
    // one with 240 and 0 gets 240.
    int16_t width = p->width, height = p->full_height;
    if (const palette_state* s = p->current_state) {
        width = s->width;
        height = s->compact && s->compact_height > 0 ? s->compact_height : s->full_height;
    } else if ((p->flags & kPaletteCollapsible) && p->compact && p->compact_height > 0) {
        height = p->compact_height;
    }
    size_window(p->window, std::max<int16_t>(width, 1), std::max<int16_t>(height, 1));
    if (redraw) draw_palette_rect(p, nullptr, 0);
}

void set_palette_window_shown(palette_record* p, bool shown) {
    if (!p || !p->window) return;
    set_window_visible(p->window, shown);
    if (window_record* r = palette_window_record(p)) {
        // menu_shown takes the state from before this call, so it has to be copied before shown is
        // overwritten.
        r->kind_data.toggle.menu_shown = r->shown;
        r->shown = shown ? 1 : 0;
    }
}

Point get_palette_window_origin(const palette_record* p) {
    if (!p || !p->window) return Point{0, 0};
    return port_global_origin(p->window);
}

void palette_window_draw(window_record* record, event_record*) {
    palette_record* p = palette_of_record(record);
    if (!p || !p->window) return;
    // Must be paired with end_window_update, so the early return stands before it.
    begin_window_update(p->window);
    saved_port keep;
    set_port(p->window);
    RgnHandle visible = get_window_visible_region(p->window);
    Rect box{};
    if (visible) get_region_bounds(visible, &box);
    // The bounding box of the visible region is repainted, not its exact shape; without a region
    // the whole window is.
    if (!visible) get_window_port_rect(p->window, &box);
    draw_palette_rect(p, &box, 0);
    end_window_update(p->window);
}

void palette_window_click(window_record* record, event_record* local_event) {
    palette_record* p = palette_of_record(record);
    if (!p || !local_event) return;
    event_record global = as_global(p, *local_event);
    event_record* event = &global;
    // Tested before anything else, so a refused press neither selects the window nor reaches a
    // widget.
    if (locked_by_session(p)) {
        report_error(kSessionLockedError);
        return;
    }
    update_palette_tooltip(record, *event);
    saved_port keep;
    set_port(p->window);
    select_palette_window(p);
    // The Quick Guide follows the click: the topic of the card under it, else the palette's page.
    const Point pt = local_point(p, event->where);
    // The card is looked up before the press is handled, since the click may move it. The loop
    // does not stop at the first hit, so where cards overlap the last one, drawn on top, wins.
    score_card_object* card = nullptr;
    for (palette_obj* o : p->objects)
        if (o->kind == palette_kind_score_card && o->state_id == 0 && pt.v >= o->extent.top &&
            pt.v < o->extent.bottom && pt.h >= o->extent.left && pt.h < o->extent.right)
            card = static_cast<score_card_object*>(o);
    // Read before the click, which may close the palette.
    const int16_t id = p->palette_id;
    palette_content_click(p, *event);
    // The click may have moved the card to another palette or closed this one; the card itself stays.
    const std::vector<score_card_object*>& cards = palette_card_list();
    // The pointer is only compared with the list, not followed, so this works for a card that has
    // gone in the meantime.
    if (card && std::find(cards.begin(), cards.end(), card) == cards.end()) card = nullptr;
    get_quick_guide()->follow_click(card, id);
}

void palette_window_hover(window_record* record, event_record* local_event) {
    palette_record* p = palette_of_record(record);
    if (!p || !local_event) return;
    event_record global = as_global(p, *local_event);
    event_record* event = &global;
    if (locked_by_session(p)) {
        set_cursor_by_id(kSessionLockedCursor, false);
        return;
    }
    update_palette_tooltip(record, *event);
    const Point pt = local_point(p, event->where);
    // While a page is shown its objects alone are tested; the palette's own objects take hovers
    // only without a page.
    const std::vector<palette_obj*>& ring = p->current_state ? p->current_state->objects : p->objects;
    int16_t cursor = -1;
    for (auto it = ring.rbegin(); it != ring.rend(); ++it) {
        palette_obj* o = (*it)->hit_test(pt);
        // An object of another page is passed over even when the point lies on it.
        if (!o || o->state_id != p->current_state_id) continue;
        cursor = o->cursor_for(*event);
        // An object with the rollover look takes the hover even with the plain cursor.
        if (cursor == -1 && !(o->flags & kObjRollover)) continue;
        if (is_theme_active() && o != g_hovered) {
            palette_obj* old = g_hovered;
            // The hover is empty while the old object redraws, so hovered_object no longer names
            // it, and it is set before the new one redraws so that the rollover look can show.
            g_hovered = nullptr;
            if (old) old->Redraw(true);
            g_hovered = o;
            if (o->flags & kObjRollover) o->Redraw(true);
        }
        break;
    }
    // No object, or one without a cursor of its own, gives the arrow.
    set_cursor_by_id(cursor == -1 ? int32_t(cursor_arrow) : int32_t(cursor), false);
}

// Closing hides the window and keeps it with its record, so the palette can be shown again. The
// palette's own objects are told before the window disappears.
void palette_window_close(window_record* record) {
    palette_record* p = palette_of_record(record);
    if (!p) return;
    set_cursor_by_id(cursor_arrow, false);
    for (palette_obj* o : p->objects)
        o->palette_shown(false);
    if (p->window) set_window_visible(p->window, false);
    record->shown = 0;
    record->kind_data.toggle.menu_shown = 0;
}

// Works in steps over several events. A new position or a press hides the tooltip and forgets the
// rest, a second event at the same place starts the clock, and a later one shows the tooltip. With
// the clock started at tick 105, an event at 115 is still too early and one at 116 shows it.
void update_palette_tooltip(window_record* record, const event_record& event) {
    if (!tooltips_enabled()) return;
    const bool down = event.kind == mouse_down_event;
    const bool same = event.where.h == g_tip.last.h && event.where.v == g_tip.last.v;
    if (same && !down && !g_tip.armed) {
        // The event's own time: the tick count when it was taken from the queue.
        g_tip.armed = true;
        g_tip.rest_ticks = event.when;
        return;
    }
    if (same && !down) {
        if (ticks_between(g_tip.rest_ticks, event.when) > int32_t(kTooltipRestTicks) &&
            g_tip.rest_ticks != 0 && !get_tooltip_window()) {
            palette_record* p = palette_of_record(record);
            WindowPtr shown = p && show_palette_tooltip ? show_palette_tooltip(p, event) : nullptr;
            if (shown) set_tooltip_window(shown);
            // The clock starts afresh whether or not a tooltip came up, so the next try needs
            // another full rest.
            g_tip.armed = false;
        }
        return;
    }
    hide_tooltip();
    g_tip.last = event.where;
    g_tip.armed = false;
}

palette_obj* hovered_object() {
    return g_hovered;
}

// To be called before a widget is destroyed, so that none of the three pointers is left dangling.
// During commit_palette_focus this is also how the widget's end is noticed.
void forget_palette_widget(const palette_obj* widget) {
    if (g_hovered == widget) g_hovered = nullptr;
    if (g_focus == widget) g_focus = nullptr;
    if (g_committed == widget) g_committed = nullptr;
}

palette_obj* commit_palette_focus() {
    // The command may rebuild the page that holds the widget: it is watched while the command runs.
    g_committed = g_focus;
    clear_palette_focus();
    // Null when nothing had the focus or when the widget was forgotten while its command ran;
    // otherwise the caller can go on using it.
    palette_obj* kept = g_committed;
    g_committed = nullptr;
    return kept;
}

// palette_window_hover does not clear the hover when the mouse lies over no object, so this takes
// it away once the point has left the widget. The pointer is cleared before the redraw, which then
// draws the object without the hover.
void update_hovered_object(Point global) {
    palette_obj* o = g_hovered;
    if (!o) return;
    if (o->palette && o->palette->window && o->contains_point(local_point(o->palette, global))) return;
    g_hovered = nullptr;
    o->Redraw(true);
}

void palette_window_drag(window_record* record, event_record* event) {
    palette_record* p = palette_of_record(record);
    if (!p || !p->window || !event) return;
    palette_record* group[kMaxDockedGroup] = {};
    int count = 0;
    // Collected before the drag, because the docking is judged by where the windows stand now.
    collect_docked_palettes(p, group, &count);
    set_cursor_by_id(cursor_arrow, false);
    const Point before = get_palette_window_origin(p);
    drag_window(p->window, event->where, &desktop_bounds);
    const Point after = get_palette_window_origin(p);
    p->flags &= ~kPaletteShiftedUp;
    if (record->activate) record->activate(record, event);
    if ((event->modifiers & kShiftKey) && count > 1) {
        // The rest of the group follows by the same distance: a palette dragged from h 100 to 130
        // moves them by 30. The loop starts at 1 because entry 0 is the dragged palette itself.
        const int dh = after.h - before.h, dv = after.v - before.v;
        for (int i = 1; i < count; ++i) {
            const Point o = get_palette_window_origin(group[i]);
            move_window(group[i]->window, int16_t(o.h + dh), int16_t(o.v + dv), false);
        }
        return;
    }
    // Dropping palette 2 or 3 rearranges the docked ones. A group moved with Shift has returned
    // before this and stays where it was put.
    if (p == palette_by_id(2) || p == palette_by_id(3)) arrange_docked_palettes();
}

void palette_window_zoom(window_record* record, event_record*) {
    toggle_palette_compact(palette_of_record(record));
}

// Offers the press in a fixed order: the grow box, an Alt press on a card palette, the palette's
// own objects, then the current page's. The first to take it ends the search.
void palette_content_click(palette_record* p, const event_record& event) {
    if (!p || !p->window) return;
    const Point pt = local_point(p, event.where);
    if (p->flags & kPaletteGrowBox) {
        const Rect box = palette_grow_box(p);
        if (pt.v >= box.top && pt.v < box.bottom && pt.h >= box.left && pt.h < box.right) {
            // The focus is cleared first, so typed text is taken before the palette changes its
            // size.
            clear_palette_focus();
            grow_palette_box(p, event);
            return;
        }
    }
    if ((event.modifiers & kAltKey) && (p->flags & kPaletteCards)) {
        // A false answer ends the press here, with the focus cleared; a true one lets it go on as
        // an ordinary click.
        if (!offer_alt_click(p, event)) {
            clear_palette_focus();
            return;
        }
    }
    if (click_ring(p->objects, event, pt)) return;
    if (p->current_state && click_ring(p->current_state->objects, event, pt)) return;
    // A press that no object took ends any typing in progress.
    clear_palette_focus();
}

bool offer_alt_click(palette_record* p, const event_record& event) {
    if (!p || !p->window) return false;
    const Point pt = local_point(p, event.where);
    for (auto it = p->objects.rbegin(); it != p->objects.rend(); ++it) {
        palette_obj* o = *it;
        // Unlike click_ring this asks one object, the topmost under the point, and passes its
        // answer on.
        if ((o->flags & kObjTakesClicks) && o->contains_point(pt)) return o->alt_click(event);
    }
    return false;
}

// Swaps the page shown; ID 0 leaves the palette with its own objects alone. The old page's objects
// are hidden while that page is still current, and the new ones are shown after the window has the
// new size.
void set_palette_state(palette_record* p, int16_t id, bool bring_to_front) {
    if (!p) return;
    palette_state* next = nullptr;
    if (id != 0) {
        next = find_palette_state(p, id);
        // An id the palette lacks changes nothing: the page shown stays shown and current.
        if (!next) return;
    }
    if (p->current_state)
        for (palette_obj* o : p->current_state->objects)
            o->show(false);
    invalidate_palette(p);
    if (bring_to_front) select_palette_window(p);
    // Number and page have to change together: draw_rect paints nothing for a number without a
    // page. Both must be set before the resize, which reads the size from the current page.
    p->current_state_id = id;
    p->current_state = next;
    resize_palette_content(p, true);
    if (next)
        for (palette_obj* o : next->objects)
            o->show(true);
    invalidate_palette(p);
}

void toggle_palette_compact(palette_record* p) {
    if (!p) return;
    palette_state* s = p->current_state;
    // A reference, so the switch below is stored in the page when one is shown and in the palette
    // otherwise.
    uint8_t& compact = s ? s->compact : p->compact;
    const int16_t width = s ? s->width : p->width;
    const int16_t full = s ? s->full_height : p->full_height;
    const int16_t cw = s ? s->compact_width : p->compact_width;
    const int16_t ch = s ? s->compact_height : p->compact_height;
    // Without any compact size the toggle leads back to the palette without a page.
    if (ch == 0 && cw == 0) {
        set_palette_state(p, 0, true);
        return;
    }
    if (s && !(p->flags & kPaletteCollapsible)) return;
    if (!p->window) return;
    if (!compact) {
        compact = 1;
        // The compact height goes before the compact width: with both given and the height
        // differing from the full one, just the height shrinks.
        if (ch > 0 && ch != full)
            size_window(p->window, width, ch);
        else if (cw > 0)
            size_window(p->window, cw, full);
        draw_palette_rect(p, nullptr, 0);
    } else {
        compact = 0;
        size_window(p->window, width, full);
        // The rows uncovered by growing: from 60 up to 240 for a compact height of 60 and a full
        // one of 240. The rows above are on the window already.
        const Rect strip{ch, 0, full, width};
        invalidate_window_rect(p->window, &strip);
    }
    select_palette_window(p);
}

void set_group_highlight(palette_state* s, int16_t group, int16_t value, bool on, bool redraw) {
    // Group -1 stands for objects that belong to no group, so it is not lit.
    if (!s || group == -1) return;
    Rect united{};
    bool any = false;
    for (palette_obj* o : s->objects) {
        if (o->group != group) continue;
        if (on)
            o->flags |= kObjGroupLit;
        else
            o->flags &= ~kObjGroupLit;
        // A flat colour track is lit up to the value's place.
        if (o->kind == palette_kind_rect_flat_color)
            static_cast<rect_flat_color_object*>(o)->split = on ? value : -1;
        // The first extent is taken as it is; a union with the zero rectangle could stretch the
        // area to the window's corner.
        united = any ? rect_union(united, o->extent) : o->extent;
        any = true;
    }
    // One repaint covers the whole group, and only while its page is shown; for a hidden page the
    // flags simply wait for its next drawing.
    if (redraw && any && s->palette && s->palette->current_state == s)
        draw_palette_rect(s->palette, &united, 0);
}

void set_palette_focus(palette_obj* object) {
    // The previous holder is not told here; clear_palette_focus does that and has to run first
    // when its text should be taken.
    g_focus = object;
    if (!object || (object->kind != palette_kind_edit_text && object->kind != palette_kind_slider)) return;
    // Typing into a palette field is in Roman script; the keyboard's own script comes back at the end.
    if (get_script_setting(keyboard_script_selector) == 1) {
        g_saved_script = 1;
        set_keyboard_script(0);
    } else {
        g_saved_script = 0;
    }
}

// Ends the focus in order: the pointer is cleared, the widget takes its text, its place is marked
// for redrawing, and the keyboard script saved by set_palette_focus comes back.
void clear_palette_focus() {
    if (!g_focus) return;
    palette_obj* o = g_focus;
    // Whatever the widget does as it lets go (running its command) sees no focus any more.
    g_focus = nullptr;
    o->focus_ended();
    if (o->kind == palette_kind_slider || o->kind == palette_kind_edit_text) {
        if (o->palette && o->palette->window)
            invalidate_window_rect(o->palette->window,
                                   o->kind == palette_kind_slider ? &o->extent : &o->bounds);
        if (g_saved_script) {
            set_keyboard_script(g_saved_script);
            g_saved_script = 0;
        }
    }
    // Also drops a focus that was taken while focus_ended ran.
    set_palette_focus(nullptr);
}

int16_t saved_keyboard_script() {
    return g_saved_script;
}

palette_obj* get_palette_focus() {
    return g_focus;
}

// Two palettes count as docked when they share a left or right edge one above the other, or a top
// or bottom edge side by side, with exactly the expected gap. With system edges of 2 pixels the
// gaps are 19 down and 5 across, so a bottom at 300 meets a top at 319 but not one at 320.
bool palettes_adjacent(const palette_record* a, const palette_record* b) {
    if (!a || !b || !a->window || !b->window) return false;
    const Rect ra = screen_content(a), rb = screen_content(b);
    const int v = 16 + GetSystemMetrics(SM_CYEDGE) + 1;
    const int h = 2 * GetSystemMetrics(SM_CXEDGE) + 1;
    const bool same_column = ra.left == rb.left || ra.right == rb.right;
    const bool same_row = ra.top == rb.top || ra.bottom == rb.bottom;
    if (same_column && (ra.bottom + v == rb.top || rb.bottom + v == ra.top)) return true;
    return same_row && (ra.right + h == rb.left || rb.right + h == ra.left);
}

// Grows the group from the given palette, which stays first, until a pass over the list adds no
// more. A column of three is found whole although its ends do not touch. The caller's array must
// hold kMaxDockedGroup entries, and count tells how many are filled, 0 for a null palette.
void collect_docked_palettes(palette_record* palette, palette_record** out, int* count) {
    *count = 0;
    if (!palette) return;
    out[(*count)++] = palette;
    bool added = true;
    while (added && *count < kMaxDockedGroup) {
        added = false;
        for (palette_record* p : palette_list()) {
            if (*count >= kMaxDockedGroup) break;
            // Palettes already in the group are passed over, which keeps duplicates out and lets
            // the passes come to an end.
            if (std::find(out, out + *count, p) != out + *count) continue;
            for (int i = 0; i < *count; ++i) {
                if (palettes_adjacent(out[i], p)) {
                    out[(*count)++] = p;
                    added = true;
                    break;
                }
            }
        }
    }
}
