/*
 * Maintains a canvas's ring of channel entries and the flags that decide which masks are
 * displayed. The ring runs in a fixed order: the composite, the current layer's layer mask, the
 * masks of the layer's own list, then the canvas's masks. sync_channel_list compares the ring with
 * the masks, rebuilds a group that differs and finds the chosen channel again by what it stood
 * for. Choosing or toggling an entry passes through set_channel_visible, which writes the
 * visibility byte and has the canvas and layer flags derived from it. Entries merely point at
 * masks and layers; removing an entry leaves those alone.
 */
#include "Selections/channel_list.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Base/current_document.h"
#include "Base/ring_list.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Selections/mask_channel.h"
#include "Selections/select_mask.h"

namespace {

// This and the next two are indexes into the kChannelNamesList strings.
constexpr int16_t kCanvasMaskName = 14;
constexpr int16_t kLayerMaskSuffix = 23;
constexpr int16_t kLayerMaskChannelSuffix = 208;
// Together with the length byte this fills the 68 bytes of channel_entry::name.
constexpr int kNameCapacity = 67; // characters after the length byte

// Appends a length-prefixed text, dropping what does not fit the entry's name.
void append_capped(unsigned char* dst, const unsigned char* src, int src_len) {
    // The length byte is the fill level: with 60 characters present and 10 to add, 7 are copied
    // and the length becomes 67. A full name gives 0 and is left alone.
    const int n = std::min(src_len, kNameCapacity - dst[0]);
    if (n <= 0) return;
    std::memcpy(dst + 1 + dst[0], src, static_cast<size_t>(n));
    dst[0] = static_cast<unsigned char>(dst[0] + n);
}

void append_pstring_capped68(unsigned char* dst, const unsigned char* src) {
    append_capped(dst, src + 1, src[0]);
}

void append_list_text(unsigned char* dst, int16_t index) {
    // Room for the longest length-prefixed string, 255 characters and the length byte; zeroed so
    // that a text that is not filled in reads as empty.
    unsigned char text[256] = {};
    get_indexed_pstring(text, kChannelNamesList, index);
    append_pstring_capped68(dst, text);
}

// Expects an initialised ring, whose end is the head itself and not null. The cast relies on next
// and prev being the first members of channel_entry.
channel_entry* first_of_kind(canvas* c, int16_t kind) {
    for (list_node* n = c->channels.next; n != &c->channels; n = n->next) {
        auto* e = reinterpret_cast<channel_entry*>(n);
        if (e->kind == kind) return e;
    }
    return nullptr;
}

void ensure_channels(canvas* c) {
    // A null next marks a ring that was not set up yet; walking it without this would follow a
    // null pointer.
    if (c->channels.next == nullptr) list_init(&c->channels);
}

} // namespace

// Canvas and layer names draw on the same counter, which goes up with each name made: at 3 the
// name ends in " 3" and the next one, of either sort, in " 4". Text beyond the name's capacity is
// dropped.
void make_mask_name(canvas* c, picture* layer, unsigned char* out, bool for_layer) {
    out[0] = 0;
    if (for_layer && layer != nullptr) {
        append_pstring_capped68(out, layer->name);
        append_list_text(out, kLayerMaskSuffix);
    } else {
        append_list_text(out, kCanvasMaskName);
    }
    char number[16];
    const int n = std::snprintf(number, sizeof number, " %d", c->next_mask_number);
    append_capped(out, reinterpret_cast<const unsigned char*>(number), n);
    ++c->next_mask_number;
}

// The kind decides the place in the ring, and that order is what sync_channel_list and
// get_channel_entry count on. Returns null without a canvas, for a transparency or unknown kind,
// and when memory runs out. For a layer mask entry both name and mask are ignored and taken from
// the layer.
channel_entry* new_channel_entry(canvas* c, picture* layer, int16_t kind, const unsigned char* name,
                                 mask_channel* mask) {
    if (c == nullptr || kind < channel_composite || kind == channel_transparency || kind > channel_layer_mask)
        return nullptr;
    ensure_channels(c);
    // No constructor runs on this block, so the zero fill provides the null mask and layer and the
    // empty name that the appending below starts from.
    auto* e = reinterpret_cast<channel_entry*>(alloc_ptr_clear(sizeof(channel_entry)));
    if (e == nullptr) return nullptr;
    list_node* after = nullptr; // the entry goes after this node
    switch (kind) {
    case channel_composite:
        // After the head means first in the ring.
        after = &c->channels;
        break;
    case channel_canvas_mask:
        e->mask = mask;
        // The head's prev is the last node, so canvas masks collect at the end in the order they
        // are added.
        after = c->channels.prev;
        break;
    case channel_layer_own_mask: {
        e->layer = layer;
        e->mask = mask;
        // Goes in just before the first canvas mask: with composite, A and canvas mask M, a new B
        // gives composite, A, B, M. Without canvas masks it goes last.
        channel_entry* first_canvas_mask = first_of_kind(c, channel_canvas_mask);
        after = first_canvas_mask ? as_node(first_canvas_mask)->prev : c->channels.prev;
        break;
    }
    case channel_layer_mask:
        e->layer = layer;
        e->mask = layer ? layer->layer_mask : nullptr;
        if (layer) {
            append_pstring_capped68(e->name, layer->name);
            append_list_text(e->name, kLayerMaskChannelSuffix);
        }
        after = c->channels.next; // directly after the composite, or first in an empty list
        break;
    }
    // A layer mask entry got its name from the layer above; a second append would double it.
    if (kind != channel_layer_mask) {
        if (name != nullptr)
            append_pstring_capped68(e->name, name);
        else
            make_mask_name(c, layer, e->name, kind == channel_layer_own_mask);
    }
    e->kind = kind;
    e->selected = 0;
    list_insert_after(after, as_node(e));
    return e;
}

// The mask and layer the entry points at are not freed. The next entry becomes current in its
// place, or the previous one when it was last; when it was the sole entry the current channel
// becomes null.
void remove_channel_entry(canvas* c, channel_entry* entry) {
    if (c == nullptr || entry == nullptr) return;
    if (c->current_channel == entry) {
        // The successor is chosen while the entry is still linked, because its neighbours are read
        // from its own links.
        list_node* n = as_node(entry);
        list_node* heir = n->next != &c->channels ? n->next : n->prev;
        set_current_channel(c, heir != &c->channels ? reinterpret_cast<channel_entry*>(heir) : nullptr);
    }
    list_remove(as_node(entry));
    free_ptr(reinterpret_cast<Ptr>(entry));
}

void set_current_channel(canvas* c, channel_entry* entry) {
    if (c == nullptr) return;
    ensure_channels(c);
    // Clears the byte on the whole ring and not just on the old current entry, so that one entry
    // at most is selected.
    for (list_node* n = c->channels.next; n != &c->channels; n = n->next)
        reinterpret_cast<channel_entry*>(n)->selected = 0;
    if (entry != nullptr) {
        entry->selected = 1;
        redraw_element(kElementMaskList, false);
    }
    c->current_channel = entry;
}

void free_canvas_masks(picture* pic) {
    if (pic == nullptr) return;
    if (pic->is_canvas) {
        auto* c = static_cast<canvas*>(pic);
        ensure_channels(c);
        // Entries go before the masks they point at, so that none is left holding a freed mask.
        // For a layer this part is skipped and just its masks are freed.
        while (!list_is_empty(&c->channels)) {
            list_node* n = c->channels.next;
            list_remove(n);
            free_ptr(reinterpret_cast<Ptr>(n));
        }
        c->current_channel = nullptr;
    }
    free_mask_channels(pic);
}

int16_t count_channel_entries(const canvas* c) {
    if (c == nullptr || c->channels.next == nullptr) return 0;
    return static_cast<int16_t>(list_count(&c->channels));
}

namespace {

// Calls f on the entries in order until it returns false. f may remove the entry it is given, but
// not the one after it, whose address is already held.
template <typename F> void each_entry(const canvas* c, F&& f) {
    if (c == nullptr || c->channels.next == nullptr) return;
    for (list_node* n = c->channels.next; n != &c->channels;) {
        list_node* next = n->next; // f may remove the entry
        if (!f(reinterpret_cast<channel_entry*>(n))) return;
        n = next;
    }
}

bool is_layer_channel_kind(int16_t kind) {
    return kind == channel_transparency || kind == channel_layer_own_mask || kind == channel_layer_mask;
}

// The shown masks of a canvas: its own, and its current layer's layer mask.
int16_t count_visible_masks(const canvas* c) {
    // Canvas masks are shown by their active byte and a layer mask by shown. Masks of the layer's
    // own list are not counted here; update_layer_mask_display looks at those.
    int16_t count = 0;
    if (c->masks.next != nullptr)
        for (list_node* n = c->masks.next; n != &c->masks; n = n->next)
            if (reinterpret_cast<mask_channel*>(n)->active) ++count;
    const picture* layer = c->current_layer;
    if (layer != nullptr && layer->layer_mask != nullptr && layer->layer_mask->shown) ++count;
    return count;
}

// The byte that shows the entry: the layer's transparency byte or the mask's.
uint8_t* visibility_byte(channel_entry* e) {
    switch (e->kind) {
    case channel_transparency:
        return e->layer ? &e->layer->channel_shown : nullptr;
    case channel_canvas_mask:
    case channel_layer_own_mask:
        return e->mask ? &e->mask->active : nullptr;
    case channel_layer_mask:
        return e->mask ? &e->mask->shown : nullptr;
    // The composite has no byte of its own; its state is the canvas's mask_alone, read the other
    // way round.
    default:
        return nullptr;
    }
}

} // namespace

void invalidate_document_window(const canvas* c) {
    if (c == nullptr) return;
    auto* window = static_cast<WindowPtr>(c->window);
    if (window == nullptr) return;
    Rect port{};
    // The whole port is marked, since a change of channel display can alter the entire picture.
    get_window_port_rect(window, &port);
    invalidate_window_rect(window, &port);
}

namespace {

// Holds mask_alone between force_mask_display(true) and the matching false. There is one slot, so
// the calls must come in pairs: a second on would overwrite the saved value with the forced 1.
uint8_t saved_composite_hidden = 0;

// Compares what entries stand for and not their addresses, as a rebuild replaces the entries. The
// pointers in saved are compared but not followed, so they may be out of date.
bool same_channel(const channel_entry* e, const channel_entry* saved) {
    if (e->kind != saved->kind) return false;
    switch (e->kind) {
    case channel_composite:
        return true;
    case channel_transparency:
        return e->layer == saved->layer;
    case channel_canvas_mask:
        return e->mask == saved->mask;
    default:
        return e->layer == saved->layer && e->mask == saved->mask;
    }
}

// Whether the entries from first on (while they have kind) stand, in order, for the masks of the list.
bool entries_match_masks(const canvas* c, list_node* first, int16_t kind, const list_node* masks) {
    list_node* n = first;
    // A missing or uninitialised mask list counts as having ended already.
    const list_node* m = masks != nullptr && masks->next != nullptr ? masks->next : masks;
    for (;;) {
        const bool entries_end = n == &c->channels || reinterpret_cast<channel_entry*>(n)->kind != kind;
        const bool masks_end = masks == nullptr || masks->next == nullptr || m == masks;
        // Both must end at the same step. Entries for A and B against masks A, B and C agree
        // twice, then the entries end first and the result is false.
        if (entries_end || masks_end) return entries_end && masks_end;
        if (reinterpret_cast<channel_entry*>(n)->mask != reinterpret_cast<const mask_channel*>(m))
            return false;
        n = n->next;
        m = m->next;
    }
}

void add_mask_entries(canvas* c, picture* owner, int16_t kind) {
    if (owner->masks.next == nullptr) return;
    for (list_node* m = owner->masks.next; m != &owner->masks; m = m->next) {
        auto* mask = reinterpret_cast<mask_channel*>(m);
        // Adding in list order gives the order entries_match_masks expects. If an entry cannot be
        // allocated the ring stays short, and the next sync finds the mismatch and tries again.
        new_channel_entry(c, owner, kind, mask->name, mask);
    }
}

} // namespace

// Counts from 0 with the composite included; an index below 0 or past the end gives null.
channel_entry* get_channel_entry_at(const canvas* c, int16_t index) {
    channel_entry* found = nullptr;
    int16_t i = 0;
    each_entry(c, [&](channel_entry* e) {
        if (i++ == index) found = e;
        return found == nullptr;
    });
    return index < 0 ? nullptr : found;
}

// Counts from 1, starting behind the composite. With composite, layer mask and A, n 1 is the layer
// mask, or A when skip_layer_channels is set. Masks of the layer's own list are counted in both
// cases.
channel_entry* get_channel_entry(int16_t n, bool skip_layer_channels) {
    canvas* c = current_canvas;
    if (n < 1 || c == nullptr || c->channels.next == nullptr || list_is_empty(&c->channels)) return nullptr;
    list_node* at = c->channels.next->next;
    if (skip_layer_channels) {
        if (at != &c->channels && reinterpret_cast<channel_entry*>(at)->kind == channel_transparency)
            at = at->next;
        if (at != &c->channels && reinterpret_cast<channel_entry*>(at)->kind == channel_layer_mask)
            at = at->next;
    }
    for (int16_t k = 1; at != &c->channels; at = at->next, ++k)
        if (k == n) return reinterpret_cast<channel_entry*>(at);
    return nullptr;
}

channel_entry* find_channel_entry_of_mask(const mask_channel* mask) {
    channel_entry* found = nullptr;
    // Entries without a mask, such as the composite, hold null and would otherwise match.
    if (mask == nullptr) return nullptr;
    each_entry(current_canvas, [&](channel_entry* e) {
        if (e->mask == mask) found = e;
        return found == nullptr;
    });
    return found;
}

void select_matching_channel(canvas* c, const channel_entry* saved) {
    if (c == nullptr) return;
    channel_entry* match = nullptr;
    if (saved != nullptr)
        each_entry(c, [&](channel_entry* e) {
            if (same_channel(e, saved)) match = e;
            return match == nullptr;
        });
    // Falls back to the composite, which is the first entry, when the saved channel has gone; an
    // empty ring gives no current channel.
    set_current_channel(c, match != nullptr ? match : get_channel_entry_at(c, 0));
}

void sync_channel_list() {
    canvas* c = current_canvas;
    // Also with the composite alone: masks read from a file, or a mask put back by undo, get entries.
    if (c == nullptr) return;
    ensure_channels(c);
    // Without a composite there is nothing to place the other entries behind, so an empty ring is
    // left as it is.
    if (list_is_empty(&c->channels)) return;
    if (c->masks.next == nullptr) list_init(&c->masks);
    picture* layer = c->current_layer;
    // The layer's channels: its layer mask entry, then one entry per mask of its own list.
    {
        // Skips the composite; this is the head again when the composite stands alone.
        list_node* first = c->channels.next->next;
        bool in_step = true;
        // Layers of other kinds get no entries for their own list, so one found behind the
        // composite counts as out of step below.
        const bool own_masks = layer != nullptr && (layer->kind == 0 || layer->kind == 4);
        list_node* n = first;
        if (layer != nullptr && layer->layer_mask != nullptr) {
            // Layer and mask are compared as well as the kind, so an entry kept from another
            // layer, or for a replaced mask, is noticed.
            in_step = n != &c->channels && reinterpret_cast<channel_entry*>(n)->kind == channel_layer_mask &&
                      reinterpret_cast<channel_entry*>(n)->layer == layer &&
                      reinterpret_cast<channel_entry*>(n)->mask == layer->layer_mask;
            if (in_step) n = n->next;
        } else if (n != &c->channels && is_layer_channel_kind(reinterpret_cast<channel_entry*>(n)->kind) &&
                   reinterpret_cast<channel_entry*>(n)->kind != channel_layer_own_mask) {
            // The layer has no layer mask, so an entry of this sort is left from an earlier state.
            in_step = false;
        }
        if (in_step) {
            // n now stands behind a matching layer mask entry, where the layer's own masks should
            // begin.
            in_step = own_masks ? entries_match_masks(c, n, channel_layer_own_mask, &layer->masks)
                                : n == &c->channels ||
                                      reinterpret_cast<channel_entry*>(n)->kind != channel_layer_own_mask;
        }
        if (!in_step) {
            // A copy by value, because the loop below may free the current entry. Without a
            // current channel the empty entry has kind 0 and so matches the composite.
            const channel_entry saved =
                c->current_channel ? *static_cast<channel_entry*>(c->current_channel) : channel_entry{};
            each_entry(c, [&](channel_entry* e) {
                // Removing the current entry moves the choice to a neighbour for the moment;
                // select_matching_channel settles it after the rebuild.
                if (is_layer_channel_kind(e->kind)) remove_channel_entry(c, e);
                return true;
            });
            if (layer != nullptr && layer->layer_mask != nullptr)
                new_channel_entry(c, layer, channel_layer_mask, nullptr, nullptr);
            if (own_masks) add_mask_entries(c, layer, channel_layer_own_mask);
            select_matching_channel(c, &saved);
        }
    }
    // The canvas's own masks.
    channel_entry* first_mask = nullptr;
    each_entry(c, [&](channel_entry* e) {
        if (e->kind == channel_canvas_mask) first_mask = e;
        return first_mask == nullptr;
    });
    // Starting at the head means no entries, which matches just an empty mask list.
    list_node* from = first_mask ? as_node(first_mask) : &c->channels;
    if (!entries_match_masks(c, from, channel_canvas_mask, &c->masks)) {
        const channel_entry saved =
            c->current_channel ? *static_cast<channel_entry*>(c->current_channel) : channel_entry{};
        each_entry(c, [&](channel_entry* e) {
            if (e->kind == channel_canvas_mask) remove_channel_entry(c, e);
            return true;
        });
        add_mask_entries(c, c, channel_canvas_mask);
        select_matching_channel(c, &saved);
    }
}

// Returns the current channel's position among the items added here, counted from 1, or 0 if there
// is none. Items already in the menu do not count: after five older items and a separator, a
// current second entry still gives 2.
int16_t fill_channel_menu(dar_menu* menu) {
    canvas* c = current_canvas;
    if (menu == nullptr || c == nullptr || c->channels.next == nullptr) return 0;
    if (!list_is_empty(&c->channels) && count_menu_items(menu) > 0) {
        static const unsigned char separator[] = "\x02(-";
        append_menu(menu, separator);
    }
    int16_t position = 0, current = 0;
    each_entry(c, [&](channel_entry* e) {
        static const unsigned char placeholder[] = "\x02XX";
        append_menu(menu, placeholder);
        // The placeholder was appended last, so the item count is also its number.
        set_menu_item_text(menu, count_menu_items(menu), e->name);
        ++position;
        if (e == c->current_channel) current = position;
        return true;
    });
    return current;
}

bool is_channel_visible(const channel_entry* entry) {
    if (entry == nullptr) return true;
    switch (entry->kind) {
    case channel_composite:
        return current_canvas == nullptr || current_canvas->mask_alone == 0;
    case channel_transparency:
        return entry->layer != nullptr && entry->layer->channel_shown != 0;
    case channel_canvas_mask:
    case channel_layer_own_mask:
        return entry->mask != nullptr && entry->mask->active != 0;
    case channel_layer_mask:
        return entry->mask != nullptr && entry->mask->shown != 0;
    default:
        return false;
    }
}

// Must run after a visibility byte or mask_alone of the current canvas changes. With no mask shown
// the composite cannot be hidden, so the flags are cleared; a single mask is tinted over the
// picture unless it is displayed alone; with two or more, mask_alone is dropped and the composite
// comes back.
int16_t update_mask_display_flags() {
    canvas* c = current_canvas;
    if (c == nullptr) return 0;
    const int16_t count = count_visible_masks(c);
    if (count == 0) {
        c->channel_view = c->mask_alone = c->masks_tinted = 0;
    } else if (count == 1) {
        c->channel_view = 1;
        c->masks_tinted = c->mask_alone ? 0 : 1;
    } else {
        c->mask_alone = 0;
        c->channel_view = c->masks_tinted = 1;
    }
    return count;
}

// A layer has two states here: channel_view and mask_alone are both 1 or both 0. A shown
// transparency decides first, except on kinds 1, 2 and 6; then the layer mask; then, for kind 0,
// an active mask of its own list.
picture* update_layer_mask_display(picture* layer) {
    if (layer == nullptr) return nullptr;
    layer->masks_tinted = 0;
    const bool own_kind = layer->kind != 1 && layer->kind != 2 && layer->kind != 6;
    if (own_kind && layer->channel_shown) {
        layer->channel_view = layer->mask_alone = 1;
        return layer;
    }
    layer->channel_view = layer->mask_alone = 0;
    bool shown = layer->layer_mask != nullptr && layer->layer_mask->shown;
    if (!shown && layer->kind == 0 && layer->masks.next != nullptr)
        for (list_node* n = layer->masks.next; n != &layer->masks && !shown; n = n->next)
            shown = reinterpret_cast<mask_channel*>(n)->active != 0;
    if (shown) layer->channel_view = layer->mask_alone = 1;
    return layer;
}

// Returns the number of shown masks, which for a refused or ineffective request is the count as it
// stands.
int16_t set_channel_visible(canvas* c, channel_entry* entry, bool show) {
    if (c == nullptr || entry == nullptr) return 0;
    bool changed = false;
    if (entry->kind == channel_composite) {
        const int16_t count = count_visible_masks(c);
        const uint8_t before = c->mask_alone;
        if (show) {
            // The composite can be hidden while exactly one mask is shown, as that mask then takes
            // its place. With none or several the request is refused with a beep.
            c->mask_alone = 0;
        } else if (count == 1) {
            c->mask_alone = 1;
        } else {
            beep();
            return count;
        }
        changed = before != c->mask_alone;
    } else {
        uint8_t* byte = visibility_byte(entry);
        if (byte == nullptr) return update_mask_display_flags();
        changed = *byte != (show ? 1 : 0);
        *byte = show ? 1 : 0;
        // Among the layer's channels at most one is shown, so showing one turns the others off,
        // before the layer's flags are derived from the bytes.
        if (show && is_layer_channel_kind(entry->kind)) {
            each_entry(c, [&](channel_entry* e) {
                if (e != entry && is_layer_channel_kind(e->kind))
                    if (uint8_t* other = visibility_byte(e)) *other = 0;
                return true;
            });
        }
        if (is_layer_channel_kind(entry->kind)) update_layer_mask_display(entry->layer);
    }
    // The flags can be updated for the current canvas alone, because update_mask_display_flags
    // takes no other; elsewhere the masks are just counted.
    const int16_t count = c == current_canvas ? update_mask_display_flags() : count_visible_masks(c);
    if (changed) invalidate_document_window(c);
    return count;
}

// Toggling changes visibility and leaves the current channel as it is. Choosing makes the entry
// current, and first shows it when it was hidden.
void choose_channel(channel_entry* entry, bool toggle_visibility) {
    canvas* c = current_canvas;
    if (c == nullptr || entry == nullptr) return;
    if (toggle_visibility) {
        set_channel_visible(c, entry, !is_channel_visible(entry));
        record_mask_attributes(entry);
        return;
    }
    if (entry->selected) return;
    if (!is_channel_visible(entry)) {
        // Hiding the canvas masks is also what brings the composite back: if one of them was
        // displayed alone, the count falls to 0 and update_mask_display_flags clears mask_alone.
        if (entry->kind == channel_composite || entry->kind == channel_canvas_mask)
            each_entry(c, [&](channel_entry* e) {
                if (e->kind == channel_canvas_mask) set_channel_visible(c, e, false);
                return true;
            });
        if (entry->kind == channel_canvas_mask) {
            // Shown before the composite is hidden, since set_channel_visible hides the composite
            // just when one mask is visible.
            set_channel_visible(c, entry, true);
            set_channel_visible(c, get_channel_entry_at(c, 0), false);
        } else if (entry->kind == channel_layer_own_mask || entry->kind == channel_layer_mask) {
            set_channel_visible(c, entry, true);
        }
    }
    set_current_channel(c, entry);
    record_select_mask(c, entry);
}

void force_mask_display(bool on) {
    canvas* c = current_canvas;
    if (c == nullptr) return;
    if (on) {
        saved_composite_hidden = c->mask_alone;
        // Set directly, whatever the number of shown masks, so a call of update_mask_display_flags
        // before the off can undo it.
        c->masks_tinted = 0;
        c->channel_view = c->mask_alone = 1;
    } else {
        // Restored first, because update_mask_display_flags reads mask_alone when a single mask is
        // shown.
        c->mask_alone = saved_composite_hidden;
        update_mask_display_flags();
    }
}
