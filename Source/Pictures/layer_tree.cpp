/*
 * Keeps a canvas's layers as a tree of circular child lists and offers two ways through it. The
 * stepwise walk holds its whole position in the single g_walk: a start call fills it, each next
 * call moves it on, and the queries about selection, closed groups and ancestry describe the entry
 * returned last. The look-ups for a parent or top-level layer run that same walk, so a caller in
 * the middle of one must save and restore it around them. The recursive visitors do not use g_walk
 * themselves.
 */
#include "Pictures/layer_tree.h"

#include "Pictures/layer_gather.h"

#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "Controls/cursor_manager.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_buffer_ops.h"
#include "Pictures/layer_list_walk.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/picture_lifecycle.h"
#include "Pictures/thumbnails.h"
#include "PlugIns/plugin_layer.h"
#include "Selections/mask_channel.h"
#include "Shapes/shape_layer.h"
#include "Text/text_layer.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_rect_ops.h"

picture* g_current_layer = nullptr;

namespace {

constexpr int16_t kTopLevel = kLayerWalkLevels - 1; // 15: the deepest level a walk can enter
constexpr int32_t kNoteBytes = 256;

// Entries above level are left over from lists already finished, so heads, cursors and holders are
// to be read only up to level.
layer_walk_state g_walk{};

bool is_group(const layer_header* l) {
    return l->kind == picture_kind_group;
}

// A pixel-kind node whose child list is not empty is treated as an always-open group.
bool has_children(layer_header* l) {
    if (!is_pixel_layer_kind(l->kind)) return false;
    list_node* kids = layer_children(l);
    return kids && kids->next && !list_is_empty(kids);
}

bool descends(layer_header* l) {
    return is_group(l) || has_children(l);
}

// Groups are allocated as layer_group yet travel as picture*, so code must test the kind before it
// uses anything outside the shared header.
picture* pic(layer_header* l) {
    return static_cast<picture*>(l);
}

void start_walk(list_node* head, uint8_t mode, bool reverse) {
    g_walk = layer_walk_state{};
    g_walk.heads[0] = head;
    g_walk.cursors[0] = head ? (reverse ? head->prev : head->next) : head;
    g_walk.mode = mode;
    g_walk.reverse = reverse ? 1 : 0;
}

// Ends the walk so that every later call returns null.
picture* end_walk() {
    g_walk.level = 0;
    g_walk.cursors[0] = g_walk.heads[0];
    return nullptr;
}

// Keeps the selection that counts for the next entry. Inside a closed group or directly under a
// pixel parent the value set by that ancestor's row stays: for a selected closed group with an
// unselected child, the group's row sets 1 and the child is reported as 1.
void refresh_effective_selected() {
    if (g_walk.closed_group) return;
    int16_t level = g_walk.level;
    if (level > 0 && g_walk.holders[level] && !is_group(g_walk.holders[level])) return;
    list_node* cursor = g_walk.cursors[level];
    if (cursor != g_walk.heads[level]) g_walk.effective_selected = as_layer(cursor)->selected;
}

// Goes down one level. The closed flag is saved under the outer level before it can change, so
// that step_walk can put it back when the child list ends.
void enter(layer_header* entry) {
    g_walk.saved_flags[g_walk.level] = g_walk.closed_group;
    ++g_walk.level;
    list_node* kids = layer_children(entry);
    g_walk.heads[g_walk.level] = kids;
    g_walk.cursors[g_walk.level] = g_walk.reverse ? kids->prev : kids->next;
    g_walk.holders[g_walk.level] = entry;
    if (is_group(entry) && !entry->group_open) g_walk.closed_group = 1;
}

// Gives the next entry, or null at the end. A parent comes before its children, except that in
// reverse a pixel parent follows them; groups are returned only in mode 1. Each returned entry
// gets its depth, 1 for the top level.
picture* step_walk() {
    if (g_walk.heads[0] == nullptr) return nullptr;
    for (;;) {
        refresh_effective_selected();
        int16_t level = g_walk.level;
        if (g_walk.cursors[level] == g_walk.heads[level]) {
            if (level == 0) return nullptr;
            layer_header* holder = g_walk.holders[level];
            --g_walk.level;
            g_walk.closed_group = g_walk.saved_flags[g_walk.level];
            // Backwards, a pixel-kind node comes after its children.
            if (g_walk.reverse && !is_group(holder)) {
                holder->depth = static_cast<int16_t>(g_walk.level + 1);
                return pic(holder);
            }
            continue;
        }
        layer_header* entry = as_layer(g_walk.cursors[level]);
        // The cursor moves on before the entry is returned, so the caller may unlink a returned
        // leaf, but not the neighbour the cursor now rests on.
        g_walk.cursors[level] = g_walk.reverse ? g_walk.cursors[level]->prev : g_walk.cursors[level]->next;
        if (!descends(entry)) {
            entry->depth = static_cast<int16_t>(level + 1);
            return pic(entry);
        }
        // At level 15 a pixel parent is returned without its children, while a group stops the
        // whole walk, so entries after it are not returned either.
        if (level == kTopLevel) {
            // Children would need a seventeenth level.
            if (is_group(entry)) return end_walk();
            entry->depth = kLayerWalkLevels;
            return pic(entry);
        }
        enter(entry);
        if (is_group(entry) ? g_walk.mode == 1 : !g_walk.reverse) {
            entry->depth = g_walk.level;
            return pic(entry);
        }
    }
}

picture* step_pixel_walk() {
    for (picture* l = step_walk();; l = step_walk())
        if (l == nullptr || l->kind == picture_kind_pixel) return l;
}

// Visits the direct children from the bottom up. The next node is read before fn runs, so fn may
// unlink or free its own node but not the following one. A head that is null or was never
// initialised counts as empty.
template <typename Fn> void for_each_child(picture* owner, Fn fn) {
    list_node* head = layer_children(owner);
    if (head == nullptr || head->next == nullptr) return;
    for (list_node* n = head->next; n != head;) {
        list_node* next = n->next;
        fn(pic(as_layer(n)));
        n = next;
    }
}

bool subtree_only(picture* owner, bool (*accept)(picture*)) {
    bool ok = true;
    for_each_child(owner, [&](picture* l) {
        if (!ok) return;
        if (is_group(l) || has_children(l)) {
            if (!accept(l) || !subtree_only(l, accept)) ok = false;
        } else if (!accept(l)) {
            ok = false;
        }
    });
    return ok;
}

} // namespace

bool layer_list_contains(picture* parent, picture* node) {
    bool found = false;
    for_each_child(parent, [&](picture* l) { found = found || l == node; });
    return found;
}

// With a null layer the canvas itself becomes the selected row. The selected flags of other layers
// stay as they were, so a caller that wants a single selection has to clear them itself.
void set_current_layer(canvas* c, picture* layer) {
    if (c == nullptr) return;
    c->current_layer = layer;
    mark_thumbnails_dirty(c, true);
    if (layer) {
        layer->selected = 1;
        c->selected = 0;
    } else {
        c->selected = 1;
        c->current_preserve_transparency = 0;
        c->current_pick_up_color = 0;
    }
    if (c == current_canvas) g_current_layer = layer;
}

// Does nothing when a note exists. After a failed allocation note stays null, so callers have to
// test it before they write to it.
void ensure_layer_note(picture* layer) {
    if (layer == nullptr || layer->note) return;
    layer->note = reinterpret_cast<unsigned char*>(alloc_ptr_clear(kNoteBytes));
    if (layer->note == nullptr) report_error(message_out_of_memory);
}

void free_layer_note(picture* layer) {
    if (layer == nullptr) return;
    free_ptr(reinterpret_cast<Ptr>(layer->note));
    layer->note = nullptr;
}

// Returns a group that is in no list yet; linking it is the caller's part. The memory is
// zero-filled, so the group starts closed and unselected. Null means no memory, and no error is
// reported here.
picture* new_layer_group() {
    set_cursor_by_id(cursor_watch, false);
    auto* group = reinterpret_cast<layer_group*>(alloc_ptr_clear(sizeof(layer_group)));
    set_cursor_by_id(cursor_arrow, false);
    if (group == nullptr) return nullptr;
    group->kind = picture_kind_group;
    list_init(&group->children);
    return pic(group);
}

// What is attached to the layer is released first, because those steps still read the layer; the
// branch for its kind comes last.
void dispose_layer(picture* layer) {
    if (layer == nullptr) return;
    free_layer_note(layer);
    // The masked copy is the layer's own, whatever its kind; a pixel picture's release takes its mask, the
    // other kinds' mask goes here.
    free_masked_copy(layer);
    if (!is_pixel_layer_kind(layer->kind)) delete_layer_mask(layer);
    // A layer made later at the same address must not find this one's pictures.
    if (!layer->is_canvas) invalidate_item_thumbnails(layer);
    if (is_pixel_layer_kind(layer->kind)) {
        if (layer->is_canvas) {
            // The saved selection belongs to the selections code, which does not make one yet.
            auto* c = static_cast<canvas*>(layer);
            delete_thumbnail_cache(c->thumbnails);
            c->thumbnails = nullptr;
            forget_pending_canvas_redraw(c);
        }
        release_picture(layer);
    } else if (is_group(layer)) {
        auto* group = static_cast<layer_group*>(static_cast<layer_header*>(layer));
        // Each child is unlinked before it is disposed of, so the loop never reads a link in freed
        // memory.
        while (!list_is_empty(&group->children)) {
            list_node* first = group->children.next;
            list_remove(first);
            dispose_layer(pic(as_layer(first)));
        }
        free_ptr(reinterpret_cast<Ptr>(group));
    } else if (layer->kind == picture_kind_shape) {
        free_shape_layer(as_shape(layer));
    } else if (layer->kind == picture_kind_text) {
        dispose_text_layer(as_text(layer));
    } else if (layer->kind == picture_kind_plugin) {
        dispose_plugin_layer(layer);
    }
}

// Nested parents get their bounds first, then the union is taken: children spanning 0 to 10 and 20
// to 40 across give 0 to 40. A parent without children keeps its old bounds, and a canvas is
// returned unchanged.
picture* compute_group_bounds(picture* node) {
    if (node == nullptr || node->is_canvas) return node;
    bool any = false;
    Rect all{};
    for_each_child(node, [&](picture* l) {
        if (descends(l)) compute_group_bounds(l);
        // The first child's bounds replace the zero rectangle, since a union with that would pull
        // the result towards 0,0.
        all = any ? rect_union_of_edges(all, l->bounds) : l->bounds;
        any = true;
    });
    if (!any) return node;
    node->bounds = all;
    if (is_group(node)) {
        node->origin_h = all.left;
        node->origin_v = all.top;
    }
    return node;
}

// Brings the stored bounds of a group or shape up to date before copying them, so the call changes
// the layer as well as out.
void get_layer_bounds(picture* layer, Rect* out) {
    if (layer == nullptr || out == nullptr) return;
    if (is_group(layer))
        compute_group_bounds(layer);
    else if (layer->kind == picture_kind_shape)
        compute_shape_bounds(as_shape(layer));
    *out = layer->bounds;
}

void offset_layer_tree(picture* layer, int16_t dx, int16_t dy) {
    if (layer == nullptr) return;
    if (layer->kind == picture_kind_shape) {
        // The points carry the shape: its origin and bounds follow them.
        offset_shape(as_shape(layer), FixedPoint{static_cast<Fixed>(int32_t{dx} * 0x10000),
                                                 static_cast<Fixed>(int32_t{dy} * 0x10000)});
        return;
    }
    layer->origin_h = static_cast<int16_t>(layer->origin_h + dx);
    layer->origin_v = static_cast<int16_t>(layer->origin_v + dy);
    layer->bounds.left = static_cast<int16_t>(layer->bounds.left + dx);
    layer->bounds.right = static_cast<int16_t>(layer->bounds.right + dx);
    layer->bounds.top = static_cast<int16_t>(layer->bounds.top + dy);
    layer->bounds.bottom = static_cast<int16_t>(layer->bounds.bottom + dy);
    // A transformed layer's preview moves with the place its transform puts the source, so that the next
    // rendering draws it where it now lies. Like the origins, a place moved past the 16.16 range wraps.
    if (has_pending_transform(layer)) {
        int32_t& x = layer->transform[picture_transform_dest_x];
        int32_t& y = layer->transform[picture_transform_dest_y];
        // The sum is unsigned because signed overflow is undefined. Negative moves still work: -5
        // becomes 0xFFFB0000, and adding that takes off 5.0.
        x = int32_t(uint32_t(x) + (uint32_t(int32_t{dx}) << 16));
        y = int32_t(uint32_t(y) + (uint32_t(int32_t{dy}) << 16));
    }
    // A text layer is drawn from its placement, whose bounds then become the layer's (an empty text keeps
    // the moved ones).
    if (layer->kind == picture_kind_text && as_text(static_cast<layer_header*>(layer))->block != nullptr)
        set_text_origin(as_text(static_cast<layer_header*>(layer)), int32_t{dx} * 0x10000,
                        int32_t{dy} * 0x10000);
    if (is_pixel_layer_kind(layer->kind)) realign_layer_to_canvas(layer);
    if (descends(layer)) for_each_child(layer, [&](picture* l) { offset_layer_tree(l, dx, dy); });
}

void for_each_layer_start(list_node* head, uint8_t mode) {
    start_walk(head, mode, false);
}
picture* next_layer_in_walk() {
    return step_walk();
}
void start_reverse_layer_walk(list_node* head, uint8_t mode) {
    start_walk(head, mode, true);
}
picture* next_layer_in_reverse_walk() {
    return step_walk();
}
picture* next_pixel_layer_in_walk() {
    return step_pixel_walk();
}
picture* next_pixel_layer_in_reverse_walk() {
    return step_pixel_walk();
}
// Copies positions, not nodes: the nodes it points to have to stay alive and linked until the
// state is restored.
void save_layer_walk(layer_walk_state* out) {
    if (out) *out = g_walk;
}
void restore_layer_walk(const layer_walk_state* state) {
    if (state == nullptr) return;
    g_walk = *state;
    // The flag of the restored level: inside a closed group when any enclosing group is closed.
    g_walk.closed_group = 0;
    for (int16_t i = 1; i <= g_walk.level; ++i)
        if (g_walk.holders[i] && is_group(g_walk.holders[i]) && !g_walk.holders[i]->group_open)
            g_walk.closed_group = 1;
}
uint8_t layer_walk_effective_selected() {
    return g_walk.effective_selected;
}
// Already 1 when a closed group itself is returned, because the walk enters the group before
// returning it.
uint8_t layer_walk_in_closed_group() {
    return g_walk.closed_group;
}

// Searches from the top level down, so the outer of nested closed groups wins: with A holding B,
// both closed, an entry in B gives A.
picture* outermost_closed_group_in_walk(picture* fallback) {
    for (int16_t i = 1; i <= g_walk.level; ++i) {
        layer_header* holder = g_walk.holders[i];
        if (holder && is_group(holder) && !holder->group_open) return pic(holder);
    }
    return fallback;
}

picture* walk_top_level_layer(picture* fallback) {
    return g_walk.level == 0 ? fallback : pic(g_walk.holders[1]);
}

// Gives the child of c that holds layer, or layer itself when it is such a child. With group A
// holding group B, the search for B stops at level 2 and holders[1] is A.
picture* find_top_level_layer(canvas* c, picture* layer) {
    if (c == nullptr || layer == nullptr) return nullptr;
    start_reverse_layer_walk(&c->children, 1);
    for (picture* l = next_layer_in_reverse_walk(); l; l = next_layer_in_reverse_walk()) {
        if (l != layer) continue;
        // A group was entered as it was returned; its own level is not its ancestry.
        if (g_walk.level > 0 && g_walk.holders[g_walk.level] == layer)
            return g_walk.level == 1 ? layer : pic(g_walk.holders[1]);
        return walk_top_level_layer(layer);
    }
    return nullptr;
}

// The holder of the current level is the parent, except when the search stops on a group, which is
// then its own holder, so one level up is read. With A holding B holding leaf C, both searches
// stop at level 2: C gives B, and B gives A.
picture* find_layer_parent(canvas* c, picture* layer) {
    if (c == nullptr || layer == nullptr) return nullptr;
    start_reverse_layer_walk(&c->children, 1);
    for (picture* l = next_layer_in_reverse_walk(); l; l = next_layer_in_reverse_walk()) {
        if (l != layer) continue;
        int16_t level = g_walk.level;
        if (level > 0 && g_walk.holders[level] == layer)
            return level < 2 ? c : pic(g_walk.holders[level - 1]);
        return level == 0 ? c : pic(g_walk.holders[level]);
    }
    return nullptr;
}

namespace {
// One visit serves both the callback form and the gathered list.
template <class Visit> void visit_selected_layers(picture* owner, bool inherited, const Visit& fn) {
    // An open group is not visited and its own flag is not passed down, while a closed selected
    // group is visited as one row without its children. A selected pixel parent is visited and
    // then makes its children count as selected; fn has to leave it alive, since its flag and
    // children are read afterwards.
    for_each_child(owner, [&](picture* l) {
        if (is_group(l) && l->group_open) {
            visit_selected_layers(l, inherited, fn);
        } else if (has_children(l)) {
            if (l->selected) fn(l);
            visit_selected_layers(l, inherited || l->selected, fn);
        } else if (l->selected || inherited) {
            fn(l);
        }
    });
}
} // namespace

void for_each_selected_layer_in(picture* owner, layer_visitor fn, bool inherited) {
    visit_selected_layers(owner, inherited, fn);
}

void for_each_layer_in(picture* owner, layer_visitor fn, bool include_groups) {
    for_each_child(owner, [&](picture* l) {
        if (!is_group(l) || include_groups) fn(l);
        if (descends(l)) for_each_layer_in(l, fn, include_groups);
    });
}

namespace {
void gather_layers(picture* owner, bool include_groups, std::vector<picture*>& out) {
    for_each_child(owner, [&](picture* l) {
        if (!is_group(l) || include_groups) out.push_back(l);
        if (descends(l)) gather_layers(l, include_groups, out);
    });
}
} // namespace

// The list is a snapshot, so the caller can rearrange the tree while going through it, as long as
// the listed layers are not freed. A null owner gives an empty list.
std::vector<picture*> layers_in(picture* owner, bool include_groups) {
    std::vector<picture*> all;
    if (owner != nullptr) gather_layers(owner, include_groups, all);
    return all;
}

std::vector<picture*> selected_layers_in(picture* owner, bool inherited) {
    std::vector<picture*> all;
    if (owner != nullptr) visit_selected_layers(owner, inherited, [&](picture* l) { all.push_back(l); });
    return all;
}

void for_each_convertible_layer(picture* owner, layer_visitor fn) {
    for_each_child(owner, [&](picture* l) {
        if (is_group(l)) {
            for_each_convertible_layer(l, fn);
        } else if (l->kind == picture_kind_text) {
            // Text layers lose their masks here; the mask records belong to the selections code.
        } else {
            // Children are looked for after fn has run, so fn must leave the layer alive, and
            // changes it makes decide the descent.
            fn(l);
            if (has_children(l)) for_each_convertible_layer(l, fn);
        }
    });
}

// Unlike the selected-layer visitors, this counts an open group by its own flag: a selected open
// group with two selected leaves gives 3, where the visitors call fn twice. The contents of closed
// groups are not counted.
int16_t count_selected_layers(picture* owner) {
    int16_t n = 0;
    for_each_child(owner, [&](picture* l) {
        if (l->selected) ++n;
        if ((is_group(l) && l->group_open) || has_children(l))
            n = static_cast<int16_t>(n + count_selected_layers(l));
    });
    return n;
}

// True when nothing is selected. A selected group is checked through all its descendants, closed
// parts included; an unselected closed group is passed by, even with selected children inside.
bool selected_layers_are_pixel_layers(picture* owner) {
    auto pixel_or_group = [](picture* l) { return l->kind == picture_kind_pixel || is_group(l); };
    bool ok = true;
    for_each_child(owner, [&](picture* l) {
        if (!ok) return;
        if (l->selected) {
            if (is_group(l))
                ok = subtree_only(l, pixel_or_group);
            else if (l->kind != picture_kind_pixel)
                ok = false;
        }
        if (ok && ((is_group(l) && l->group_open) || has_children(l)))
            ok = selected_layers_are_pixel_layers(l);
    });
    return ok;
}

bool selection_has_top_level_group() {
    canvas* c = current_canvas;
    if (c == nullptr) return false;
    bool found = false;
    for_each_child(c, [&](picture* l) { found = found || (l->selected && is_group(l)); });
    return found;
}

bool several_layers_selected() {
    Rect area;
    int16_t count = 0;
    picture* first = nullptr;
    return get_selected_layers_bounds(&area, &count, &first) && count > 1;
}

bool selected_layers_include_group() {
    Rect area;
    int16_t count = 0;
    picture* first = nullptr;
    return get_selected_layers_bounds(&area, &count, &first) && selection_has_top_level_group();
}
