// The pool of undo records: five records made once and recycled, the shared depth, eviction of the
// oldest step when the pool or the tile library's temporary file is exhausted, and the release of a
// record with everything it owns.
#include "Scripts/undo_record.h"

#include <cstring>

#include "Effects/mosaic_tile_store.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_tree.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "PlugIns/plugin_undo_refs.h"
#include "Scripts/undo_mosaic_kinds.h"
#include "Scripts/undo_shape_saves.h"
#include "Scripts/undo_sub_steps.h"
#include "Selections/frisket.h"
#include "Selections/mask_channel_disposal.h"
#include "Selections/mask_channel.h"
#include "Selections/selection_commands.h"

undo_record* undo_pool = nullptr;
list_node undo_free_list = {nullptr, nullptr};
int16_t undo_depth = kUndoPoolSize;
int32_t undo_failures = 0;
int32_t last_stroke_point[2] = {0, 0};

namespace {

void zero_record(undo_record* r) {
    std::memset(static_cast<void*>(r), 0, sizeof(undo_record));
}

void push_back_free(undo_record* r) {
    list_insert_after(undo_free_list.prev, as_node(r));
}

// A slot holds a live database when its block is present and the database is ready.
bool slot_is_live(const picture_database& slot) {
    return slot.block != nullptr && slot.block->db != nullptr && slot.block->db->IsValid();
}

void dispose_copy(picture_database& slot) {
    if (slot_is_live(slot)) {
        dispose_database_ref(slot);
    } else if (slot.block != nullptr) {
        release_database_ref(slot);
    }
    slot = picture_database{};
}

// Frees every entry of a list whose entries are plain pointer blocks; a list never made is skipped.
void free_plain_list(list_node& head) {
    if (head.next == nullptr) return;
    while (!list_is_empty(&head))
        list_remove_and_free(head.next);
}

void dispose_layer_list(list_node& head) {
    if (head.next == nullptr) return;
    while (!list_is_empty(&head)) {
        list_node* n = head.next;
        list_remove(n);
        dispose_layer(as_picture(as_layer(n)));
    }
}

bool in_layer_list(list_node* head, const picture* layer) {
    if (head == nullptr || head->next == nullptr) return false;
    for (list_node* n = head->next; n != head; n = n->next) {
        layer_header* child = as_layer(n);
        if (as_picture(child) == layer || in_layer_list(layer_children(child), layer)) return true;
    }
    return false;
}

// An ungroup step holds the group it took out of the tree; once released nothing else would free it.
// A group found in the document's tree belongs to the document and stays.
void dispose_held_group(undo_record* r) {
    picture* group = r->layer;
    if (r->kind != undo_kind_ungrouped || group == nullptr) return;
    r->layer = nullptr;
    if (r->canvas != nullptr && in_layer_list(&r->canvas->children, group)) return;
    dispose_layer(group);
}

// Each entry holds the planes its picture had before the change; they go with the entry.
void free_geometry(list_node& head) {
    if (head.next == nullptr) return;
    while (!list_is_empty(&head)) {
        auto* g = reinterpret_cast<bounds_change_record*>(head.next);
        list_remove(head.next);
        for (picture_database* slot : {&g->image_plane, &g->child_image_plane, &g->extra_plane, &g->wet_plane, &g->wet_paint_plane, &g->fifth_plane})
            release_database_ref(*slot);
        free_plain_list(g->saved_annotations);
        free_frisket_list(&g->saved_friskets);
        free_mosaic_tile_list(&g->saved_mosaic_tiles);
        free_tile_style_list(&g->saved_mosaic_list);
        free_ptr(reinterpret_cast<Ptr>(g));
    }
}

// The in-circulation slot with the smallest stamp that passes the filter. Several steps opened within one
// tick share a stamp; the one handed out first is the oldest of them. Slots are reused in any order, so
// letting the lower slot win would often discard the newest step and leave older notes to be applied
// to a document they no longer describe.
template <typename Filter> undo_record* oldest_slot(Filter accept) {
    undo_record* best = nullptr;
    for (int i = 0; i < kUndoPoolSize; ++i) {
        undo_record* r = &undo_pool[i];
        if (!r->in_pool || !accept(r)) continue;
        if (best == nullptr || ticks_between(best->stamp, r->stamp) < 0 ||
            (r->stamp == best->stamp && static_cast<int32_t>(r->serial - best->serial) < 0))
            best = r;
    }
    return best;
}

uint32_t g_next_serial = 0;

} // namespace

void unlink_undo_record(undo_record* r) {
    if (r->next == nullptr) return;
    list_remove(as_node(r));
    r->next = nullptr;
    r->prev = nullptr;
}

bool is_pixel_kind(const undo_record* r) {
    switch (r->kind) {
    case undo_kind_pixels:
    case undo_kind_pixels_layer_made:
    case undo_kind_pixels_layer_deleted:
    case undo_kind_layers_dropped_again:
    case undo_kind_layers_dropped:
    case undo_kind_mosaic_started:
        return true;
    default:
        return false;
    }
}

bool owns_layer_kind(const undo_record* r) {
    return r->kind == undo_kind_layer_deleted || r->kind == undo_kind_pixels_layer_deleted ||
           r->kind == undo_kind_layer_replaced;
}

void init_undo_pool() {
    undo_pool = reinterpret_cast<undo_record*>(alloc_ptr_clear(kUndoPoolSize * sizeof(undo_record)));
    list_init(&undo_free_list);
    if (undo_pool == nullptr) return;
    for (int i = 0; i < undo_depth && i < kUndoPoolSize; ++i) {
        undo_pool[i].in_pool = 1;
        push_back_free(&undo_pool[i]);
    }
}

undo_record* alloc_undo_record() {
    if (undo_pool == nullptr) init_undo_pool();
    if (undo_pool == nullptr) return nullptr;
    if (list_is_empty(&undo_free_list)) {
        const uint32_t t = get_ticks();
        // Only a step on a document's list can go: a record in the hands of an operation is still in use.
        undo_record* victim =
            oldest_slot([t](undo_record* r) { return r->next != nullptr && ticks_reached(t, r->stamp); });
        if (victim == nullptr) return nullptr;
        unlink_undo_record(victim);
        free_undo_record(victim);
    }
    // The free list can still be empty when every record is held by an operation.
    if (list_is_empty(&undo_free_list)) return nullptr;
    auto* r = reinterpret_cast<undo_record*>(undo_free_list.next);
    list_remove(as_node(r));
    zero_record(r);
    r->in_pool = 1;
    r->serial = ++g_next_serial;
    return r;
}

void free_undo_record(undo_record* r) {
    if (r == nullptr) return;
    forget_plugin_undo_ref(r);
    r->layer_snapshot = 0;
    // A step discarded while still sharing tiles hands them back first, so that the target never
    // reads from a disposed copy.
    if (r->tiles_shared) {
        commit_undo_copies(r);
        r->tiles_shared = 0;
    }
    if (r->canvas != nullptr) {
        if (is_pixel_kind(r)) dispose_copy(r->image_copy);
        if (r->wet_saved) dispose_copy(r->wet_copy);
        if (r->extra_saved) dispose_copy(r->extra_copy);
        if (r->plane4_saved) dispose_copy(r->plane4_copy);
        if (r->plane5_saved) dispose_copy(r->plane5_copy);
    }
    // A layer-copy step cancelled before its command took the mask away must not free the mask the
    // layer still holds.
    const bool layer_copy = r->kind == undo_kind_layer_mask_applied ||
                            r->kind == undo_kind_mask_from_transparency ||
                            r->kind == undo_kind_mask_from_transparency_undone;
    const bool mask_still_in_use = layer_copy && r->layer != nullptr && r->layer->layer_mask == r->saved_mask;
    if (r->saved_mask != nullptr && !mask_still_in_use) {
        free_layer_mask_record(r->saved_mask);
    }
    r->saved_mask = nullptr;
    if (owns_layer_kind(r) && r->layer != nullptr) {
        dispose_layer(r->layer);
        r->layer = nullptr;
    }
    dispose_held_group(r);
    if (r->kind == undo_kind_mask_deleted && r->removed_mask != nullptr) {
        free_mask_channel(nullptr, r->removed_mask);
        r->removed_mask = nullptr;
    }
    if (r->friskets.next != nullptr) {
        free_frisket_list(&r->friskets);
        r->friskets = list_node{nullptr, nullptr};
    }
    free_plain_list(r->layer_moves);
    dispose_layer_list(r->floaters);
    free_geometry(r->geometry);
    free_mosaic_saves(r);
    free_undo_steps(r);
    free_shape_saves(r);
    free_selection_copy(r->selection_copy);
    r->selection_copy = nullptr;
    r->selection_copy_put_back = 0;
    free_ptr(reinterpret_cast<Ptr>(r->saved_name));
    free_ptr(reinterpret_cast<Ptr>(r->saved_note));
    r->saved_name = nullptr;
    r->saved_note = nullptr;
    r->area = Rect{0, 0, 0, 0};
    r->canvas = nullptr;
    r->target = nullptr;
    if (undo_free_list.next == nullptr) list_init(&undo_free_list);
    list_insert_after(&undo_free_list, as_node(r));
    if (layer_copy) dispose_copy(r->layer_copy);
}

void release_undo_record(undo_record* r) {
    free_undo_record(r);
}

void discard_undo_record(undo_record* r) {
    free_undo_record(r);
}

void set_undo_depth(int16_t n) {
    if (undo_pool == nullptr) init_undo_pool();
    if (undo_pool == nullptr) return;
    if (n > kUndoPoolSize || n < 1 || n == undo_depth) return;
    if (n > undo_depth) {
        if (undo_free_list.next == nullptr) list_init(&undo_free_list);
        for (int i = 0; i < kUndoPoolSize && undo_depth < n; ++i) {
            undo_record* r = &undo_pool[i];
            if (r->in_pool) continue;
            zero_record(r);
            push_back_free(r);
            r->in_pool = 1;
            ++undo_depth;
        }
        return;
    }
    while (undo_depth > n) {
        undo_record* r = alloc_undo_record();
        if (r == nullptr) return;
        zero_record(r);
        --undo_depth;
    }
}

bool discard_oldest_undo_step_for_memory() {
    if (undo_pool == nullptr) return false;
    const uint32_t t = get_ticks();
    undo_record* victim =
        oldest_slot([t](undo_record* r) { return r->target != nullptr && ticks_between(r->stamp, t) > 0 && !r->busy; });
    if (victim == nullptr) return false;
    unlink_undo_record(victim);
    free_undo_record(victim);
    return true;
}

void reset_undo_pool_for_testing() {
    if (undo_pool != nullptr) {
        for (int i = 0; i < kUndoPoolSize; ++i) {
            if (!undo_pool[i].in_pool) continue;
            unlink_undo_record(&undo_pool[i]);
        }
        free_ptr(reinterpret_cast<Ptr>(undo_pool));
    }
    undo_pool = nullptr;
    undo_free_list = list_node{nullptr, nullptr};
    undo_depth = kUndoPoolSize;
    undo_failures = 0;
}
