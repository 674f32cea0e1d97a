/*
 * Keeps the ruler record and the guide lists that hang off a canvas, and packs them into resource
 * blocks and back. The records are made on demand by the ensure functions, which the two loading
 * functions call first; add_guide does not, so a guide set must exist before it. Guides are
 * separately allocated nodes in two rings whose heads lie inside the guide set, so the nodes have
 * to go before the set does.
 */
#include "DocumentWindows/rulers_guides.h"

#include <cstring>

#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_memory.h"

namespace {

guide* as_guide(list_node* n) {
    // Works because guide begins with the same next and prev links as a list node.
    return reinterpret_cast<guide*>(n);
}

void free_guides(list_node* head) {
    // A head that is still all zero was never made into a ring, so there is nothing to walk.
    if (!head->next) return;
    while (!list_is_empty(head)) {
        list_node* n = head->next;
        list_remove(n);
        free_ptr(reinterpret_cast<Ptr>(n));
    }
}

// Keeps the list in descending order of position along next.
void insert_in_order(list_node* head, guide* g) {
    list_node* at = head;
    for (list_node* n = head->next; n != head; n = n->next) {
        // Stops at the first smaller position, so a guide equal to others goes after them and
        // loading a block keeps the order it was written in.
        if (as_guide(n)->position < g->position) break;
        at = n;
    }
    list_insert_after(at, as_node(g));
}

int32_t count_guides(const list_node* head) {
    int32_t n = 0;
    for (const list_node* p = head->next; p && p != head; p = p->next)
        ++n;
    return n;
}

uint8_t* put_entries(uint8_t* out, const list_node* head, uint8_t vertical) {
    for (const list_node* p = head->next; p != head; p = p->next) {
        const guide* g = reinterpret_cast<const guide*>(p);
        out[0] = vertical;
        // Copied bytewise because offsets 1 and 5 are not aligned for 4-byte values.
        std::memcpy(out + 1, &g->position, 4);
        std::memcpy(out + 5, &g->color, 4);
        out[9] = g->locked;
        out += kGuideEntrySize;
    }
    // The next free byte, where the second list continues.
    return out;
}

} // namespace

ruler_record* ensure_ruler_record(canvas* c) {
    if (!c) return nullptr;
    if (!c->rulers) {
        auto* r = reinterpret_cast<ruler_record*>(alloc_ptr_clear(sizeof(ruler_record)));
        if (!r) return nullptr;
        // The cleared block would leave units at 0, which is not one of the listed units.
        r->units = 2;
        c->rulers = r;
    }
    return static_cast<ruler_record*>(c->rulers);
}

guide_set* ensure_guide_set(canvas* c) {
    if (!c) return nullptr;
    if (!c->guides) {
        auto* g = reinterpret_cast<guide_set*>(alloc_ptr_clear(sizeof(guide_set)));
        if (!g) return nullptr;
        // Zeroed links are not an empty ring; both heads must point to themselves before the first
        // insertion.
        list_init(&g->vertical);
        list_init(&g->horizontal);
        c->guides = g;
    }
    return static_cast<guide_set*>(c->guides);
}

void dispose_rulers_and_guides(canvas* c) {
    if (!c) return;
    delete_all_guides(c);
    free_ptr(static_cast<Ptr>(c->guides));
    free_ptr(static_cast<Ptr>(c->rulers));
    c->guides = nullptr;
    c->rulers = nullptr;
}

void add_guide(canvas* c, int32_t position, bool vertical) {
    auto* set = c ? static_cast<guide_set*>(c->guides) : nullptr;
    if (!set) return;
    auto* g = reinterpret_cast<guide*>(alloc_ptr_clear(sizeof(guide)));
    if (!g) return;
    g->position = position;
    insert_in_order(vertical ? &set->vertical : &set->horizontal, g);
}

void delete_all_guides(canvas* c) {
    auto* set = c ? static_cast<guide_set*>(c->guides) : nullptr;
    if (!set) return;
    free_guides(&set->vertical);
    free_guides(&set->horizontal);
}

Handle build_ruler_resource(const canvas* c) {
    const auto* r = static_cast<const ruler_record*>(c->rulers);
    const auto* g = static_cast<const guide_set*>(c->guides);
    if (!r && !g) return nullptr;
    // Cleared, so the bytes of a missing record read as zero. Fields are copied one by one because
    // their order in the block differs from the struct's.
    Handle h = NewHandleClear(kRulerResourceSize);
    if (!h) return nullptr;
    auto* p = reinterpret_cast<uint8_t*>(*h);
    if (r) {
        p[0] = r->shown;
        p[1] = r->snap_to_ticks;
        std::memcpy(p + 2, &r->units, 2);
        std::memcpy(p + 4, &r->origin_h, 4);
        std::memcpy(p + 8, &r->origin_v, 4);
    }
    if (g) {
        p[12] = g->shown;
        p[13] = g->snap;
    }
    return h;
}

void apply_ruler_resource(canvas* c, Handle block) {
    if (!c || !block || get_handle_size(block) != kRulerResourceSize) return;
    const auto* p = reinterpret_cast<const uint8_t*>(*block);
    if (ruler_record* r = ensure_ruler_record(c)) {
        r->shown = p[0];
        r->snap_to_ticks = p[1];
        std::memcpy(&r->units, p + 2, 2);
        std::memcpy(&r->origin_h, p + 4, 4);
        std::memcpy(&r->origin_v, p + 8, 4);
    }
    if (guide_set* g = ensure_guide_set(c)) {
        g->shown = p[12];
        g->snap = p[13];
    }
}

Handle build_guide_resource(const canvas* c) {
    const auto* set = static_cast<const guide_set*>(c->guides);
    if (!set) return nullptr;
    const int32_t n = count_guides(&set->vertical) + count_guides(&set->horizontal);
    if (n == 0) return nullptr;
    Handle h = NewHandle(n * kGuideEntrySize);
    if (!h) return nullptr;
    uint8_t* out = put_entries(reinterpret_cast<uint8_t*>(*h), &set->vertical, 1);
    put_entries(out, &set->horizontal, 0);
    return h;
}

void load_guide_resource(canvas* c, Handle block) {
    if (!c || !block) return;
    guide_set* set = ensure_guide_set(c);
    if (!set) return;
    // A trailing partial entry is dropped: 25 bytes give 2 guides.
    const int32_t n = get_handle_size(block) / kGuideEntrySize;
    const auto* p = reinterpret_cast<const uint8_t*>(*block);
    for (int32_t i = 0; i < n; ++i, p += kGuideEntrySize) {
        auto* g = reinterpret_cast<guide*>(alloc_ptr_clear(sizeof(guide)));
        // The guides read so far stay in their lists.
        if (!g) return;
        std::memcpy(&g->position, p + 1, 4);
        std::memcpy(&g->color, p + 5, 4);
        g->locked = p[9];
        insert_in_order(p[0] ? &set->vertical : &set->horizontal, g);
    }
}
