/*
 * Builds palettes whose windows hold stacked, foldable cards, and lays out, scrolls, resizes,
 * drags and disposes them. A card borrows its widgets from a page (a palette state): they move
 * from the page into the card's child ring and go back when the card changes source or is
 * released. Cards are looked up by number in the shared card list, while a palette's object ring
 * sets their order on screen. Most changes end in the same sequence: layout_cards places the
 * cards, fit_card_palette adapts the window, place_card_scroll_bar brings the bar and offset into
 * line.
 */
#include "Palettes/card_palettes.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <new>

#include "AppShell/card_menus.h"
#include "AppShell/menu_guids.h"
#include "AppShell/shell_command_services.h"
#include "Base/command_guids.h"
#include "Base/user_abort.h"
#include "CommandRegistry/command_state.h"
#include "Controls/alerts.h"
#include "Controls/cursor_manager.h"
#include "Controls/drop_down_list.h"
#include "Controls/element_binders.h"
#include "Controls/monitor_manager.h"
#include "Controls/window_record.h"
#include "Palettes/custom_palette_commands.h"
#include "Palettes/custom_palette_menu.h"
#include "Palettes/layout_records.h"
#include "Palettes/palette_commands.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_manager.h"
#include "Palettes/palette_obj.h"
#include "Palettes/palette_window_drawing.h"
#include "Palettes/palette_window_events.h"
#include "Palettes/program_widgets.h"
#include "Palettes/radio_group.h"
#include "Palettes/widget_records.h"
#include "Platform/DAR32_14/dar_drag_outline.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/DAR32_14/dar_regions.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Win32/win32.h"
#include "Platform/Win32/win32_constants.h"

namespace {

// Lowest id given to a palette made here. new_card_palette keeps the same lower bound with a
// literal 6, so the two have to change together.
constexpr int16_t kFirstCodePaletteId = 6;
constexpr uint32_t kCodeObjectFlags = 0x8000000;
constexpr int16_t kCardTextList = 402;
constexpr int16_t kDragScrollCursor = 205;
// Positions of the standard cards in the Window menu's command groups 124 to 131.
constexpr int16_t kCardGroupOrder[8] = {1, 3, 2, 4, 5, 6, 7, 8};

// The palette whose page each standard card shows.
std::map<const score_card_object*, int16_t>& card_sources() {
    // Keyed by the card's address, so an entry has to go before its card is deleted; otherwise a
    // later card at the same address would inherit it. It is kept apart from window_index because
    // move_card_to overwrites that field with the id of the hosting palette.
    static std::map<const score_card_object*, int16_t> ids;
    return ids;
}

// GetSystemMetrics returns 0 when it fails, so 15 stands in to keep the strip from collapsing to
// no width.
int16_t scroll_width() {
    const int w = GetSystemMetrics(SM_CXVSCROLL);
    return int16_t(w > 0 ? w : 15);
}
int16_t scroll_height() {
    const int h = GetSystemMetrics(SM_CYHSCROLL);
    return int16_t(h > 0 ? h : 15);
}

// Visits the children in ring order. Code that unlinks, relinks or deletes children first collects
// the pointers in a vector, since the walk depends on their next links.
template <typename F> void each_child(score_card_object* card, F f) {
    for (palette_obj* o : card->child_list())
        f(o);
}

// The kind test is what makes the static_cast in as_card valid; null is accepted and gives false.
bool is_card(const palette_obj* o) {
    return o && o->kind == palette_kind_score_card;
}
score_card_object* as_card(palette_obj* o) {
    return is_card(o) ? static_cast<score_card_object*>(o) : nullptr;
}
// A display_state of 0 means shown. This covers the card alone: its window can be hidden as well,
// so code that wants to know whether the user sees the card also tests the window's visible flag.
bool card_hidden(const score_card_object* card) {
    return card->display_state != 0;
}

// Where a card's children are measured from: window coordinates below the title bar while it is open,
// the origin while it is closed.
Point child_origin(const score_card_object* card) {
    // A closed card has no content area, so its children rest relative to (0,0) until it opens.
    // Whoever changes collapsed has to shift the children by the difference between the two
    // origins, or the next place_card starts from a wrong position.
    if (card->collapsed) return Point{0, 0};
    return Point{card->bounds.bottom, card->bounds.left};
}

void move_children(score_card_object* card, int16_t dh, int16_t dv) {
    if (dh == 0 && dv == 0) return;
    each_child(card, [&](palette_obj* o) { o->move_by(dh, dv); });
}

// Sets the card's title bar, keeping its children where they belong to it.
void place_card(score_card_object* card, const Rect& title) {
    // The origin is taken before and after the new bounds are stored, and the children move by the
    // difference. For an open card whose title bottom goes from 35 to 55, they move down by 20.
    // For a closed card both origins are (0,0), so the children stay where they are.
    const Point before = child_origin(card);
    const int16_t dh = int16_t(title.left - card->bounds.left), dv = int16_t(title.top - card->bounds.top);
    card->bounds = title;
    if (card->collapsed) {
        card->extent = title;
        card->alt_rect = Rect{0, 0, 0, 0};
    } else {
        // The content area hangs directly under the title bar, and the extent spans both. That
        // makes content_height an input here: after changing it, place_card has to run again, even
        // with the same title rectangle, for the extent to follow.
        card->alt_rect =
            Rect{title.bottom, title.left, int16_t(title.bottom + card->content_height), title.right};
        card->extent = Rect{title.top, title.left, card->alt_rect.bottom, title.right};
    }
    (void)dh;
    (void)dv;
    const Point after = child_origin(card);
    move_children(card, int16_t(after.h - before.h), int16_t(after.v - before.v));
}

// The width a custom card's grid asks for.
int16_t card_grid_width(score_card_object* card) {
    int16_t columns = 0;
    each_child(card, [&](palette_obj* o) {
        // A widget covers the cells from its column to column plus span, and a span below 1 counts
        // as 1. With widgets at column 2, span 0, and column 1, span 3, the ends are 3 and 4, so
        // the card asks for four cells plus the inset on both sides.
        if (o->command && o->command->column >= 0)
            columns = std::max<int16_t>(columns,
                                        int16_t(o->command->column + std::max<int16_t>(o->command->span, 1)));
    });
    return int16_t(kCardCellInset * 2 + kCardCell * columns);
}

// Points the widgets at their new host. Radio members need more than set_palette: they carry a
// palette field of their own, which holds the window, and a pointer to the head of their sibling
// ring. That pointer aims at the card's children field itself, so it stays good when the first
// child changes, but only while the card lives.
void adopt_children(score_card_object* card, palette_record* palette) {
    each_child(card, [&](palette_obj* o) {
        o->set_palette(palette);
        if (o->kind == palette_kind_radio_btn || o->kind == palette_kind_rect_rb_icon ||
            o->kind == palette_kind_rect_rb_icon_X) {
            auto* m = static_cast<radio_member*>(o);
            m->siblings = &card->children;
            m->radio_member::palette = palette ? palette->window : nullptr;
        }
    });
}

// Takes the card out of whichever palette's ring holds it.
void unlink_card(score_card_object* card) {
    // Searches every listed palette instead of relying on card->palette, and leaves that field as
    // it was, so the caller still has to set it or drop the card.
    for (palette_record* p : palette_list()) {
        auto it = std::find(p->objects.begin(), p->objects.end(), card);
        if (it != p->objects.end()) p->objects.erase(it);
    }
}

// Moves the card to the palette (its ring's end, or after the insertion point), re-pointing its children.
void move_card_to(score_card_object* card, palette_record* to, palette_obj* after, bool at_head) {
    // The old palette is remembered first, and the card is unlinked before an insertion point is
    // sought, since erasing from the same ring would invalidate the iterator. If the card named by
    // after is not in the target ring, the card goes to the end. Only membership changes here; the
    // caller lays out both palettes afterwards.
    palette_record* from = card->palette;
    unlink_card(card);
    auto& ring = to->objects;
    if (at_head) {
        // Behind the palette's scroll bar, which stays first.
        auto it = ring.begin();
        while (it != ring.end() && (*it)->kind == palette_kind_scroll_bar)
            ++it;
        ring.insert(it, card);
    } else if (after) {
        auto it = std::find(ring.begin(), ring.end(), after);
        ring.insert(it == ring.end() ? ring.end() : it + 1, card);
    } else {
        ring.push_back(card);
    }
    card->window_index = to->palette_id;
    // Within one palette the children already point at the right window. A card whose palette was
    // disposed has a null palette, which differs from any target, so its children are pointed at
    // the new one here.
    if (from != to) {
        card->palette = to;
        adopt_children(card, to);
    }
}

// Returns a copy in ring order, hidden cards included, so callers may alter the ring or the cards
// while going through it.
std::vector<score_card_object*> cards_of(const palette_record* p) {
    std::vector<score_card_object*> out;
    for (palette_obj* o : p->objects)
        if (score_card_object* c = as_card(o)) out.push_back(c);
    return out;
}

// Gives an empty rectangle when there is no palette or no window.
Rect window_port(const palette_record* p) {
    Rect r{};
    if (p && p->window) get_window_port_rect(p->window, &r);
    return r;
}

Rect screen_rect(const palette_record* p, int16_t which) {
    Rect r{};
    if (p && p->window) get_window_bounds(p->window, which, &r);
    return r;
}

// The palette's own scroll bar, the widget of the element "Palette Scroll": its range, its value and
// what a press does come from the element's procedures; it draws itself along the palette's right edge.
class card_scroll_bar : public scroll_bar_object {
  public:
    // The name is a Pascal string: the length byte 14 followed by 14 characters. sizeof also
    // counts the closing zero, hence the minus 1 in both copies.
    card_scroll_bar(int16_t object_id, palette_record* owner, const Rect& r) {
        static const unsigned char kElement[] = "\x0E"
                                                "Palette Scroll";
        id = object_id;
        flags = kCodeObjectFlags;
        palette = owner;
        bounds = extent = r;
        std::memcpy(name, kElement, sizeof kElement - 1);
        std::memcpy(element_name, kElement, sizeof kElement - 1);
    }
    // The element's state: range from minimum to total less a page, value the scroll offset.
    card_metrics element_state() {
        // Both drawing and hit testing take their numbers from here, so the thumb that is drawn is
        // the thumb that is pressed.
        card_metrics m;
        if (scroll_state_fn state = scroll_state_proc(this))
            state(this, &m.minimum, &m.total, &m.scroll, &m.visible);
        return m;
    }
    // Self-drawn: no control of the layer to bring up to date, only the strip to draw again.
    void Redraw(bool now) override { palette_obj::Redraw(now); }
    // Returns false when it paints nothing: in another phase, for a palette without the scroll bar
    // flag, or when the area misses the strip. The arrow buttons are squares whose side is the
    // strip's width; card_scroll_part divides the strip the same way, and the two have to agree.
    bool draw(void*, const Rect& area, int16_t phase) override {
        if (phase != kPhaseWindow || !palette || !(palette->flags & kPaletteScrollBar)) return false;
        Rect clip{};
        if (!rect_intersect(bounds, area, &clip)) return false;
        set_clip_rect(&clip);
        set_fore_color24(system_color_rgb(COLOR_SCROLLBAR));
        paint_rect(&bounds);
        const int16_t arrow = int16_t(bounds.right - bounds.left);
        const Rect up{bounds.top, bounds.left, int16_t(bounds.top + arrow), bounds.right};
        const Rect down{int16_t(bounds.bottom - arrow), bounds.left, bounds.bottom, bounds.right};
        set_fore_color24(system_color_rgb(COLOR_3DDKSHADOW));
        frame_rect(&up);
        frame_rect(&down);
        draw_arrow_triangle(
            Rect{int16_t(up.top + 4), int16_t(up.left + 3), int16_t(up.bottom - 4), int16_t(up.right - 3)},
            3);
        draw_arrow_triangle(Rect{int16_t(down.top + 4), int16_t(down.left + 3), int16_t(down.bottom - 4),
                                 int16_t(down.right - 3)},
                            4);
        const Rect thumb = thumb_rect(element_state());
        if (thumb.bottom > thumb.top) {
            set_fore_color24(system_color_rgb(COLOR_BTNFACE));
            paint_rect(&thumb);
            set_fore_color24(system_color_rgb(COLOR_3DDKSHADOW));
            frame_rect(&thumb);
        }
        return true;
    }
    // The knob's length shows the visible share, with at least 8 pixels to grab. For a strip from
    // 0 to 200 that is 15 wide, the track is 170; with total 400, visible 100 and scroll 150 the
    // knob is 170 * 100 / 400 = 42 long, and its top is 15 + 128 * 150 / 300 = 79. If everything
    // fits, or the track is 8 or less, the rectangle is empty, which callers detect by bottom not
    // exceeding top.
    Rect thumb_rect(const card_metrics& m) const {
        const int16_t arrow = int16_t(bounds.right - bounds.left);
        const int16_t track = int16_t(bounds.bottom - bounds.top - 2 * arrow);
        const int16_t range = int16_t(std::max(0, m.total - m.visible));
        if (range <= 0 || track <= 8) return Rect{0, 0, 0, 0};
        const int16_t knob = int16_t(std::max(8, track * m.visible / std::max<int>(m.total, 1)));
        const int16_t top =
            int16_t(bounds.top + arrow + (track - knob) * std::clamp<int>(m.scroll, 0, range) / range);
        return Rect{top, bounds.left, int16_t(top + knob), bounds.right};
    }
};

// The dynamic_cast gives null for a scroll bar object of another class, so callers have to expect
// null even when the ring holds a scroll bar.
card_scroll_bar* scroll_bar_of(const palette_record* p) {
    for (palette_obj* o : p->objects)
        if (o->kind == palette_kind_scroll_bar) return dynamic_cast<card_scroll_bar*>(o);
    return nullptr;
}

// The bar goes to the front of the ring, where move_card_to expects it when it inserts a card at
// the head. The palette owns it: dispose_card_palette deletes it along with the other objects that
// are not cards.
bool add_scroll_bar(palette_record* p, const Rect& strip) {
    auto* bar = new (std::nothrow) card_scroll_bar(int16_t(p->objects.size()), p, strip);
    if (!bar) return false;
    p->objects.insert(p->objects.begin(), bar);
    return true;
}

// Takes the first empty slot from 6 upwards, or the end of the table if there is none. With 6 and
// 7 taken and 8 empty the result is 8, so ids of disposed palettes come back into use.
int16_t first_free_code_id() {
    auto& table = palette_table();
    int16_t id = kFirstCodePaletteId;
    while (size_t(id) < table.size() && table[size_t(id)])
        ++id;
    return id;
}

// Makes the palette's window at the content rectangle (global), shown, with its window record.
bool make_card_window(palette_record* p, const Rect& r) {
    // Width and height are kept at 1 or more, so a degenerate rectangle still makes a window. On
    // failure the record has not been listed yet and still belongs to the caller, which deletes
    // it.
    p->width = int16_t(std::max(r.right - r.left, 1));
    p->full_height = int16_t(std::max(r.bottom - r.top, 1));
    if (!make_palette_window(p)) return false;
    move_window(p->window, r.left, r.top, false);
    size_window(p->window, p->width, p->full_height);
    return true;
}

// State of the drag in progress, shared between drag_card and track_card_drop because the tracking
// callback takes no arguments. There is one instance, reset at the start of each drag.
struct drop_state {
    score_card_object* dragged = nullptr;
    score_card_object* target = nullptr;
    bool before = false;
    bool marked = false;
    Point grab{};
} g_drop;

// Inverts a line two pixels high, so a second call with the same arguments erases it. Each marker
// drawn therefore needs exactly one matching call later, before the cards underneath move. The
// saved port puts the current port back on leaving.
void draw_card_drop_marker(score_card_object* target, bool before) {
    if (!target || !target->palette || !target->palette->window) return;
    saved_port keep;
    set_port(target->palette->window);
    const int16_t v = before ? target->extent.top : int16_t(target->extent.bottom - 2);
    const Rect line{v, target->extent.left, int16_t(v + 2), target->extent.right};
    invert_rect(&line);
}

// Runs repeatedly while the outline is dragged. get_mouse answers in the current port's
// coordinates, while the target search wants global ones, so the port's origin is added first.
void track_card_drop() {
    Point mouse{};
    get_mouse(&mouse);
    GrafPtr port = get_port();
    if (port) {
        const Point o = port_global_origin(port);
        mouse = Point{int16_t(mouse.v + o.v), int16_t(mouse.h + o.h)};
    }
    bool before = false;
    score_card_object* target = find_card_drop_target(mouse, g_drop.dragged, &before);
    // Leaving early when nothing changed keeps the marker from flickering, and from being inverted
    // away by a second draw. The old marker is erased with the old values before the new ones are
    // stored. The dragged card never gets a marker, since dropping it there changes nothing.
    if (target == g_drop.target && before == g_drop.before) return;
    if (g_drop.marked && g_drop.target != g_drop.dragged) draw_card_drop_marker(g_drop.target, g_drop.before);
    g_drop.target = target;
    g_drop.before = before;
    g_drop.marked = target != nullptr;
    if (target && target != g_drop.dragged) draw_card_drop_marker(target, before);
}

} // namespace

// ---- Palette windows made by code ----

palette_record* new_palette_window(const Rect& r) {
    // The failure paths differ by how far the palette got: before it is listed, deleting the
    // record is enough; afterwards dispose_card_palette is needed, which also takes down the
    // window and the list entry.
    auto* p = new (std::nothrow) palette_record{};
    if (!p) {
        show_text_alert("no memory for palette record");
        return nullptr;
    }
    p->palette_id = first_free_code_id();
    p->spare = -1;
    p->flags = kPaletteCards | kPaletteScrollBar;
    p->compact_height = 160;
    p->shown = 1;
    if (!make_card_window(p, r)) {
        delete p;
        show_text_alert("insufficient memory to create compiled interface object");
        return nullptr;
    }
    add_palette_to_list(p);
    const Rect port = window_port(p);
    if (!add_scroll_bar(p, Rect{int16_t(port.top - 1), int16_t(port.right - scroll_width()),
                                int16_t(port.bottom - scroll_height()), int16_t(port.right + 1)})) {
        dispose_card_palette(p);
        return nullptr;
    }
    invalidate_palette(p);
    set_palette_window_shown(p, true);
    return p;
}

// Tells each object in the ring about the change; callers do this before the window itself is
// shown or hidden.
void notify_palette_shown(palette_record* p, bool shown) {
    if (!p) return;
    for (palette_obj* o : p->objects)
        o->palette_shown(shown);
}

void show_palette_window(palette_record* p, bool show, bool remember, bool force) {
    if (!p || !p->window) return;
    // Without force, a request that matches the window's present state does nothing, so objects
    // are not notified twice. With force, the notification and the stored state are renewed even
    // when nothing visibly changes.
    if (!force && p->window->visible == show) return;
    notify_palette_shown(p, show);
    set_window_visible(p->window, show);
    p->shown = show ? 1 : 0;
    // The record's previous shown value is kept in menu_shown before it is overwritten, so the
    // order of these two assignments matters.
    if (remember)
        if (window_record* r = palette_window_record(p)) {
            r->kind_data.toggle.menu_shown = r->shown;
            r->shown = show ? 1 : 0;
        }
}

// Hides the window, detaches the cards, deletes the remaining objects, then disposes the window,
// the list entry and the record. The pointer is dead for the caller afterwards. Surviving cards
// have a null palette until move_card_to gives them a new host.
void dispose_card_palette(palette_record* p) {
    if (!p) return;
    if (p->window) {
        notify_palette_shown(p, false);
        set_window_visible(p->window, false);
    }
    // The cards stay in the card list; the scroll bar is the palette's own.
    std::vector<palette_obj*> keep;
    for (palette_obj* o : p->objects) {
        if (is_card(o))
            static_cast<score_card_object*>(o)->palette = nullptr;
        else
            delete o;
    }
    p->objects.clear();
    dispose_palette_window(p);
    remove_palette_from_list(p);
    delete p;
}

// ---- Cards ----

void release_standard_cards() {
    // Tears down the built-in cards that were made from a page; those without a source entry are
    // passed over. Widgets normally return to their page first, which leaves the card's ring
    // empty.
    auto& cards = palette_card_list();
    for (size_t n = 0; n < cards.size() && n < kBuiltInPaletteCards; ++n) {
        score_card_object* k = cards[n];
        if (!k || !card_sources().count(k)) continue;
        palette_record* s = nullptr;
        palette_state* t = nullptr;
        // If the page is gone, or the card has no palette because that was disposed, nothing is
        // handed back, and the loop below deletes the widgets instead.
        if (find_palette_state(card_sources()[k], k->card_index, &s, &t))
            move_card_into_state(k->palette, k, s, t);
        // Widgets no page takes back go with their card.
        std::vector<palette_obj*> left;
        each_child(k, [&](palette_obj* o) { left.push_back(o); });
        for (palette_obj* o : left) {
            o->RegisterElement(false);
            delete o;
        }
        for (radio_group* g : k->radio_groups)
            delete g;
        k->radio_groups.clear();
        // The card has to be out of the ring and the source map before it is deleted. Its slot is
        // set to null and not erased, because the position in the list is the card's number and
        // the numbers of the others must not shift.
        unlink_card(k);
        card_sources().erase(k);
        k->RegisterElement(false);
        delete k;
        cards[n] = nullptr;
    }
}

// Null stands for a negative number, one past the end and an empty slot alike, so callers need a
// single test.
score_card_object* card_by_number(int16_t number) {
    auto& cards = palette_card_list();
    return number >= 0 && size_t(number) < cards.size() ? cards[size_t(number)] : nullptr;
}

// Writes both outputs even on failure: the palette may be found while the state is null. Only a
// true result means that both can be used.
bool find_palette_state(int16_t palette_id, int16_t state_id, palette_record** palette,
                        palette_state** state) {
    palette_record* p = palette_by_id(palette_id);
    palette_state* s = p ? find_palette_state(p, state_id) : nullptr;
    if (palette) *palette = p;
    if (state) *state = s;
    return s != nullptr;
}

// Hands the page's widgets and radio groups over to the card. On the page a widget lies below the
// palette's own height, in the card below the title bar. With a palette height of 40 and an origin
// of 15, a widget at 50 lands at 50 - 40 + 15 = 25. Nothing is moved if any argument is null.
void move_state_into_card(palette_record* s, palette_state* t, palette_record* q, score_card_object* k) {
    if (!s || !t || !q || !k) return;
    const Point origin = child_origin(k);
    const int16_t dv = int16_t(-s->full_height + origin.v);
    for (palette_obj* o : t->objects) {
        append_card_child(k, o);
        o->move_by(origin.h, dv);
        o->state = nullptr;
        o->container = k;
        // In a card, state_id works as a visibility mark, 0 for shown and 1 for not shown, and the
        // show call below reads it. The card's collapsed and display_state fields therefore have
        // to be set before its widgets arrive.
        o->state_id = (k->collapsed || card_hidden(k)) ? 1 : 0;
    }
    // The page gives up its pointers, as it does with the radio groups below; otherwise widgets
    // and groups would be reachable from both page and card and could be deleted twice.
    t->objects.clear();
    k->radio_groups.insert(k->radio_groups.end(), t->radio_groups.begin(), t->radio_groups.end());
    t->radio_groups.clear();
    adopt_children(k, q);
    each_child(k, [&](palette_obj* o) { o->show(o->state_id == 0); });
    // The content height is what the page has beyond the palette itself: with 140 and 40 it is
    // 100. It also becomes the least height, against which add_card checks a requested one.
    k->content_height = k->min_content_height = int16_t(std::max(0, t->full_height - s->full_height));
}

// The reverse of move_state_into_card: with the same numbers, a widget at 25 goes back to 25 + 40
// - 15 = 50. The card's present origin is used, so collapsed must still match the way the children
// are placed. The card itself survives, empty of widgets and radio groups.
void move_card_into_state(palette_record* q, score_card_object* k, palette_record* s, palette_state* t) {
    if (!q || !k || !s || !t) return;
    const Point origin = child_origin(k);
    const int16_t dv = int16_t(s->full_height - origin.v);
    std::vector<palette_obj*> children;
    each_child(k, [&](palette_obj* o) { children.push_back(o); });
    k->children = nullptr;
    for (palette_obj* o : children) {
        o->move_by(int16_t(-origin.h), dv);
        o->container = nullptr;
        o->state = t;
        o->state_id = t->state_id;
        t->objects.push_back(o);
    }
    // The next links are rebuilt over the whole page, because appended widgets still carry links
    // from the card's ring. The modulo ties the last widget back to the first.
    for (size_t i = 0; i < t->objects.size(); ++i)
        t->objects[i]->next = t->objects[(i + 1) % t->objects.size()];
    for (palette_obj* o : t->objects) {
        o->set_palette(s);
        if (o->kind == palette_kind_radio_btn || o->kind == palette_kind_rect_rb_icon ||
            o->kind == palette_kind_rect_rb_icon_X) {
            auto* m = static_cast<radio_member*>(o);
            // This points into the vector's storage, so it is taken only after the last push_back,
            // which could have moved that storage.
            m->siblings = t->objects.data();
            m->radio_member::palette = s->window;
        }
    }
    t->radio_groups.insert(t->radio_groups.end(), k->radio_groups.begin(), k->radio_groups.end());
    k->radio_groups.clear();
    // Reverses the subtraction made on the way in, 100 + 40 = 140. Where add_card raised the
    // content height, the page comes back with the larger height.
    t->full_height = int16_t(k->content_height + s->full_height);
}

void change_card_source(score_card_object* k, int16_t palette_id, int16_t state_id) {
    if (!k || !k->palette) return;
    palette_record *old_palette = nullptr, *new_palette = nullptr;
    palette_state *old_state = nullptr, *new_state = nullptr;
    // The map is asked first because window_index no longer names the source once the card has
    // been moved between palettes.
    const int16_t source = card_sources().count(k) ? card_sources()[k] : k->window_index;
    // The old widgets go back before the new page is used. If both are the same page, it is then
    // filled again by the time its widgets are taken.
    if (find_palette_state(source, k->card_index, &old_palette, &old_state))
        move_card_into_state(k->palette, k, old_palette, old_state);
    if (!find_palette_state(palette_id, state_id, &new_palette, &new_state)) return;
    move_state_into_card(new_palette, new_state, k->palette, k);
    k->window_index = palette_id;
    k->card_index = state_id;
    card_sources()[k] = palette_id;
    layout_cards(k->palette, true, true);
    fit_card_palette(k->palette, nullptr, false);
    place_card_scroll_bar(k->palette, true);
}

// Puts the card numbered n into the palette. An existing card is only moved there and closed if
// asked; a new one is built from the page whose state id is n in the source palette. Returns false
// for a null palette, a negative number, a missing page or lack of memory; y is then unchanged.
bool add_card(palette_record* q, int16_t source_id, int16_t n, int16_t value,
              const unsigned char* element_name, int16_t menu_id, bool open, bool shown, int16_t h,
              int16_t* y) {
    if (!q || n < 0) return false;
    auto& cards = palette_card_list();
    score_card_object* k = card_by_number(n);
    if (k) {
        move_card_to(k, q, nullptr, false);
        if (n > 8) k->layout_card_buttons();
        if (!open) collapse_card(k, false);
    } else {
        palette_record* s = nullptr;
        palette_state* t = nullptr;
        if (!find_palette_state(source_id, n, &s, &t)) return false;
        const Rect port = palette_content_rect(q);
        // y is the height used up by the cards so far, and the extra pixel puts the first card at
        // 1. Without y the card starts there too, and a later layout_cards sets the final place.
        const int16_t top = int16_t((y ? *y : 0) + 1);
        const Rect title{top, port.left, int16_t(top + kCardTitleBar), int16_t(port.left + kCardMinWidth)};
        ConstStringPtr name = t->name[0] ? t->name : s->name;
        // Turns the C string into a Pascal string: a length byte, then the characters, cut at 63
        // to fit the buffer.
        Str63 element{};
        if (element_name) {
            const size_t len = std::min<size_t>(std::strlen(reinterpret_cast<const char*>(element_name)), 63);
            element[0] = uint8_t(len);
            std::memcpy(element + 1, element_name, len);
        }
        k = new (std::nothrow)
            score_card_object(int16_t(q->objects.size()), kCodeObjectFlags, q, &title, name, value, element);
        if (!k) return false;
        k->window_index = source_id;
        k->card_index = n;
        k->menu_id = menu_id;
        // Both flags come before the widgets are moved in, since that step reads them to choose
        // the child origin and whether the widgets show. place_card follows at the end because
        // only then is content_height known.
        k->collapsed = open ? 0 : 1;
        k->display_state = shown ? 0 : 1;
        if (menu_id != -1 && !k->card_menu) k->card_menu = card_menu_for_id(menu_id);
        card_sources()[k] = source_id;
        q->objects.push_back(k);
        move_state_into_card(s, t, q, k);
        place_card(k, title);
    }
    if (y) *y = int16_t(*y + kCardTitleBar + (k->collapsed ? 0 : k->content_height));
    // A requested height can only enlarge a card. With a content and least height of 100, a
    // request for 160 adds 60, while a request for 80 is at or below the least height and adds
    // nothing.
    const int16_t g =
        (h == k->content_height || k->min_content_height >= h) ? int16_t(0) : int16_t(h - k->content_height);
    if (g > 0) {
        k->content_height = int16_t(k->content_height + g);
        place_card(k, k->bounds);
    }
    // Gaps opened by the resize are filled with null, which card_by_number reports as no card.
    if (cards.size() <= size_t(n)) cards.resize(size_t(n) + 1, nullptr);
    cards[size_t(n)] = k;
    return true;
}

palette_record* new_card_palette(int16_t id, int count, const card_descriptor* d) {
    auto* p = new (std::nothrow) palette_record{};
    if (!p) {
        show_text_alert("no memory for palette record");
        return nullptr;
    }
    p->shown = 1;
    p->flags = kPaletteCards | kPaletteScrollBar;
    p->spare = -1;
    // Default size: one row of 17 pixels per card, one extra pixel and the scroll bar's share.
    // Eight cards with a 15 pixel bar give a height of 15 + 136 + 1 = 152 and a width of 217. A
    // stored location replaces both, unless its rectangle is all zeros.
    int16_t width = int16_t(scroll_width() + 202);
    int16_t height = int16_t(scroll_height() + 17 * count + 1);
    Rect saved{};
    layout_entry entry{};
    const bool placed = layout_palette_location(id, &saved) &&
                        !(saved.top == 0 && saved.left == 0 && saved.bottom == 0 && saved.right == 0);
    if (placed) {
        MonitorManager::Instance().EnsureOnDesktop(saved, false);
        if (layout_palette_entry(id, &entry)) snap_rect_to_monitor(entry.edges, &saved);
        width = int16_t(saved.right - saved.left);
        height = int16_t(saved.bottom - saved.top);
    } else {
        saved = Rect{40, 40, int16_t(40 + height), int16_t(40 + width)};
    }
    auto& table = palette_table();
    // Takes an id past the end of the table and does not fill gaps as new_palette_window does: a
    // table of 4 entries gives 6, one of 9 gives 9.
    p->palette_id = table.size() < 6 ? int16_t(6) : int16_t(table.size());
    if (!make_card_window(
            p, Rect{saved.top, saved.left, int16_t(saved.top + height), int16_t(saved.left + width)})) {
        delete p;
        show_text_alert("insufficient memory to create compiled interface object");
        return nullptr;
    }
    add_palette_to_list(p);
    const Rect port = window_port(p);
    if (!add_scroll_bar(p, Rect{port.top, int16_t(port.right - scroll_width()),
                                int16_t(port.bottom - scroll_height()), port.right})) {
        dispose_card_palette(p);
        return nullptr;
    }
    int16_t y = 0;
    for (int i = 0; i < count; ++i) {
        // A card that cannot be made is skipped and the palette goes on with the rest. y has not
        // advanced for it, so no hole is left.
        if (!add_card(p, d[i].source_id, d[i].number, d[i].value, d[i].element_name, d[i].menu_id,
                      d[i].open != 0, d[i].shown != 0, d[i].requested_height, &y))
            continue;
        if (d[i].open) p->flags |= kPaletteCardOpen;
    }
    show_palette_window(p, placed ? entry.visible != 0 : true, true, true);
    // A palette with a stored location keeps its stored size, and the layout only places the
    // cards. Without one, the window is sized to its cards and fitted to the room on the monitor.
    // The scroll bar comes last, since its strip depends on the final window size.
    layout_cards(p, !placed, false);
    if (!placed) fit_card_palette(p, nullptr, false);
    place_card_scroll_bar(p, true);
    invalidate_palette(p);
    return p;
}

// Writes one record per card in ring order, then an all-zero record as the end mark, so out needs
// room for kMaxSavedCards + 1 entries. Three cards fill out[0] to out[2], zero out[3] and return
// 3.
int describe_cards(const palette_record* p, card_description* out) {
    if (!out) return 0;
    int n = 0;
    if (p)
        for (palette_obj* o : p->objects) {
            score_card_object* k = as_card(o);
            if (!k) continue;
            // The layout entry keeps room for eight descriptions and the closing 0.
            if (n >= kMaxSavedCards) break;
            out[n].number = k->card_index;
            out[n].open = k->collapsed ? 0 : 1;
            out[n].shown = card_hidden(k) ? 0 : 1;
            out[n].menu_id = k->menu_id;
            out[n].content_height = k->content_height;
            ++n;
        }
    out[n] = card_description{};
    return n;
}

// Each card found is moved to the end of the ring, so the described cards end up in the order of
// the descriptions, behind any not mentioned. A number of 0 ends the list early; unknown numbers
// and those that do not fit 16 bits are skipped. No layout is done here, so the caller has to
// follow with one.
void restore_cards(palette_record* q, const card_description* d, int count) {
    if (!q || !d) return;
    q->flags &= ~kPaletteCardOpen;
    for (int i = 0; i < count && d[i].number != 0; ++i) {
        if (d[i].number < 0 || d[i].number > 0x7FFF) continue;
        score_card_object* k = card_by_number(int16_t(d[i].number));
        if (!k) continue;
        move_card_to(k, q, nullptr, false);
        if (d[i].open)
            expand_card(k, false);
        else
            collapse_card(k, false);
        k->display_state = d[i].shown ? 0 : 1;
        k->show_children(d[i].shown && d[i].open);
        if (d[i].shown && d[i].open) q->flags |= kPaletteCardOpen;
    }
}

namespace {

// Lays out again after a card changed, keeping the card in view.
void relayout_after_change(palette_record* p, score_card_object* keep) {
    // The order is fixed: the layout sets the extents, the fitting measures them and may resize
    // the window, and the scroll bar then takes its strip from the final size and corrects the
    // offset.
    if (!p) return;
    layout_cards(p, true, true);
    fit_card_palette(p, keep, false);
    place_card_scroll_bar(p, true);
    invalidate_palette(p);
}

} // namespace

void set_card_shown(score_card_object* k, bool show, bool open) {
    if (!k) return;
    palette_record* p = k->palette;
    if (show) {
        // If the whole window was hidden, its other cards become visible along with this one, so
        // the marks of all its cards are updated, not just this card's.
        if (p && p->window && !p->window->visible) {
            show_palette_window(p, true, true, true);
            bring_window_to_front(p->window);
            update_palette_card_marks(p);
        }
        show_card(k, true);
        if (open) expand_card(k, true);
    } else {
        hide_card(k, true);
    }
    update_card_menu_mark(k->card_index);
}

void toggle_card(int16_t number) {
    score_card_object* k = card_by_number(number);
    if (!k) return;
    // Counts as shown only if the user can see it. A card that is marked shown but sits in a
    // hidden window is therefore brought up by the toggle, not hidden.
    const bool shown = !card_hidden(k) && k->palette && k->palette->window && k->palette->window->visible;
    if (number > 8 && k->palette && k->palette->window) {
        // A custom palette shows and hides with its window.
        show_palette_window(k->palette, !shown, true, true);
        if (!shown) show_card(k, true);
        update_card_menu_mark(number);
        return;
    }
    set_card_shown(k, !shown, true);
}

// Closes every other card of the palette, hidden ones included; if card is null or belongs
// elsewhere, all end up closed. A single relayout follows the loop and keeps the opened card in
// view.
void open_only_card(palette_record* p, score_card_object* card) {
    if (!p) return;
    for (score_card_object* k : cards_of(p)) {
        if (k == card)
            expand_card(k, false);
        else
            collapse_card(k, false);
    }
    relayout_after_change(p, card);
}

// Opens hidden cards too, so they are already open when shown later. The null passed on means that
// no card is scrolled into view.
void open_all_cards(palette_record* p) {
    if (!p) return;
    for (score_card_object* k : cards_of(p))
        expand_card(k, false);
    relayout_after_change(p, nullptr);
}

void close_all_cards(palette_record* p) {
    if (!p) return;
    for (score_card_object* k : cards_of(p))
        collapse_card(k, false);
    relayout_after_change(p, nullptr);
}

score_card_object* find_card_at_point(WindowPtr window, Point global) {
    for (score_card_object* k : palette_card_list()) {
        // Extents are in window coordinates, so the global point is reduced by the window's
        // origin. Bottom and right edges are exclusive: where one card ends at 40 and the next
        // begins there, 40 belongs to the second.
        if (!k || card_hidden(k) || !k->palette || k->palette->window != window) continue;
        const Point o = port_global_origin(window);
        const Point local{int16_t(global.v - o.v), int16_t(global.h - o.h)};
        if (local.v >= k->extent.top && local.v < k->extent.bottom && local.h >= k->extent.left &&
            local.h < k->extent.right)
            return k;
    }
    return nullptr;
}

// ---- Window menu ----

void update_card_menu_mark(int16_t number) {
    // The built-in cards are reached through their command group: card 3 is at index 1 of the
    // order table, which makes it group 125.
    if (number >= 1 && number <= 8) {
        for (int i = 0; i < 8; ++i)
            if (kCardGroupOrder[i] == number) set_command_enabled(int16_t(command_group_first_card + i), 0);
        return;
    }
    MenuHandle menu = find_menu_by_guid(kGuidWindowMenu).menu;
    if (!menu || first_custom_palette_item <= 0 || number < int16_t(kBuiltInPaletteCards)) return;
    // The item of a card is its place among the cards that exist, counted from the first custom one.
    int16_t item = first_custom_palette_item;
    // Empty slots have no menu item. With the first custom item at 20 and slots holding a card,
    // nothing and a card, the last one is item 21. If the menu is shorter than that, it is left
    // alone.
    auto& cards = palette_card_list();
    for (size_t i = kBuiltInPaletteCards; i < cards.size() && i < size_t(number); ++i)
        if (cards[i]) ++item;
    score_card_object* card = card_by_number(number);
    if (!card || item > count_menu_items(menu)) return;
    const bool shown =
        !card_hidden(card) && card->palette && card->palette->window && card->palette->window->visible;
    check_menu_item(menu, item, shown ? 1 : 0);
}

void update_all_card_menu_marks() {
    for (int16_t g = command_group_first_card; g < command_group_first_card + 8; ++g)
        set_command_enabled(g, 0);
    auto& cards = palette_card_list();
    for (size_t i = kBuiltInPaletteCards; i < cards.size(); ++i)
        if (cards[i]) update_card_menu_mark(int16_t(i));
}

void update_palette_card_marks(palette_record* p) {
    if (!p) return;
    for (score_card_object* k : cards_of(p))
        update_card_menu_mark(k->card_index);
}

// Leaves out untouched when there is nothing to say: an unknown command, a card that does not
// exist or an empty string. A missing underpainting palette counts as hidden instead. The buffer
// needs 64 bytes, a length byte and up to 63 characters.
void card_menu_item_text(int16_t command, StringPtr out) {
    int16_t number = 0;
    switch (command) {
    case 124:
        number = 1;
        break;
    case 147:
        number = 4;
        break;
    case 159:
        // The underpainting is a palette of its own, not a card.
        number = -1;
        break;
    case 160:
        number = 6;
        break;
    case 161:
        number = 7;
        break;
    case 162:
        number = 8;
        break;
    default:
        return;
    }
    bool shown = false;
    if (number < 0) {
        const palette_record* p = palette_by_id(kUnderpaintingPaletteId);
        shown = p && p->window && p->window->visible;
    } else {
        score_card_object* k = card_by_number(number);
        if (!k) return;
        shown = !card_hidden(k) && k->palette && k->palette->window && k->palette->window->visible;
    }
    if (!out) return;
    Str255 text{};
    // The strings lie in pairs, the odd index for hidden and the even one for shown: command 124
    // gives 1 or 2, command 162 gives 77 or 78.
    get_indexed_pstring(text, kCardTextList, int16_t(2 * command - (shown ? 246 : 247)));
    if (text[0] == 0) return;
    const uint8_t n = std::min<uint8_t>(text[0], 63);
    out[0] = n;
    std::memcpy(out + 1, text + 1, n);
}

// ---- Layout and scrolling ----

bool layout_cards(palette_record* q, bool resize, bool show) {
    if (!q) return false;
    const auto cards = cards_of(q);
    if (cards.empty()) return false;
    const Rect content = palette_content_rect(q);
    const uint32_t flags_before = q->flags;
    int visible = 0;
    bool any_open = false;
    score_card_object* only = nullptr;
    int16_t wanted_width = kCardMinWidth;
    for (score_card_object* k : cards) {
        if (card_hidden(k)) continue;
        ++visible;
        only = k;
        if (!k->collapsed) any_open = true;
        if (k->card_index > 8) wanted_width = std::max(wanted_width, card_grid_width(k));
        // A card's own widgets may ask for more room than the least width.
        each_child(k, [&](palette_obj* o) {
            // Measured from the card's origin, so the result does not depend on where the card is
            // now. The 6 leaves a margin at the right of the widest widget.
            if (o->state_id != -1)
                wanted_width =
                    std::max<int16_t>(wanted_width, int16_t(o->extent.right - child_origin(k).h + 6));
        });
    }
    if (any_open)
        q->flags |= kPaletteCardOpen | kPaletteGrowBox;
    else
        q->flags &= ~(kPaletteCardOpen | kPaletteGrowBox);
    q->flags |= kPaletteScrollBar;
    if (visible == 0) {
        show_palette_window(q, false, true, false);
        return true;
    }
    int16_t wanted_height = 0;
    for (score_card_object* k : cards)
        if (!card_hidden(k))
            wanted_height = int16_t(wanted_height + kCardTitleBar + (k->collapsed ? 0 : k->content_height));
    // A lone card needs no scrolling. A built-in one loses the grow box when open, except for
    // cards 4 and 7; custom cards, numbered above 8, keep it.
    if (visible == 1) {
        q->scroll_offset = 0;
        if (!only->collapsed && only->card_index != 4 && only->card_index != 7 && only->card_index <= 8)
            q->flags &= ~kPaletteGrowBox;
    }
    if (show) show_palette_window(q, true, true, false);
    if (resize && q->window) {
        const Rect port = window_port(q);
        const int16_t cw = int16_t(content.right - content.left), ch = int16_t(content.bottom - content.top);
        // The frame around the content follows the flags as they are now.
        const Rect fresh = palette_content_rect(q);
        const int16_t margin_w = int16_t((port.right - port.left) - (fresh.right - fresh.left));
        const int16_t margin_h = int16_t((port.bottom - port.top) - (fresh.bottom - fresh.top));
        // With one visible card the window takes exactly that card's height. With several it keeps
        // its present content height, at least 15, and leaves growing or shrinking to
        // fit_card_palette.
        const int16_t want_h = visible == 1 ? wanted_height : std::max<int16_t>(ch, 15);
        if (wanted_width != cw || want_h != ch || q->flags != flags_before) {
            q->width = int16_t(wanted_width + margin_w);
            q->full_height = int16_t(want_h + margin_h);
            size_window(q->window, q->width, q->full_height);
        }
    }
    // Read again because the window may just have changed size. Stacking starts above the content
    // top by the scroll offset: at an offset of 30 the first card's title lies 30 pixels higher.
    // Hidden cards take on the new width but use up no height.
    const Rect now = palette_content_rect(q);
    int16_t y = int16_t(now.top - q->scroll_offset);
    for (score_card_object* k : cards) {
        const int16_t old_width = int16_t(k->bounds.right - k->bounds.left);
        const int16_t new_width = int16_t(now.right - now.left);
        if (card_hidden(k)) {
            place_card(k, Rect{k->bounds.top, now.left, k->bounds.bottom, now.right});
            continue;
        }
        place_card(k, Rect{y, now.left, int16_t(y + kCardTitleBar), int16_t(now.left + new_width)});
        (void)old_width;
        y = int16_t(y + kCardTitleBar + (k->collapsed ? 0 : k->content_height));
        if (k->card_index > 8) k->layout_card_buttons();
    }
    invalidate_palette(q);
    return true;
}

// total is the height of the stacked visible cards, less one pixel when the palette has an open
// card, and visible is the height of the content. Scrolling is possible by the amount total
// exceeds visible. A null palette gives all zeros.
card_metrics card_palette_metrics(const palette_record* q) {
    card_metrics m{};
    if (!q) return m;
    for (palette_obj* o : q->objects) {
        const score_card_object* k = as_card(o);
        if (!k || card_hidden(k)) continue;
        m.total = int16_t(m.total + kCardTitleBar + (k->collapsed ? 0 : k->content_height));
    }
    m.scroll = q->scroll_offset;
    const Rect c = palette_content_rect(q);
    m.visible = int16_t(c.bottom - c.top);
    if (m.total > 0 && (q->flags & kPaletteCardOpen)) m.total = int16_t(m.total - 1);
    return m;
}

// Shifts the cards by old offset minus new: from 10 to 30 they move up by 20. The offset is
// neither limited nor anything drawn here, so callers pass a value already within range.
void scroll_cards_to(palette_record* q, int16_t a) {
    if (!q) return;
    const int16_t d = int16_t(q->scroll_offset - a);
    q->scroll_offset = a;
    for (score_card_object* k : cards_of(q)) {
        k->move_by(0, d);
    }
}

void scroll_card_palette(palette_record* q, int16_t a) {
    if (!q || a == q->scroll_offset) return;
    scroll_cards_to(q, a);
    if (q->window) {
        // Draws at once and does not wait for the next update event, so the cards keep up with the
        // mouse inside the tracking loops.
        draw_palette_rect(q, nullptr, 0);
        invalidate_palette(q);
    }
}

namespace {

// Pixels by which the content could grow up or down before meeting another palette or the
// monitor's edge, and downwards counting the monitor alone. Values go negative when the content
// already lies past a limit.
struct card_room {
    int16_t above = 0, below = 0, monitor_below = 0;
};

card_room card_palette_room(const palette_record* q) {
    card_room room{};
    if (!q || !q->window) return room;
    const Rect content = screen_rect(q, window_bounds_content),
               frame = screen_rect(q, window_bounds_with_frame);
    const int16_t T = int16_t(content.top - frame.top), B = int16_t(frame.bottom - content.bottom);
    const Rect* monitor = MonitorManager::Instance().FindMonitorForRect(content);
    const Rect mon = monitor ? *monitor : desktop_bounds;
    room.monitor_below = int16_t(mon.bottom - B - content.bottom);
    int16_t top_limit = int16_t(mon.top + T), bottom_limit = int16_t(mon.bottom - B);
    for (palette_record* o : palette_table()) {
        if (!o || o == q || !o->window || !o->window->visible) continue;
        const Rect of = screen_rect(o, window_bounds_with_frame);
        // Only visible palettes that share exactly the left or right frame edge count as
        // neighbours in the column; others may be overlapped. With a monitor bottom of 1000, a
        // lower frame of 5 and content ending at 700, monitor_below is 295; a neighbour whose
        // frame starts at 800 cuts below to 95.
        if (of.left != frame.left && of.right != frame.right) continue;
        if (of.bottom <= frame.top && of.bottom + T > top_limit)
            top_limit = int16_t(of.bottom + T);
        else if (of.top >= frame.bottom)
            bottom_limit = std::min<int16_t>(bottom_limit, int16_t(of.top - B));
    }
    room.above = int16_t(content.top - top_limit);
    room.below = int16_t(bottom_limit - content.bottom);
    return room;
}

} // namespace

int16_t card_palette_room_below(const palette_record* q) {
    return card_palette_room(q).below;
}

// Sizes the window to its cards, then scrolls the given card into view if something still does not
// fit. need is the height missing for all cards, rest the height missing for that card alone.
// unlimited lifts the limit on downward growth.
void fit_card_palette(palette_record* q, score_card_object* k, bool unlimited) {
    if (!q || !q->window) return;
    const Rect c = palette_content_rect(q);
    const int16_t visible = int16_t(c.bottom - c.top);
    const card_metrics m = card_palette_metrics(q);
    int need = m.total - visible;
    int rest = k ? (k->extent.bottom - k->extent.top) - visible - 1 : 0;
    card_room room = card_palette_room(q);
    if (unlimited) room.below = 32000;
    int grow = 0, shift = 0;
    if (need < 0) {
        // Too tall a window shrinks to its cards, but its content keeps at least 15 pixels:
        // visible 200 with total 120 gives -80.
        grow = std::max(need, 15 - visible);
        need -= grow;
    } else if (need > 0) {
        // Space is used in order: free room below, then room over neighbours for the card alone,
        // then room above. Visible 100, total 250, card height 180, below 50 and monitor_below 90
        // give need 150 and rest 79. The first step grows by 50, the second by 29; rest is then 0,
        // so the window does not move up, and the 71 still missing is left to scrolling.
        if (room.below > 0) {
            grow = std::min<int>(need, room.below);
            need -= grow;
            rest -= grow;
        }
        if (rest > 0 && room.below < room.monitor_below) {
            const int more = std::min<int>(room.monitor_below - room.below, rest);
            grow += more;
            need -= more;
            rest -= more;
        }
        if (rest > 0 && room.above > 0) {
            shift = std::min<int>(rest, room.above);
            need -= shift;
        }
    }
    int back = 0;
    if (grow != 0 || shift != 0) {
        // An earlier upward move is undone once the window is resized without needing one. A shift
        // of 30 stores -30 and takes a top of 200 to 170; later back is 30 and the top returns to
        // 200.
        if ((q->flags & kPaletteShiftedUp) && shift == 0) {
            back = -q->upward_shift;
            q->flags &= ~kPaletteShiftedUp;
        }
        const Rect port = window_port(q);
        q->full_height = int16_t(port.bottom - port.top + grow + shift);
        q->width = int16_t(port.right - port.left);
        size_window(q->window, q->width, q->full_height);
        invalidate_palette(q);
        const Rect content = screen_rect(q, window_bounds_content);
        if (shift != 0) {
            q->flags |= kPaletteShiftedUp;
            q->upward_shift = int16_t(-shift);
            move_window(q->window, content.left, int16_t(content.top - shift), false);
        } else if (back != 0) {
            move_window(q->window, content.left, int16_t(content.top + back), false);
        }
    }
    // If the card does not end within view, it is aligned at the bottom when it fits, otherwise at
    // the top. With 200 visible and a card from 120 to 260 at offset 0, the target is 60, which
    // puts its end at 200.
    if (need == 0 || !k || k->extent.bottom == k->extent.top) return;
    const Rect now = palette_content_rect(q);
    const int16_t seen = int16_t(now.bottom - now.top);
    int16_t target = q->scroll_offset;
    const int16_t kh = int16_t(k->extent.bottom - k->extent.top);
    if (k->extent.bottom > seen)
        target = kh < seen ? int16_t(k->extent.bottom - seen + q->scroll_offset)
                           : int16_t(k->extent.top + q->scroll_offset - 1);
    else if (k->extent.top <= 0)
        target = int16_t(k->extent.top + q->scroll_offset - 1);
    target = std::max<int16_t>(target, 0);
    if (target != q->scroll_offset) scroll_card_palette(q, target);
}

// Call after anything that changes the window's size or the cards' heights, since the strip is
// derived from both rectangles. With clamp, an offset past the end is pulled back: total 300,
// visible 200 and offset 150 become offset 100.
void place_card_scroll_bar(palette_record* q, bool clamp) {
    if (!q || !(q->flags & kPaletteScrollBar)) return;
    card_scroll_bar* bar = scroll_bar_of(q);
    if (!bar) return;
    const Rect port = window_port(q), content = palette_content_rect(q);
    const Rect strip{port.top, int16_t(port.right - scroll_width()), content.bottom, port.right};
    bar->bounds = bar->extent = strip;
    if (clamp) {
        const card_metrics m = card_palette_metrics(q);
        if (m.total < m.visible + m.scroll) scroll_card_palette(q, int16_t(std::max(0, m.total - m.visible)));
    }
    if (q->window) invalidate_window_rect(q->window, &strip);
}

// Returns 0 outside the bar, and also between the arrows when no thumb is shown because everything
// fits. The arrows themselves still answer in that case.
int16_t card_scroll_part(const palette_record* q, Point pt) {
    card_scroll_bar* bar = q ? scroll_bar_of(q) : nullptr;
    if (!bar) return 0;
    const Rect& b = bar->bounds;
    if (pt.v < b.top || pt.v >= b.bottom || pt.h < b.left || pt.h >= b.right) return 0;
    const int16_t arrow = int16_t(b.right - b.left);
    if (pt.v < b.top + arrow) return kPartUp;
    if (pt.v >= b.bottom - arrow) return kPartDown;
    const Rect thumb = bar->thumb_rect(bar->element_state());
    if (thumb.bottom > thumb.top) {
        if (pt.v < thumb.top) return kPartPageUp;
        if (pt.v >= thumb.bottom) return kPartPageDown;
        return kPartThumb;
    }
    return 0;
}

// Handles a press on the bar and returns true once a part was hit, even if the offset was already
// at its limit. The event's point is global, so the port is set to the palette's window before
// converting it.
bool card_scroll_click(palette_obj* bar, const event_record& event) {
    palette_record* q = bar ? bar->palette : nullptr;
    if (!q || !q->window) return false;
    saved_port keep;
    set_port(q->window);
    Point pt = event.where;
    global_to_local(&pt);
    const int16_t part = card_scroll_part(q, pt);
    if (part == 0) return false;
    // The range is the element's, as the bar shows it.
    card_metrics m{};
    if (scroll_state_fn state = scroll_state_proc(bar))
        state(bar, &m.minimum, &m.total, &m.scroll, &m.visible);
    else
        m = card_palette_metrics(q);
    const int16_t maximum = int16_t(std::max(0, m.total - m.visible));
    if (part == kPartThumb) {
        // The thumb follows the mouse along the track.
        const Point from = pt;
        const int16_t start = q->scroll_offset;
        const int16_t track =
            int16_t(bar->bounds.bottom - bar->bounds.top - 2 * (bar->bounds.right - bar->bounds.left));
        Point at = pt;
        // Result 5 keeps following the mouse, 2 applies one last position and ends, any other ends
        // at once. The offset is worked out from the starting point each time, so rounding does
        // not add up: with total 400 and track 170, moving 17 pixels scrolls by 40.
        for (;;) {
            int16_t result = 0;
            wait_mouse_change(nullptr, &at, &result);
            if (result != 5 && result != 2) break;
            get_mouse(&at);
            if (track > 0) {
                const int value = start + (at.v - from.v) * std::max<int>(m.total, 1) / track;
                scroll_card_palette(q, int16_t(std::clamp(value, 0, int(maximum))));
            }
            if (result == 2) break;
        }
        place_card_scroll_bar(q, false);
        return true;
    }
    // An arrow moves by 10 pixels and a press beside the thumb by 20, once per call, held between
    // 0 and the maximum.
    const int16_t step = part == kPartUp ? -10 : part == kPartDown ? 10 : part == kPartPageUp ? -20 : 20;
    const int16_t value = int16_t(std::clamp(q->scroll_offset + step, 0, int(maximum)));
    if (value != q->scroll_offset) scroll_card_palette(q, value);
    place_card_scroll_bar(q, false);
    return true;
}

void drag_scroll_cards(palette_record* q, const event_record& event) {
    if (!q || !q->window) return;
    saved_port keep;
    set_port(q->window);
    set_cursor_by_id(kDragScrollCursor, false);
    const card_metrics m = card_palette_metrics(q);
    const int16_t maximum = int16_t(std::max(0, m.total - m.visible));
    Point last = event.where;
    global_to_local(&last);
    for (;;) {
        Point at{};
        int16_t result = 0;
        wait_mouse_change(nullptr, &at, &result);
        get_mouse(&at);
        if (at.v != last.v) {
            // The cards follow the hand: moving the mouse down by 5 lowers the offset by 5. The
            // last point is updated even when the offset is at its limit, so turning round takes
            // effect at once. The final movement is applied before the result ends the loop.
            const int16_t value = int16_t(std::clamp(q->scroll_offset - (at.v - last.v), 0, int(maximum)));
            if (value != q->scroll_offset) {
                scroll_card_palette(q, value);
                place_card_scroll_bar(q, false);
            }
            last = at;
        }
        if (result != 5) break;
    }
    set_cursor_by_id(cursor_arrow, false);
}

// ---- Dragging cards ----

score_card_object* find_card_drop_target(Point global, const score_card_object* dragged, bool* before) {
    if (before) *before = false;
    WindowPtr w = nullptr;
    find_window(global, &w);
    palette_record* p = nullptr;
    for (palette_record* c : palette_list())
        if (c->window == w && (c->flags & kPaletteCards)) p = c;
    if (!p) return nullptr;
    const Point o = port_global_origin(w);
    const int16_t y = int16_t(global.v - o.v);
    score_card_object* last = nullptr;
    const auto& ring = p->objects;
    for (size_t i = 0; i < ring.size(); ++i) {
        score_card_object* k = as_card(ring[i]);
        if (!k || card_hidden(k)) continue;
        last = k;
        // The lower half of one card and the upper half of the next stand for the same gap, so
        // both report the card above it with before false. With cards at 0 to 20 and 20 to 60,
        // heights 15 and 30 both give the first card. Only the gap above the first card needs
        // before.
        if (y < (k->extent.top + k->extent.bottom) / 2) {
            score_card_object* previous = nullptr;
            for (size_t j = i; j-- > 0;)
                if (score_card_object* c = as_card(ring[j]); c && !card_hidden(c)) {
                    previous = c;
                    break;
                }
            if (k == dragged || !previous) {
                if (before) *before = true;
                return k;
            }
            return previous;
        }
        if (y < k->extent.bottom) {
            score_card_object* following = nullptr;
            for (size_t j = i + 1; j < ring.size(); ++j)
                if (score_card_object* c = as_card(ring[j]); c && !card_hidden(c)) {
                    following = c;
                    break;
                }
            // The gap directly above the dragged card is its own place, so the dragged card itself
            // is returned.
            if (following == dragged) {
                if (before) *before = true;
                return const_cast<score_card_object*>(dragged);
            }
            return k;
        }
    }
    return last;
}

void drag_card(palette_record* q, score_card_object* k, const event_record& event) {
    if (!q || !k || !q->window) return;
    const Point o = port_global_origin(q->window);
    const Rect title{int16_t(k->bounds.top + o.v), int16_t(k->bounds.left + o.h),
                     int16_t(k->bounds.bottom + o.v), int16_t(k->bounds.right + o.h)};
    RgnHandle outline = new_region();
    if (!outline) return;
    rect_region(outline, &title);
    g_drop = drop_state{};
    g_drop.dragged = k;
    g_drop.grab = Point{int16_t(event.where.v - title.top), int16_t(event.where.h - title.left)};
    const Rect limit = desktop_bounds;
    const int32_t moved = drag_region_outline(outline, event.where, &limit, &limit, 0, track_card_drop);
    dispose_region(outline);
    // Erases the marker that tracking left behind. This has to come before any card moves, as it
    // inverts the same pixels again.
    if (g_drop.marked && g_drop.target && g_drop.target != k)
        draw_card_drop_marker(g_drop.target, g_drop.before);
    if (moved == kDragAbandoned) return;
    // The movement comes packed, vertical in the high word and horizontal in the low one, both
    // signed: 0x0014FFF6 is 20 down and 10 to the left. The abandoned value is tested first
    // because it is no movement.
    const int16_t dv = int16_t(moved >> 16), dh = int16_t(moved & 0xFFFF);
    if (dv == 0 && dh == 0) return;
    const Point end{int16_t(event.where.v + dv), int16_t(event.where.h + dh)};
    bool before = false;
    score_card_object* target = find_card_drop_target(end, k, &before);
    if (target == k) return;
    palette_record* destination = nullptr;
    palette_obj* after = nullptr;
    bool at_head = false;
    if (target) {
        destination = target->palette;
        if (before) {
            // In front of the target: after the card before it, or at the head.
            const auto& ring = destination->objects;
            auto it = std::find(ring.begin(), ring.end(), target);
            palette_obj* previous = nullptr;
            // Looks for the last card ahead of the target, passing over the dragged one:
            // move_card_to unlinks that first, so it could not be found as an insertion point.
            for (auto j = ring.begin(); j != it; ++j)
                if (is_card(*j) && *j != k) previous = *j;
            if (previous)
                after = previous;
            else
                at_head = true;
        } else {
            after = target;
        }
    } else {
        const Rect outside{int16_t(k->extent.top + o.v + dv), int16_t(k->extent.left + o.h + dh),
                           int16_t(k->extent.bottom + o.v + dv), int16_t(k->extent.right + o.h + dh)};
        // Dropped outside any card palette, the card gets a window of its own at the place where
        // it was let go, widened for the scroll bar. If that fails, the card has not been moved
        // yet and stays where it was.
        destination = new_palette_window(
            Rect{outside.top, outside.left, outside.bottom, int16_t(outside.right + scroll_width() + 2)});
        if (!destination) return;
        at_head = true;
    }
    move_card_to(k, destination, after, at_head);
    // The old palette is laid out without the card, or disposed if that was its last one, so q
    // must not be used after this block.
    if (destination != q) {
        if (!layout_cards(q, true, true))
            dispose_card_palette(q);
        else
            invalidate_palette(q);
    }
    layout_cards(destination, true, true);
    place_card_scroll_bar(destination, true);
    invalidate_palette(destination);
}

// Children form a circular list with card->children at the first. Appending overwrites the
// object's next link, so it must not be needed for another ring any more. Walking also stops at a
// null link, so a chain that is not closed gets closed here.
void append_card_child(score_card_object* card, palette_obj* o) {
    if (!card || !o) return;
    if (!card->children) {
        card->children = o;
        o->next = o;
        return;
    }
    palette_obj* last = card->children;
    while (last->next && last->next != card->children)
        last = last->next;
    last->next = o;
    o->next = card->children;
}

void unlink_card_child(score_card_object* card, palette_obj* o) {
    if (!card || !card->children) return;
    // An only child has no neighbour to take over as head, so the ring becomes empty.
    if (card->children == o && (o->next == o || !o->next)) {
        card->children = nullptr;
        o->next = nullptr;
        return;
    }
    palette_obj* prev = card->children;
    // Finds the predecessor by going round once; an object that is not in the ring leaves
    // everything unchanged. If the head is removed, its successor becomes the first child. The
    // object is only unlinked: it is not deleted, and its container field is not touched.
    while (prev->next != o) {
        prev = prev->next;
        if (!prev || prev == card->children) return;
    }
    prev->next = o->next;
    if (card->children == o) card->children = o->next;
    o->next = nullptr;
}
