/*
 * Converts palette layouts between their byte record and palette_layout, collects one from the
 * live windows, stores it as a resource, and puts windows and card palettes back from it. The path
 * out is fill_palette_layout, write_palette_layout, then the resource; the path in is
 * read_palette_layout, then apply_palette_layout. The layout_ lookups answer from g_current, a
 * borrowed pointer that open_layout_cards and apply_palette_layout replace while they work and put
 * back at the end. The menu functions share the item count and the first item's number, so
 * init_layouts_menu has to run before the menu is rebuilt or an item is applied.
 */
#include "Palettes/layout_records.h"

#include <algorithm>
#include <cstring>

#include "AppShell/menu_guids.h"
#include "Controls/monitor_manager.h"
#include "AppShell/shell_command_services.h"
#include "Controls/window_record.h"
#include "Base/app_globals.h"
#include "Base/command_guids.h"
#include "Color/color_set_window.h"
#include "FileFormats/frame_stack_palette.h"
#include "Palettes/palette_commands.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_manager.h"
#include "Palettes/palette_obj.h"
#include "Palettes/palette_window_events.h"
#include "Palettes/shortcut_manager.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_menus.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Win32/win32.h"
#include "Platform/Win32/win32_constants.h"

namespace {

// Not owned: whoever sets it must keep the layout alive until another pointer or null takes its
// place.
const palette_layout* g_current = nullptr;
int16_t g_layout_items = 0;
MenuHandle g_layouts_menu = nullptr; // the Arrange Palettes menu, whose own items come first
// Item number of the first layout in the menu, 0 without a menu; layout n sits at this number plus
// n - 1.
int16_t g_first_layout_item = 0;
constexpr OSType kGuidCreator = four_cc("RUVI");
constexpr OSType kGuidTag = four_cc("GUID");
constexpr int16_t kAliasIds = 11000;
constexpr int kMostNamedLayouts = 33;
// How many pixels an edge may be away from its monitor's edge and still count as lying on it.
constexpr int16_t kEdgeSlop = 2;

// Fields in the program's byte order, a byte at a time so alignment never matters.
int16_t get16(const uint8_t* p) {
    int16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
void put16(uint8_t* p, int16_t v) {
    std::memcpy(p, &v, 2);
}
int32_t get32(const uint8_t* p) {
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
void put32(uint8_t* p, int32_t v) {
    std::memcpy(p, &v, 4);
}
Rect get_rect(const uint8_t* p) {
    return Rect{get16(p), get16(p + 2), get16(p + 4), get16(p + 6)};
}
void put_rect(uint8_t* p, const Rect& r) {
    put16(p, r.top);
    put16(p + 2, r.left);
    put16(p + 4, r.bottom);
    put16(p + 6, r.right);
}

// A palette without a window gives an all-zero rectangle, which apply_palette_layout takes as
// having no place to restore.
Rect content_of(const palette_record* p) {
    Rect r{};
    if (p && p->window) get_window_bounds(p->window, window_bounds_content, &r);
    return r;
}

// The cards of the default layout; a 0 ends each card palette. The Scripts and Color Sets cards wait
// hidden (and open) until the Window menu shows them.
constexpr card_description kDefaultCards[] = {
    {7, 1, 1, -1, 0}, {1, 1, 1, -1, 0}, {4, 0, 1, -1, 0}, {0, 0, 0, 0, 0},
    {5, 1, 1, -1, 0}, {8, 1, 1, -1, 0}, {6, 1, 1, -1, 0}, {kScriptsCard, 1, 0, -1, 0},
    {3, 1, 0, -1, 0}, {0, 0, 0, 0, 0},
};

// Calls visit(id, name) for each named layout of the current resource file that a menu lists (alias ids
// left out), in the file's order, at most kMostNamedLayouts resources read; stops when visit says so.
template <typename Visit> void each_listed_layout(Visit visit) {
    // Reads whichever resource file is current, so callers select the preferences file first and
    // put the former one back afterwards. Alias resources are skipped but still use up one of the
    // indexes tried.
    for (int16_t i = 1; i <= kMostNamedLayouts; ++i) {
        Handle h = get_current_file_indexed_resource(kNamedLayoutType, i);
        if (!h) break;
        int16_t id = 0;
        ResType type = 0;
        Str255 name{};
        get_resource_info(h, &id, &type, name);
        // The id and name are already copied, so the resource can go before visit runs, whether or
        // not visit ends the walk.
        release_resource(h);
        if (id >= kAliasIds) continue;
        if (!visit(id, name)) break;
    }
}

} // namespace

// The output is reset before any check, so a refused record leaves an empty layout rather than a
// half-filled one. With a count of 2 the record needs 34 + 2 * 112 = 258 bytes; bytes beyond that
// are ignored.
bool read_palette_layout(const uint8_t* bytes, int32_t size, palette_layout* out) {
    if (!out) return false;
    *out = palette_layout{};
    if (!bytes || size < kLayoutHeaderBytes) return false;
    const int16_t version = get16(bytes), count = get16(bytes + 2);
    // The entries the header counts must all lie within the bytes.
    if (version != kLayoutVersion || count < 0 ||
        int64_t(kLayoutHeaderBytes) + int64_t(kLayoutEntryBytes) * count > size)
        return false;
    out->version = version;
    out->frame = get_rect(bytes + 4);
    out->color_set = get_rect(bytes + 12);
    out->color_set_visible = get16(bytes + 20);
    out->frame_stack = get_rect(bytes + 22);
    out->hidden = bytes[30];
    out->standard_colors = bytes[31];
    for (int16_t i = 0; i < count; ++i) {
        const uint8_t* e = bytes + kLayoutHeaderBytes + int32_t(kLayoutEntryBytes) * i;
        layout_entry entry{};
        entry.id = get16(e);
        entry.card_palette = get16(e + 2);
        entry.compact = get16(e + 4);
        entry.visible = e[6];
        entry.remembered = e[7];
        entry.state = get16(e + 8);
        entry.bounds = get_rect(e + 10);
        for (int c = 0; c < kLayoutCardSlots; ++c) {
            const uint8_t* d = e + 18 + kCardDescriptionBytes * c;
            card_description& card = entry.cards[c];
            card.number = get32(d);
            // Number 0 closes the list; the slots after it keep the zeros of the fresh entry, and
            // later loops over the cards stop there too.
            if (card.number == 0) break;
            card.open = d[4];
            card.shown = d[5];
            card.menu_id = get16(d + 6);
            card.content_height = get16(d + 8);
        }
        entry.scroll = get16(e + 108);
        entry.edges = get16(e + 110);
        out->entries.push_back(entry);
    }
    return true;
}

std::vector<uint8_t> write_palette_layout(const palette_layout& layout) {
    // Starting from zeros matters: unused card slots are never written below, and their zero
    // number is what ends the card list when the record is read back.
    std::vector<uint8_t> out(size_t(kLayoutHeaderBytes + kLayoutEntryBytes * int32_t(layout.entries.size())),
                             0);
    uint8_t* b = out.data();
    put16(b, kLayoutVersion);
    put16(b + 2, int16_t(layout.entries.size()));
    put_rect(b + 4, layout.frame);
    put_rect(b + 12, layout.color_set);
    put16(b + 20, layout.color_set_visible);
    put_rect(b + 22, layout.frame_stack);
    b[30] = layout.hidden;
    b[31] = layout.standard_colors;
    for (size_t i = 0; i < layout.entries.size(); ++i) {
        const layout_entry& entry = layout.entries[i];
        uint8_t* e = b + kLayoutHeaderBytes + kLayoutEntryBytes * int32_t(i);
        put16(e, entry.id);
        put16(e + 2, entry.card_palette);
        put16(e + 4, entry.compact);
        e[6] = entry.visible;
        e[7] = entry.remembered;
        put16(e + 8, entry.state);
        put_rect(e + 10, entry.bounds);
        // At most eight descriptions and the closing 0 fit the entry.
        for (int c = 0; c < kMaxSavedCards && entry.cards[c].number != 0; ++c) {
            uint8_t* d = e + 18 + kCardDescriptionBytes * c;
            put32(d, entry.cards[c].number);
            d[4] = entry.cards[c].open;
            d[5] = entry.cards[c].shown;
            put16(d + 6, entry.cards[c].menu_id);
            put16(d + 8, entry.cards[c].content_height);
        }
        put16(e + 108, entry.scroll);
        put16(e + 110, entry.edges);
    }
    return out;
}

// Combines one bit for each edge that lies within kEdgeSlop of the monitor's own. On a monitor
// from 0,0 to 1920 by 1080, a rectangle with left 1700, top 1, right 1919 and bottom 600 gives 2 +
// 4 = 6. A rectangle on no monitor is measured against monitor 0, and without that one the answer
// is 0.
uint16_t monitor_edge_flags(const Rect& r) {
    const Rect* found = MonitorManager::Instance().FindMonitorForRect(r);
    if (!found) found = MonitorManager::Instance().GetMonitorRect(0);
    if (!found) return 0;
    const Rect& m = *found;
    uint16_t flags = 0;
    if (std::abs(r.left - m.left) <= kEdgeSlop) flags |= 1;
    if (std::abs(r.top - m.top) <= kEdgeSlop) flags |= 2;
    if (std::abs(r.right - m.right) <= kEdgeSlop) flags |= 4;
    if (std::abs(r.bottom - m.bottom) <= kEdgeSlop) flags |= 8;
    return flags;
}

// Moves the rectangle without resizing it, so that the flagged edges touch the monitor it lies on
// now. With flag 4 and a monitor whose right edge is 1920, left 1700 and right 1900 become 1720
// and 1920. Without a monitor the rectangle stays as it is.
void snap_rect_to_monitor(int16_t flags, Rect* r) {
    if (!r || flags == 0) return;
    const Rect* found = MonitorManager::Instance().FindMonitorForRect(*r);
    if (!found) return;
    const Rect m = *found;
    auto shift = [&](int16_t dh, int16_t dv) {
        r->left = int16_t(r->left + dh);
        r->right = int16_t(r->right + dh);
        r->top = int16_t(r->top + dv);
        r->bottom = int16_t(r->bottom + dv);
    };
    // Right comes after left and bottom after top, and each shift starts from the rectangle as
    // already moved. When both opposite flags are set, the right or bottom edge therefore decides
    // the final place.
    if (flags & 1) shift(int16_t(m.left - r->left), 0);
    if (flags & 4) shift(int16_t(m.right - r->right), 0);
    if (flags & 2) shift(0, int16_t(m.top - r->top));
    if (flags & 8) shift(0, int16_t(m.bottom - r->bottom));
}

palette_layout fill_palette_layout() {
    palette_layout layout{};
    // The frame where it stands; a maximised frame is kept as an empty rectangle, which the next start
    // shows maximised again.
    if (g_shell.frame_window && !IsZoomed(g_shell.frame_window)) {
        RECT r{};
        // If the call fails the rectangle stays empty, the same form a maximised frame takes.
        if (GetWindowRect(g_shell.frame_window, &r))
            layout.frame = Rect{int16_t(r.top), int16_t(r.left), int16_t(r.bottom), int16_t(r.right)};
    }
    layout.hidden = g_app.floating_windows_hidden;
    // An open frame stack palette gives its place as it stands; a closed one the place it was left at.
    if (WindowPtr w = frame_stack_palette_window())
        get_window_bounds(w, window_bounds_content, &frame_stack_palette_rect);
    layout.frame_stack = frame_stack_palette_rect;
    // The colour set window, once made, where it stands and whether it shows.
    if (WindowPtr w = color_set_window()) {
        get_window_bounds(w, window_bounds_content, &layout.color_set);
        layout.color_set_visible = w->visible ? 1 : 0;
    }
    for (palette_record* p : palette_list()) {
        layout_entry entry{};
        entry.id = p->palette_id;
        entry.card_palette = (p->flags & kPaletteCards) ? 1 : 0;
        entry.compact = p->compact;
        entry.visible = p->window && p->window->visible ? 1 : 0;
        const window_record* r = palette_window_record(p);
        // The remembered state comes from the window's record and may differ from what shows now;
        // without a record the present visibility stands in for it.
        entry.remembered = r ? r->kind_data.toggle.menu_shown : entry.visible;
        entry.state = p->current_state_id;
        entry.bounds = content_of(p);
        if (entry.card_palette) {
            describe_cards(p, entry.cards);
            entry.scroll = p->scroll_offset;
        }
        // Saved beside the bounds so that apply_palette_layout can put the palette back on the
        // same edges when the monitor's size has changed.
        entry.edges = int16_t(monitor_edge_flags(entry.bounds));
        layout.entries.push_back(entry);
    }
    return layout;
}

// Selects the preferences file for the resource calls and puts the former current file back at the
// end. A resource that already has the right size is overwritten in place and keeps its name; the
// name argument counts only when a new resource is added.
void save_palette_layout(int16_t prefs_file, uint32_t type, int16_t id, ConstStringPtr name) {
    // Nothing is kept from a minimised frame.
    if (palette_list().empty() || (g_shell.frame_window && IsIconic(g_shell.frame_window))) return;
    std::string path;
    // The path itself is not used; the call serves as the test that prefs_file can be written to
    // at all.
    if (!get_resource_file_path(prefs_file, path)) return;
    const std::vector<uint8_t> bytes = write_palette_layout(fill_palette_layout());
    const int16_t saved = get_current_resource_file();
    set_current_resource_file(prefs_file);
    Handle h = get_current_file_resource(type, id);
    // The record grows and shrinks with the number of palettes, and the copy below needs a block
    // of exactly its size, so one of another size is replaced.
    if (h && get_handle_size(h) != int32_t(bytes.size())) {
        delete_resource(h);
        h = nullptr;
    }
    if (!h) {
        h = NewHandleClear(int32_t(bytes.size()));
        if (h) {
            AddResource(h, type, id, name);
            if (get_resource_error() != noErr) {
                // A handle that could not be added does not belong to the resource file, so it is
                // freed here as plain memory.
                free_handle(h);
                h = nullptr;
            }
        }
    }
    if (h) {
        std::memcpy(*h, bytes.data(), bytes.size());
        mark_resource_changed(h);
        write_resource(h);
        update_resource_file(prefs_file);
        release_resource(h);
    }
    if (saved != -1) set_current_resource_file(saved);
}

palette_layout build_default_palette_layout() {
    // These keep their values between calls, so a second default layout continues the cascade. The
    // first call puts palettes 1, 2 and 3 at top/left 100/100, 118/94 and 136/88; the two card
    // palettes take a step each as well, which leaves 190/70 for the next call.
    static int16_t cascade_top = 100, cascade_left = 100;
    palette_layout layout{};
    auto cascade = [&](layout_entry* e) {
        e->bounds = Rect{cascade_top, cascade_left, int16_t(cascade_top + 100), int16_t(cascade_left + 100)};
        cascade_top = int16_t(cascade_top + 18);
        cascade_left = int16_t(cascade_left - 6);
    };
    for (int16_t id = 1; id <= 3; ++id) {
        layout_entry e{};
        e.id = id;
        e.state = 1;
        cascade(&e);
        layout.entries.push_back(e);
    }
    // Splits kDefaultCards at its zeros into card palettes numbered from 6: cards 7, 1 and 4 form
    // palette 6, and the following run forms palette 7. A run has to fit kLayoutCardSlots, because
    // n is not checked, and the last run needs its closing 0 or it would not be added.
    int16_t id = 6;
    layout_entry e{};
    int n = 0;
    for (const card_description& d : kDefaultCards) {
        if (d.number != 0) {
            e.cards[n++] = d;
            if (d.shown) e.visible = 1;
            continue;
        }
        e.id = id++;
        cascade(&e);
        // Drops the place the cascade just gave. Equal top and bottom tell open_layout_cards that
        // no height was saved and that the palette is to be fitted to its cards.
        e.bounds = Rect{0, 0, 0, 0};
        e.card_palette = 1;
        layout.entries.push_back(e);
        e = layout_entry{};
        n = 0;
    }
    return layout;
}

bool is_palette_layout_valid(Handle h) {
    // No resource at all counts as valid; a present one is judged by reading it in full.
    if (!h) return true;
    palette_layout layout{};
    return read_palette_layout(reinterpret_cast<const uint8_t*>(*h), get_handle_size(h), &layout);
}

// Keeps the pointer, not a copy. Pass null before the layout goes out of scope.
void set_current_palette_layout(const palette_layout* layout) {
    g_current = layout;
}

const palette_layout* current_palette_layout() {
    return g_current;
}

bool layout_palette_location(int16_t id, Rect* out) {
    if (!g_current || !out) return false;
    const layout_entry* found = nullptr;
    // The loop runs to the end, so with duplicate ids the last entry gives the place, while
    // layout_palette_entry returns the first.
    for (const layout_entry& e : g_current->entries)
        if (e.id == id) found = &e;
    if (!found) return false;
    *out = found->bounds;
    return true;
}

bool layout_palette_entry(int16_t id, layout_entry* out) {
    if (!g_current || !out) return false;
    for (const layout_entry& e : g_current->entries)
        if (e.id == id) {
            *out = e;
            return true;
        }
    return false;
}

bool layout_palette_entry_or_default(int16_t id, int16_t state_id, layout_entry* out) {
    if (!g_current || !out) return false;
    if (layout_palette_entry(id, out)) return true;
    *out = layout_entry{};
    out->id = id;
    out->state = state_id;
    return true;
}

bool layout_header(palette_layout* out) {
    if (!g_current || !out) return false;
    *out = *g_current;
    out->entries.clear();
    return true;
}

void layout_frame_window_rect(Rect* out) {
    if (g_current && out) *out = g_current->frame;
}

void layout_color_set_window_rect(Rect* out, int16_t* visible) {
    if (!g_current) return;
    if (out) *out = g_current->color_set;
    if (visible) *visible = g_current->color_set_visible;
}

void layout_frame_stack_panel_rect(Rect* out) {
    if (g_current && out) *out = g_current->frame_stack;
}

namespace {

// The descriptors of an entry's cards, taken from palette 4.
int entry_descriptors(const layout_entry& e, card_descriptor* out) {
    int n = 0;
    for (int c = 0; c < kLayoutCardSlots && e.cards[c].number != 0; ++c) {
        const card_description& d = e.cards[c];
        // Numbers are stored in 32 bits but descriptors hold 16. Without this test 0x10001 would
        // be cut down to card 1. Skipped cards leave no gap, as n advances only for accepted ones.
        if (d.number < 0 || d.number > 0x7FFF) continue;
        card_descriptor& x = out[n++];
        x = card_descriptor{};
        x.number = int16_t(d.number);
        x.menu_id = d.menu_id;
        x.open = d.open;
        x.shown = d.shown;
        x.requested_height = d.content_height;
    }
    return n;
}

// The card palette of an entry: the one that has the entry's first card, else a new one.
palette_record* card_palette_for(const layout_entry& e) {
    card_descriptor d[kLayoutCardSlots];
    const int n = entry_descriptors(e, d);
    if (n == 0) return nullptr;
    // The cards are tried in list order, and the first that already sits in a palette decides
    // which palette is reused; the whole card list is then restored into it. Its id can therefore
    // differ from the entry's. The answer is null when the entry has no usable card.
    for (int i = 0; i < n; ++i)
        if (score_card_object* k = card_by_number(d[i].number); k && k->palette) {
            restore_cards(k->palette, e.cards, kLayoutCardSlots);
            return k->palette;
        }
    return new_card_palette(e.id, n, d);
}

} // namespace

void open_layout_cards() {
    palette_layout fallback{};
    const palette_layout* layout = g_current;
    if (!layout) {
        fallback = build_default_palette_layout();
        layout = &fallback;
    }
    // The layout_ lookups have to answer from the layout being built, also when that is the local
    // fallback. The former pointer must be back before returning, since fallback ends with this
    // function.
    const palette_layout* saved = g_current;
    g_current = layout;
    for (const layout_entry& e : layout->entries) {
        if (!e.card_palette) continue;
        palette_record* p = card_palette_for(e);
        if (!p) continue;
        p->scroll_offset = e.scroll;
        // A false answer means the palette has no cards to lay out, so it is removed instead of
        // being shown empty.
        if (!layout_cards(p, e.bounds.bottom == e.bounds.top, false)) {
            dispose_card_palette(p);
            continue;
        }
        if (e.bounds.bottom == e.bounds.top) fit_card_palette(p, nullptr, true);
        place_card_scroll_bar(p, true);
        bool any_shown = false;
        for (int c = 0; c < kLayoutCardSlots && e.cards[c].number != 0; ++c)
            if (e.cards[c].shown) any_shown = true;
        // A palette whose cards are all hidden stays hidden even if its entry says visible. An
        // entry without a saved height shows as soon as one of its cards does.
        show_palette_window(p, any_shown && (e.visible || e.bounds.bottom == e.bounds.top), true, true);
        invalidate_palette(p);
    }
    g_current = saved;
    update_all_card_menu_marks();
}

// Works entry by entry: finds or builds the palette, places it, then restores its compact state
// and visibility. Entries whose palette has no window are passed over. Removing empty card
// palettes and arranging docked ones wait until every entry is done, because later entries can
// still change them.
void apply_palette_layout(const palette_layout& layout) {
    const palette_layout* saved = g_current;
    g_current = &layout;
    for (const layout_entry& e : layout.entries) {
        // A card entry replaces this result below: its palette is found through its cards, not
        // through its id.
        palette_record* p = palette_by_id(e.id);
        if (e.card_palette) {
            palette_record* built = card_palette_for(e);
            if (!built) continue;
            p = built;
            p->scroll_offset = e.scroll;
        }
        if (!p || !p->window) continue;
        Rect r = e.bounds;
        if (r.bottom > r.top && r.right > r.left) {
            // Snapping works on a copy and comes before the move. A palette saved at 1720 to 1920
            // on the right edge (flag 4) goes to 2360 to 2560 if its monitor is now 2560 wide.
            snap_rect_to_monitor(e.edges, &r);
            move_window(p->window, r.left, r.top, true);
            // A palette with a current page is moved but keeps its own size; those without one,
            // and card palettes, take the saved size.
            if (!e.card_palette && !p->current_state) {
                p->width = int16_t(r.right - r.left);
                p->full_height = int16_t(r.bottom - r.top);
                size_window(p->window, p->width, p->full_height);
            } else if (e.card_palette) {
                p->width = int16_t(r.right - r.left);
                p->full_height = int16_t(r.bottom - r.top);
                size_window(p->window, p->width, p->full_height);
            }
        }
        // The call flips the state, so it may run only when the two differ. Comparing both with 0
        // first makes any two nonzero values count as equal.
        if (!e.card_palette && (p->compact != 0) != (e.compact != 0)) toggle_palette_compact(p);
        if (p->window->visible != (e.visible != 0)) set_palette_window_shown(p, e.visible != 0);
        // Written after the visibility change, so the saved value is the one that remains.
        if (window_record* wr = palette_window_record(p)) wr->kind_data.toggle.menu_shown = e.remembered;
    }
    // Card palettes left without a card are removed.
    std::vector<palette_record*> empty;
    // The empty palettes are gathered first and disposed of afterwards, so the list is not changed
    // while it is being walked.
    for (palette_record* p : palette_list())
        if ((p->flags & kPaletteCards) && p->palette_id >= 6) {
            if (layout_cards(p, false, false)) {
                place_card_scroll_bar(p, true);
                invalidate_palette(p);
            } else {
                empty.push_back(p);
            }
        }
    for (palette_record* p : empty)
        dispose_card_palette(p);
    arrange_docked_palettes();
    update_all_card_menu_marks();
    g_current = saved;
}

// The layout is decoded into its own structure, so the resource can be let go and the former file
// made current again before any window moves.
bool apply_layout_resource(int16_t prefs_file, uint32_t type, int16_t id) {
    const int16_t saved = get_current_resource_file();
    std::string path;
    if (!get_resource_file_path(prefs_file, path)) return false;
    set_current_resource_file(prefs_file);
    Handle h = get_current_file_resource(type, id);
    palette_layout layout{};
    bool ok = false;
    if (h) {
        ok = read_palette_layout(reinterpret_cast<const uint8_t*>(*h), get_handle_size(h), &layout);
        if (ok)
            release_resource(h);
        else
            delete_resource(h); // a damaged layout is taken out of its file
    }
    if (saved != -1) set_current_resource_file(saved);
    if (ok) apply_palette_layout(layout);
    return ok;
}

void init_layouts_menu(int16_t prefs_file) {
    g_layouts_menu = find_menu_by_guid(kGuidArrangePalettesMenu).menu;
    // Counted while the menu holds just its own items: with 2 of them the layouts start at item 3.
    // Running this after layouts were added would count them as the menu's own.
    g_first_layout_item = g_layouts_menu ? int16_t(count_menu_items(g_layouts_menu) + 1) : 0;
    // The layout command reads a chosen item's layout number from it.
    first_palette_layout_item = g_first_layout_item;
    rebuild_layouts_menu(prefs_file);
}

MenuHandle layouts_menu() {
    return g_layouts_menu;
}

void rebuild_layouts_menu(int16_t prefs_file) {
    // Reset before anything can fail, so that without a usable preferences file no item number
    // passes the range test of apply_layout_item.
    g_layout_items = 0;
    // Deletes from the end, because removing an item renumbers those after it. The test for i > 0
    // matters while the first item's number is still 0.
    if (g_layouts_menu)
        for (int16_t i = count_menu_items(g_layouts_menu); i >= g_first_layout_item && i > 0; --i)
            delete_menu_item(g_layouts_menu, i);
    std::string path;
    if (!get_resource_file_path(prefs_file, path)) return;
    const int16_t saved = get_current_resource_file();
    set_current_resource_file(prefs_file);
    // Each item runs the layout command, which applies the layout named by the item's text.
    const uint32_t command = command_item_reference(find_command_by_guid(kGuidCleanUpPalettes));
    each_listed_layout([&](int16_t, const unsigned char* name) {
        // Counted even when there is no menu, since apply_layout_item can then still pick the n-th
        // layout from the file.
        ++g_layout_items;
        if (!g_layouts_menu) return true;
        // A placeholder first, so that no character of the name is read as item markup.
        append_menu(g_layouts_menu, reinterpret_cast<ConstStringPtr>("\x01 "));
        // The item was just appended, so the count is also its number.
        const int16_t item = count_menu_items(g_layouts_menu);
        set_menu_item_text(g_layouts_menu, item, name);
        if (command)
            set_menu_item_property(g_layouts_menu, item, kGuidCreator, kGuidTag, sizeof command, &command);
        return true;
    });
    if (saved != -1) set_current_resource_file(saved);
}

int16_t layout_item_count() {
    return g_layout_items;
}

void apply_layout_item(int16_t prefs_file, int16_t n) {
    std::string path;
    if (n < 1 || n > g_layout_items || !get_resource_file_path(prefs_file, path)) return;
    const int16_t saved = get_current_resource_file();
    set_current_resource_file(prefs_file);
    int16_t chosen = -1;
    if (g_layouts_menu) {
        // The layout of the item's name; one of an alias id stands for the layout 1000 below it.
        Str255 name{};
        // With the first layout at item 3, n = 1 reads item 3 and n = 2 reads item 4.
        get_menu_item_text(g_layouts_menu, int16_t(g_first_layout_item + n - 1), name);
        if (Handle h = name[0] ? get_current_file_named_resource(kNamedLayoutType, name) : nullptr) {
            int16_t id = 0;
            ResType type = 0;
            Str255 found{};
            get_resource_info(h, &id, &type, found);
            release_resource(h);
            // Resource 11005, for instance, selects layout 10005.
            chosen = id >= kAliasIds ? int16_t(id - 1000) : id;
        }
    } else {
        // Without the menu, the n-th listed layout.
        int16_t listed = 0;
        each_listed_layout([&](int16_t id, const unsigned char*) {
            if (++listed == n) chosen = id;
            // Answering false once a layout is chosen ends the walk.
            return chosen == -1;
        });
    }
    if (saved != -1) set_current_resource_file(saved);
    if (chosen != -1) apply_layout_resource(prefs_file, kNamedLayoutType, chosen);
}

void replace_palettes_on_monitors() {
    for (palette_record* p : palette_table()) {
        if (!p || !p->window) continue;
        Rect r = content_of(p);
        // The call adjusts the rectangle it is given, so the place before it is kept in r for the
        // comparison; a window whose corner did not change is not moved.
        Rect moved = r;
        // Only a window wholly off the desktop is brought back.
        if (MonitorManager::Instance().EnsureOnDesktop(moved, false) &&
            (moved.left != r.left || moved.top != r.top))
            move_window(p->window, moved.left, moved.top, false);
    }
}

bool write_button_face_background(int16_t file, bool display_flag) {
    constexpr uint32_t kBackgroundType = 0x50334250; // 'P3BP'
    constexpr int32_t kHeader = 14;
    std::string path;
    if (!get_resource_file_path(file, path)) return false;
    set_current_resource_file(file);
    Handle source = get_current_file_resource(kBackgroundType, display_flag ? 1001 : 1000);
    if (!source) return false;
    const int32_t size = get_handle_size(source);
    int16_t rows = 0, columns = 0;
    uint8_t header[kHeader] = {};
    // A source shorter than the header leaves rows and columns at 0 and is refused below.
    if (size >= kHeader) {
        std::memcpy(header, *source, kHeader);
        rows = get16(header + 10);
        columns = get16(header + 12);
    }
    release_resource(source);
    if (size < kHeader || rows <= 0 || columns <= 0) return false;
    // Four bytes for every pixel, whatever the source's own pixels took.
    const int64_t bytes = int64_t(kHeader) + int64_t(rows) * columns * 4;
    if (bytes > 0x7FFFFFFF) return false;
    Handle block = NewHandle(int32_t(bytes));
    if (!block) return false;
    auto* out = reinterpret_cast<uint8_t*>(*block);
    std::memcpy(out, header, kHeader);
    const uint32_t bgr = GetSysColor(COLOR_BTNFACE);
    // GetSysColor answers with red in the lowest byte, while the pixels want blue there, so red
    // and blue change places: 0x00C8D0D4 becomes 0x00D4D0C8.
    const uint32_t face = (bgr & 0xFF) << 16 | (bgr & 0xFF00) | (bgr >> 16 & 0xFF);
    for (int64_t i = 0; i < int64_t(rows) * columns; ++i)
        std::memcpy(out + kHeader + 4 * i, &face, 4);
    const int16_t id = display_flag ? 1 : 0;
    // The earlier tile goes first, so that the file does not end up with two resources of the same
    // type and id.
    if (Handle old = get_current_file_resource(kBackgroundType, id)) delete_resource(old);
    AddResource(block, kBackgroundType, id, nullptr);
    if (get_resource_error() != noErr) {
        free_handle(block);
        return false;
    }
    write_resource(block);
    update_resource_file(file);
    release_resource(block);
    return true;
}
