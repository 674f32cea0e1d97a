#include "Scripts/undo_mosaic_kinds.h"

#include <unordered_set>
#include <utility>

#include "Base/long_rect.h"
#include "Base/ring_list.h"
#include "Effects/mosaic_rendering.h"
#include "Effects/mosaic_tile_store.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Scripts/undo_record.h"

namespace {

bool list_made(const list_node& head) {
    return head.next != nullptr;
}

mosaic_save* new_save(mosaic_tile* tile) {
    auto* s = reinterpret_cast<mosaic_save*>(alloc_ptr_clear(sizeof(mosaic_save)));
    if (s != nullptr) s->node = tile;
    return s;
}

void unite_bounds(const mosaic_tile* tile, LongRect* area) {
    if (tile != nullptr && tile->visible != nullptr) long_rect_union(&tile->visible->bounds, area);
}

// Tiles laid: the laid tiles leave the canvas, newest first, each remembering its place.
void take_tiles_out(undo_record* r, LongRect* area) {
    list_node* head = &r->mosaic_tiles;
    for (list_node* n = head->next; n != head; n = n->next) {
        auto* s = reinterpret_cast<mosaic_save*>(n);
        if (s->node == nullptr) continue;
        list_node* tile = as_node(s->node);
        s->predecessor = tile->prev;
        list_remove(tile);
        unite_bounds(s->node, area);
    }
    r->kind = undo_kind_mosaic_tiles_erased;
}

// Tiles erased: the held tiles go back, the one that left last first, so that each finds its place. A place
// that has left the canvas in the meantime (tiles the program laid and took away by itself, without a
// step) would be freed memory; such a tile goes to the end of the list instead.
void put_tiles_back(undo_record* r, canvas* d, LongRect* area) {
    list_node* tiles = mosaic_tile_list(d);
    std::unordered_set<const list_node*> places{tiles};
    for (list_node* n = tiles->next; n != tiles; n = n->next)
        places.insert(n);
    list_node* head = &r->mosaic_tiles;
    for (list_node* n = head->prev; n != head; n = n->prev) {
        auto* s = reinterpret_cast<mosaic_save*>(n);
        if (s->node == nullptr) continue;
        list_node* tile = as_node(s->node);
        list_node* after =
            s->predecessor != nullptr && places.count(s->predecessor) != 0 ? s->predecessor : tiles->prev;
        list_insert_after(after, tile);
        places.insert(tile);
        unite_bounds(s->node, area);
    }
    r->kind = undo_kind_mosaic_tiles_laid;
}

// Tiles coloured: each tile and its entry exchange colours, the last change first. A tile coloured twice
// in one step has two entries, so the next apply (the redo of an undo) must take them the other way round:
// the list is reversed afterwards, and the walk from the back then meets the first change first.
void exchange_colours(undo_record* r, LongRect* area) {
    list_node* head = &r->mosaic_colours;
    for (list_node* n = head->prev; n != head; n = n->prev) {
        auto* s = reinterpret_cast<mosaic_save*>(n);
        if (s->node == nullptr) continue;
        std::swap(s->node->colour, s->value);
        unite_bounds(s->node, area);
    }
    list_reverse(head);
}

void free_saves(list_node& head, bool with_tiles) {
    if (!list_made(head)) return;
    while (!list_is_empty(&head)) {
        auto* s = reinterpret_cast<mosaic_save*>(head.next);
        list_remove(head.next);
        if (with_tiles) free_mosaic_tile(s->node);
        free_ptr(reinterpret_cast<Ptr>(s));
    }
}

} // namespace

mosaic_save* save_mosaic_tile_for_undo(undo_record* r, mosaic_tile* tile, list_node* predecessor,
                                       bool at_front) {
    if (r == nullptr || tile == nullptr) return nullptr;
    mosaic_save* s = new_save(tile);
    if (s == nullptr) return nullptr;
    s->predecessor = predecessor;
    if (!list_made(r->mosaic_tiles)) list_init(&r->mosaic_tiles);
    list_insert_after(at_front ? &r->mosaic_tiles : r->mosaic_tiles.prev, as_node(s));
    return s;
}

mosaic_save* save_mosaic_colour_for_undo(undo_record* r, mosaic_tile* tile, uint32_t colour) {
    if (r == nullptr || tile == nullptr) return nullptr;
    mosaic_save* s = new_save(tile);
    if (s == nullptr) return nullptr;
    s->value = colour;
    if (!list_made(r->mosaic_colours)) list_init(&r->mosaic_colours);
    list_insert_after(r->mosaic_colours.prev, as_node(s));
    return s;
}

void apply_mosaic_undo(undo_record* r) {
    canvas* d = r != nullptr ? r->canvas : nullptr;
    if (d == nullptr) return;
    LongRect area;
    long_rect_set_empty_bounds(&area);
    switch (r->kind) {
    case undo_kind_mosaic_tiles_laid:
        if (list_made(r->mosaic_tiles)) take_tiles_out(r, &area);
        r->kind = undo_kind_mosaic_tiles_erased;
        redraw_mosaic(d, &area, false);
        break;
    case undo_kind_mosaic_tiles_erased:
        if (list_made(r->mosaic_tiles)) put_tiles_back(r, d, &area);
        r->kind = undo_kind_mosaic_tiles_laid;
        redraw_mosaic(d, &area, false);
        break;
    case undo_kind_mosaic_tiles_coloured:
        if (list_made(r->mosaic_colours)) exchange_colours(r, &area);
        redraw_mosaic(d, &area, false);
        break;
    case undo_kind_mosaic_started:
        // A reset's step: its planes are exchanged by the caller, which shows the tiles as they were;
        // the tiles only change sides.
        if (list_made(r->mosaic_tiles)) {
            if (r->saved_long != 0)
                put_tiles_back(r, d, &area);
            else
                take_tiles_out(r, &area);
            r->kind = undo_kind_mosaic_started;
            r->saved_long = r->saved_long != 0 ? 0 : 1;
        }
        break;
    case undo_kind_grout_colour: {
        const uint32_t grout = d->paper_color;
        d->paper_color = static_cast<uint32_t>(r->saved_long);
        r->saved_long = static_cast<int32_t>(grout);
        const LongRect whole{0, 0, static_cast<int32_t>(d->width) << 16,
                             static_cast<int32_t>(d->height) << 16};
        redraw_mosaic(d, &whole, true);
        break;
    }
    default:
        break;
    }
}

void free_mosaic_saves(undo_record* r) {
    if (r == nullptr) return;
    const bool holds_tiles = r->kind == undo_kind_mosaic_tiles_erased ||
                             (r->kind == undo_kind_mosaic_started && r->saved_long != 0);
    free_saves(r->mosaic_tiles, holds_tiles);
    free_saves(r->mosaic_colours, false);
}

void mark_mosaic_tiles_held(undo_record* r, bool held) {
    if (r != nullptr) r->saved_long = held ? 1 : 0;
}
