/*
 * Allocates, finds, copies, scales and frees the records of a mosaic: tiles, their outlines and
 * their styles. All of them come from one shared record table, which must be made before the first
 * request, and go back to that same table. Tiles and styles hang in two ring lists on the canvas,
 * and a tile names its style by id and not by pointer, so the lists can be copied without mending
 * references. Tiles own their two outlines, while a style may serve many tiles and is freed only
 * with its own list.
 */
#include "Effects/mosaic_tile_store.h"

#include <cstring>
#include <initializer_list>

#include "Base/current_document.h"
#include "Base/ring_list.h"
#include "Effects/tile_laying.h"
#include "Effects/tile_polygon_geometry.h"
#include "Effects/vlr_allocator.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_math.h"

vlr_table* mosaic_records = nullptr;

namespace {

list_node* ensure_list(list_node* head) {
    // A null next marks a head that was never set up; a ring in use, even an empty one, points at
    // least to itself. Going through here before a walk keeps loops of the form n != head from
    // following a null link.
    if (head->next == nullptr) list_init(head);
    return head;
}

template <typename Record> Record* first_of(list_node* head) {
    // The cast relies on each record starting with its next and prev links, laid out as in
    // list_node.
    return reinterpret_cast<Record*>(head->next);
}

bool same_values(const tile_style_values& a, const tile_style_values& b) {
    // Fixed values are compared exactly, so a difference of 1/65536 in one of them makes a
    // separate style.
    return a.width == b.width && a.length == b.length && a.pressure == b.pressure && a.grout == b.grout &&
           a.random_cut == b.random_cut && a.random_width == b.random_width &&
           a.random_length == b.random_length && a.random_grout == b.random_grout;
}

} // namespace

void init_mosaic_store() {
    // A second start-up in one process keeps the table that live tiles already point into.
    if (mosaic_records == nullptr) mosaic_records = vlr_new_table(kMosaicTableDataSize, kMosaicTableHoles);
}

list_node* mosaic_tile_list(canvas* c) {
    return ensure_list(&c->mosaic_lists[0]);
}

list_node* mosaic_style_list(canvas* c) {
    return ensure_list(&c->mosaic_lists[1]);
}

mosaic_tile* new_mosaic_tile() {
    void* record = VLRALLOC(mosaic_records, sizeof(mosaic_tile));
    if (record == nullptr) return nullptr;
    // Zeroing leaves both outlines null, so a tile that is only partly filled in can already be
    // handed to free_mosaic_tile.
    std::memset(record, 0, sizeof(mosaic_tile));
    return static_cast<mosaic_tile*>(record);
}

// The tile is not unlinked here: a caller must take it out of its list first, as
// free_mosaic_tile_list does, or its neighbours would keep pointing at a freed record.
void free_mosaic_tile(mosaic_tile* tile) {
    if (tile == nullptr) return;
    // An edge tile freed with its canvas (or its undo step) must not stay remembered.
    edge_tile_freed(tile);
    if (tile->visible != nullptr) {
        free_tile_polygon(tile->visible);
        tile->visible = nullptr;
    }
    if (tile->reserved != nullptr) {
        free_tile_polygon(tile->reserved);
        tile->reserved = nullptr;
    }
    VLRFREE(mosaic_records, tile);
}

tile_polygon* new_tile_polygon(int16_t n) {
    if (n < 0 || n > kMaxPolygonCorners) return nullptr;
    // The extra point is the closing one: a four-cornered tile gets room for five points, and n =
    // 0 still gets one. The points follow the record directly, so a single free releases both.
    const auto bytes = static_cast<int32_t>(sizeof(tile_polygon) + (n + 1) * sizeof(LongPoint));
    void* record = VLRALLOC(mosaic_records, bytes);
    if (record == nullptr) return nullptr;
    std::memset(record, 0, static_cast<size_t>(bytes));
    auto* polygon = static_cast<tile_polygon*>(record);
    polygon->count = n;
    return polygon;
}

void free_tile_polygon(tile_polygon* polygon) {
    VLRFREE(mosaic_records, polygon);
}

void free_tile_style(tile_style* style) {
    VLRFREE(mosaic_records, style);
}

tile_style* new_tile_style_record() {
    return static_cast<tile_style*>(VLRALLOC(mosaic_records, sizeof(tile_style)));
}

void free_mosaic_tile_list(list_node* head) {
    if (head == nullptr || head->next == nullptr) return;
    while (!list_is_empty(head)) {
        // The link is removed before the record is freed, because list_remove has to read the
        // record's own next and prev. Taking the first node each time avoids stepping on from a
        // freed one.
        list_node* n = head->next;
        list_remove(n);
        free_mosaic_tile(reinterpret_cast<mosaic_tile*>(n));
    }
}

void free_tile_style_list(list_node* head) {
    if (head == nullptr || head->next == nullptr) return;
    while (!list_is_empty(head)) {
        list_node* n = head->next;
        list_remove(n);
        free_tile_style(reinterpret_cast<tile_style*>(n));
    }
}

int16_t find_or_add_tile_style(canvas* c, mosaic_tile*, Fixed width, Fixed length, Fixed pressure,
                               Fixed grout, Fixed random_cut, Fixed random_width, Fixed random_length,
                               Fixed random_grout) {
    if (c == nullptr) return -1;
    const tile_style_values wanted{width,      length,       pressure,      grout,
                                   random_cut, random_width, random_length, random_grout};
    list_node* head = mosaic_style_list(c);
    // Starting from 0 makes the first id 1, which keeps ids positive and apart from the -1 that
    // reports failure. Gaps are not filled: a list with ids 1, 2 and 5 gets 6 next.
    int16_t largest = 0;
    for (list_node* n = head->next; n != head; n = n->next) {
        const auto* style = reinterpret_cast<const tile_style*>(n);
        if (same_values(style->values, wanted)) return style->id;
        if (style->id > largest) largest = style->id;
    }
    // Ids run out after the largest a 16-bit id can hold.
    if (largest == INT16_MAX) return -1;
    tile_style* style = new_tile_style_record();
    if (style == nullptr) return -1;
    // The record arrives uninitialised, so it is cleared before the id and values go in.
    std::memset(static_cast<void*>(style), 0, sizeof(tile_style));
    style->id = static_cast<int16_t>(largest + 1);
    style->values = wanted;
    // In a ring the node before head is the last one, so inserting after it appends the style.
    list_insert_after(head->prev, as_node(style));
    return style->id;
}

tile_style* find_tile_style(int16_t id) {
    canvas* c = current_canvas;
    if (c == nullptr) return nullptr;
    list_node* head = mosaic_style_list(c);
    for (list_node* n = head->next; n != head; n = n->next) {
        auto* style = reinterpret_cast<tile_style*>(n);
        if (style->id == id) return style;
    }
    return nullptr;
}

int32_t count_mosaic_tiles(const canvas* c) {
    // The canvas is const, so an unset list cannot be made empty here as the other functions do;
    // it counts as 0.
    if (c == nullptr || c->mosaic_lists[0].next == nullptr) return 0;
    return static_cast<int32_t>(list_count(&c->mosaic_lists[0]));
}

bool point_in_bounds(LongPoint point, const LongRect* bounds) {
    return point.h >= bounds->left && point.h <= bounds->right && point.v >= bounds->top &&
           point.v <= bounds->bottom;
}

mosaic_tile* find_tile_at_point(LongPoint point) {
    canvas* c = current_canvas;
    if (c == nullptr) return nullptr;
    list_node* head = mosaic_tile_list(c);
    for (list_node* n = head->next; n != head; n = n->next) {
        auto* tile = reinterpret_cast<mosaic_tile*>(n);
        const tile_polygon* outline = tile->visible;
        if (outline == nullptr) continue;
        // The cheap test on the bounds comes first and spares most tiles the walk round their
        // corners. Stale bounds would therefore hide a tile from this search even where its
        // outline holds the point.
        if (point_in_bounds(point, &outline->bounds) && point_in_polygon(point, outline)) return tile;
    }
    return nullptr;
}

void scale_mosaic(canvas* c, int16_t old_height, int16_t old_width, int16_t new_height, int16_t new_width) {
    if (c == nullptr) return;
    // The ratios are 16.16: a width going from 400 to 600 gives 1.5, so a style width of 10 pixels
    // becomes 15. Pressure and the random amounts are not lengths and stay as they are.
    const Fixed sx = fixed_ratio(new_width, old_width);
    const Fixed sy = fixed_ratio(new_height, old_height);
    list_node* styles = mosaic_style_list(c);
    for (list_node* n = styles->next; n != styles; n = n->next) {
        auto* style = reinterpret_cast<tile_style*>(n);
        style->values.width = fixed_mul(style->values.width, sx);
        style->values.length = fixed_mul(style->values.length, sx);
        style->values.grout = fixed_mul(style->values.grout, sx);
    }
    list_node* tiles = mosaic_tile_list(c);
    for (list_node* n = tiles->next; n != tiles; n = n->next) {
        auto* tile = reinterpret_cast<mosaic_tile*>(n);
        for (tile_polygon* outline : {tile->visible, tile->reserved}) {
            if (outline == nullptr) continue;
            scale_polygon(outline, sx, sy);
            // The bounds must follow the moved corners, since find_tile_at_point rejects tiles by
            // them.
            update_polygon_bounds(outline);
        }
    }
}

// Styles are copied with their ids, so the style field of a copied tile finds its match in the
// copied list. On failure both lists are emptied completely, so they should hold nothing else when
// passed in.
bool copy_mosaic_lists(canvas* c, list_node* tiles, list_node* styles) {
    if (c == nullptr || tiles == nullptr || styles == nullptr) return false;
    list_node* own_styles = mosaic_style_list(c);
    for (list_node* n = own_styles->next; n != own_styles; n = n->next) {
        tile_style* copy = new_tile_style_record();
        if (copy == nullptr) {
            free_mosaic_tile_list(tiles);
            free_tile_style_list(styles);
            return false;
        }
        *copy = *reinterpret_cast<const tile_style*>(n);
        list_insert_after(styles->prev, as_node(copy));
    }
    list_node* own_tiles = mosaic_tile_list(c);
    for (list_node* n = own_tiles->next; n != own_tiles; n = n->next) {
        const auto* tile = reinterpret_cast<const mosaic_tile*>(n);
        mosaic_tile* copy = new_mosaic_tile();
        if (copy != nullptr) {
            copy->colour = tile->colour;
            copy->style = tile->style;
            copy->flags = tile->flags;
            // The tile is linked before its outlines are copied, so that if one of them fails,
            // freeing the list also reaches this tile and whichever outline was made.
            list_insert_after(tiles->prev, as_node(copy));
            copy->visible = tile->visible != nullptr ? copy_polygon(tile->visible) : nullptr;
            copy->reserved = tile->reserved != nullptr ? copy_polygon(tile->reserved) : nullptr;
        }
        if (copy == nullptr || (tile->visible != nullptr && copy->visible == nullptr) ||
            (tile->reserved != nullptr && copy->reserved == nullptr)) {
            free_mosaic_tile_list(tiles);
            free_tile_style_list(styles);
            return false;
        }
    }
    return true;
}
