/*
 * Builds mosaic tiles from stroke cross-sections, keeps them from overlapping and remembers the
 * four tiles laid around the canvas edge. lay_tile forms the corners, picks a colour, cuts the
 * outline against the tiles already in the canvas's list, appends the tile, derives its reserved
 * outline and paints it. That reserved outline is what later tiles are cut by, so the order of the
 * list decides which tile gives way. Edge tiles go through the same path; g_edges holds only extra
 * pointers to them, while the tiles themselves stay in the canvas's list. Painted areas gather in
 * g_refresh across calls and reach the screen in batches.
 */
#include "Effects/tile_laying.h"

#include <algorithm>

#include "Base/current_document.h"
#include "Base/ring_list.h"
#include "Brushes/brush_variant.h"
#include "Brushes/clone_state.h"
#include "Color/current_colors.h"
#include "Color/hsl_colors.h"
#include "Effects/mosaic_rendering.h"
#include "Effects/mosaic_tile_store.h"
#include "Effects/tile_polygon_geometry.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/composite_sampling.h"
#include "Pictures/picture.h"
#include "Pictures/plane_access.h"
#include "Pictures/thumbnails.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/Daubery/color_variability.h"

namespace {

// The edge tiles, remembered once for the program, with the canvas they were laid on.
struct edge_tile_set {
    mosaic_tile* side[4];
    canvas* owner;
};
edge_tile_set g_edges{};

// Painted areas are shown in batches: after 8 tiles or once 5 ticks have passed.
struct refresh_batch {
    Rect pending;
    // Set after a batch is shown: the next painted area then replaces the pending one instead of
    // joining it.
    bool replace;
    int16_t count;
    uint32_t last;
};
refresh_batch g_refresh{};

bool edges_remembered() {
    return std::any_of(std::begin(g_edges.side), std::end(g_edges.side),
                       [](auto* t) { return t != nullptr; });
}

// The cross product of two 16.16 vectors; its callers use only the sign, which tells on which side
// of u the vector v lies.
Fixed tile_cross(FixedPoint u, FixedPoint v) {
    return fixed_mul(u.h, v.v) - fixed_mul(u.v, v.h);
}
FixedPoint tile_minus(FixedPoint a, FixedPoint b) {
    return {a.h - b.h, a.v - b.v};
}
bool same_corner(FixedPoint a, FixedPoint b) {
    return a.h == b.h && a.v == b.v;
}
// Zero counts as no match, so corners lying on one line fail the test as well.
bool same_nonzero_sign(Fixed a, Fixed b) {
    return a != 0 && b != 0 && (a > 0) == (b > 0);
}

// The clone source's colour at the tile's centre, held to the source's picture.
uint32_t clone_colour_at(FixedPoint centre) {
    canvas* source = clone_source_document;
    // At least 1 in each direction, so that the clamps below never get an upper limit under their
    // lower one.
    const int32_t w = std::max<int32_t>(source->width, 1), h = std::max<int32_t>(source->height, 1);
    // Adding half a pixel before the shift rounds to the nearest pixel: 10.5 becomes 11. The clamp
    // comes before the value is narrowed to 16 bits.
    const auto x = static_cast<int16_t>(std::clamp<int32_t>((centre.h + 0x8000) >> 16, 0, w - 1));
    const auto y = static_cast<int16_t>(std::clamp<int32_t>((centre.v + 0x8000) >> 16, 0, h - 1));
    return source->is_canvas ? get_composite_pixel(source, x, y) : get_picture_pixel_wrapped(source, x, y);
}

tile_polygon* corner_polygon(const FixedPoint* corners, int16_t n) {
    tile_polygon* p = new_tile_polygon(n);
    if (p == nullptr) return nullptr;
    LongPoint* pts = tile_polygon_points(p);
    for (int16_t i = 0; i < n; ++i)
        pts[i] = {corners[i].h, corners[i].v};
    // The outline is closed by repeating corner 0 after the last one; edge loops read point i + 1
    // without wrapping, and count leaves the extra point out.
    pts[n] = pts[0];
    update_polygon_bounds(p);
    return p;
}

// Clips the new tile against every older tile of the list whose reserved outline comes near it. False
// when the tile is cut away, left below four square pixels, or memory ran out.
bool clip_against_older(canvas* c, mosaic_tile* tile) {
    list_node* head = mosaic_tile_list(c);
    for (list_node* n = head->next; n != head; n = n->next) {
        auto* older = reinterpret_cast<mosaic_tile*>(n);
        if (older->reserved == nullptr ||
            long_rects_disjoint(&older->reserved->bounds, &tile->visible->bounds))
            continue;
        if (!clip_tile_against(tile, older)) return false;
        // The area is doubled, so the limit of 8 means four square pixels: a piece of 3 by 1 gives
        // 6 and is dropped.
        if (tile->visible == nullptr || polygon_area(tile->visible) < kSmallestTileArea2) return false;
        // The next older tile is tested against these bounds, so they must fit the outline just
        // cut.
        update_polygon_bounds(tile->visible);
    }
    return true;
}

// The visible outline grown by the grout width, oriented as the visible one.
tile_polygon* reserved_outline(tile_polygon* visible) {
    // inset_polygon drops close corners from the polygon it is given, so it works on a copy and
    // the visible outline keeps its corners.
    tile_polygon* copy = copy_polygon(visible);
    if (copy == nullptr) return nullptr;
    // The winding decides which way a positive distance moves the edges. With orientation 0 they
    // move outward: a top edge at y = 10 goes to y = 8 for a grout width of 2.
    orient_polygon(copy, 0);
    orient_polygon(visible, 1);
    tile_polygon* reserved = inset_polygon(copy, kDefaultGroutWidth);
    free_tile_polygon(copy);
    if (reserved == nullptr) return nullptr;
    update_polygon_bounds(reserved);
    orient_polygon(reserved, 1);
    return reserved;
}

void refresh_painted(canvas* c, const Rect& r) {
    if (g_refresh.replace || rect_is_empty(g_refresh.pending)) {
        g_refresh.pending = r;
        g_refresh.replace = false;
    } else {
        g_refresh.pending = rect_union(g_refresh.pending, r);
    }
    ++g_refresh.count;
    const uint32_t now = get_ticks();
    // The count test fires on the eighth tile. The unsigned difference of ticks stays right when
    // the tick counter wraps.
    if (g_refresh.count > 7 || now - g_refresh.last > 5) {
        invalidate_canvas_rect(c, &g_refresh.pending);
        forward_draw_document_view(c, &g_refresh.pending, nullptr);
        g_refresh.replace = true;
        g_refresh.last = now;
        g_refresh.count = 0;
    }
}

void drop_new_tile(mosaic_tile* tile, bool listed) {
    // A listed tile must leave the list before it is freed, or its neighbours would keep pointing
    // at it.
    if (listed) list_remove(as_node(tile));
    free_mosaic_tile(tile);
}

} // namespace

uint32_t jitter_tile_color(uint32_t colour) {
    // When this first call returns false the colour is returned untouched, without the rounding of
    // a trip through HSL.
    if (!jitter_hsvcolor(2, 0, nullptr)) return colour;
    uint32_t hsl = rgb_to_hsl(colour);
    jitter_hsvcolor(3, 0, &hsl);
    return hsl_to_rgb(hsl);
}

bool clip_tile_against(mosaic_tile* fresh, mosaic_tile* older) {
    if (fresh == nullptr || older == nullptr || fresh->visible == nullptr || older->reserved == nullptr)
        return true;
    // Both outlines must wind the same way, because subtract_polygon reverses the older one itself
    // for the tracing and turns it back afterwards.
    orient_polygon(fresh->visible, 1);
    orient_polygon(older->reserved, 1);
    list_node pieces;
    bool crossed = false;
    if (subtract_polygon(fresh->visible, older->reserved, &pieces, &crossed) == 0) {
        // Running out of memory midway can leave finished pieces in the list; they are freed here,
        // and the new tile keeps its outline.
        while (!list_is_empty(&pieces)) {
            list_node* n = pieces.next;
            list_remove(n);
            free_tile_polygon(reinterpret_cast<tile_polygon*>(n));
        }
        return false;
    }
    tile_polygon* best = nullptr;
    if (pieces.next != &pieces && pieces.next->next == &pieces) {
        best = reinterpret_cast<tile_polygon*>(pieces.next);
    } else {
        // Starts below zero so that even a piece with an empty box is chosen. With no pieces at
        // all best stays null, which means the tile was wholly covered.
        Fixed largest = -(1 << 16);
        for (list_node* n = pieces.next; n != &pieces; n = n->next) {
            auto* p = reinterpret_cast<tile_polygon*>(n);
            // This is the area of the bounding box, not of the piece: a thin L spanning 10 by 10
            // (100) wins over a solid 9 by 9 square (81). Of equal boxes the first stays.
            const Fixed area = fixed_mul(p->bounds.right - p->bounds.left, p->bounds.bottom - p->bounds.top);
            if (area > largest) {
                largest = area;
                best = p;
            }
        }
    }
    while (!list_is_empty(&pieces)) {
        list_node* n = pieces.next;
        list_remove(n);
        if (reinterpret_cast<tile_polygon*>(n) != best) free_tile_polygon(reinterpret_cast<tile_polygon*>(n));
    }
    free_tile_polygon(fresh->visible);
    fresh->visible = best;
    // The links belonged to the local list of pieces, whose head is gone once this function
    // returns.
    if (best != nullptr) best->next = best->prev = nullptr;
    return true;
}

bool lay_tile(canvas* c, FixedPoint a, FixedPoint na, Fixed wa, FixedPoint b, FixedPoint nb, Fixed wb) {
    if (c == nullptr) return false;
    const bool clone_colour = current_variant.clone_sample != 0;
    if (clone_colour && clone_source_document == nullptr) return false;
    if (!mosaic_ready(c)) return false;

    // Half the width to each side of the centre point: a width of 4 along (0, 1) gives the offset
    // (0, 2).
    const FixedPoint ha{fixed_mul(na.h, wa) / 2, fixed_mul(na.v, wa) / 2};
    const FixedPoint hb{fixed_mul(nb.h, wb) / 2, fixed_mul(nb.v, wb) / 2};
    // The corners run round the shape: out along one side from a to b, then back along the other.
    const FixedPoint corners[4] = {{a.h + ha.h, a.v + ha.v},
                                   {b.h + hb.h, b.v + hb.v},
                                   {b.h - hb.h, b.v - hb.v},
                                   {a.h - ha.h, a.v - ha.v}};
    // With wa 0 the corners 0 and 3 coincide, so the first three already make the triangle. A zero
    // wb does not give one: corners 1 and 2 then coincide and the test below rejects the shape.
    const int16_t n = wa != 0 ? 4 : 3;
    if (n == 4) {
        const FixedPoint e = tile_minus(corners[1], corners[0]), f = tile_minus(corners[3], corners[0]);
        // Corner 2 must lie on the same side of edge 0-1 as corner 3, and on the same side of edge
        // 0-3 as corner 1. With opposite directions at a and b the sides cross: corners (0,2),
        // (10,-2), (10,2), (0,-2) give cross products of 40 and -40, and no tile is laid.
        if (!same_nonzero_sign(tile_cross(e, tile_minus(corners[2], corners[0])), tile_cross(e, f)) ||
            !same_nonzero_sign(tile_cross(f, tile_minus(corners[2], corners[0])), tile_cross(f, e)))
            return false;
    } else if (same_corner(corners[0], corners[1]) || same_corner(corners[0], corners[2]) ||
               same_corner(corners[1], corners[2])) {
        return false;
    }

    uint32_t colour = primary_color();
    if (clone_colour) {
        // Summed in 64 bits, since four 16.16 coordinates can pass the 32-bit range: four times
        // 10000 pixels already does. In a triangle the apex is counted twice, which draws the
        // centre towards it.
        int64_t sx = 0, sy = 0;
        for (const FixedPoint& p : corners) {
            sx += p.h;
            sy += p.v;
        }
        const FixedPoint centre{static_cast<Fixed>(sx / 4), static_cast<Fixed>(sy / 4)};
        colour = clone_colour_at(centre);
    }
    colour = jitter_tile_color(colour) & 0x00ffffffu;

    mosaic_tile* tile = new_mosaic_tile();
    if (tile == nullptr) return false;
    tile->colour = colour;
    const tile_style_values& d = mosaic_tile_defaults;
    tile->style = find_or_add_tile_style(c, tile, d.width, d.length, d.pressure, d.grout, d.random_cut,
                                         d.random_width, d.random_length, d.random_grout);
    tile->visible = corner_polygon(corners, n);
    if (tile->visible == nullptr || !clip_against_older(c, tile)) {
        drop_new_tile(tile, false);
        return false;
    }
    list_node* tiles = mosaic_tile_list(c);
    list_insert_after(tiles->prev, as_node(tile));
    // Taken only after the cutting, so that the grout follows the outline that is left.
    tile->reserved = reserved_outline(tile->visible);
    if (tile->reserved == nullptr) {
        drop_new_tile(tile, true);
        return false;
    }

    const Rect whole{0, 0, c->height, c->width};
    Rect painted{};
    // A negative result is a failure and takes the tile out again; zero means nothing was painted,
    // and the tile stays.
    const int drawn = paint_mosaic_tile(c, tile, whole, &painted);
    if (drawn < 0) {
        drop_new_tile(tile, true);
        return false;
    }
    if (drawn > 0 && !rect_is_empty(painted)) refresh_painted(c, painted);
    mark_thumbnails_dirty(c, true);
    return true;
}

bool add_edge_tiles() {
    canvas* c = current_canvas;
    if (c == nullptr || edges_remembered()) return true;
    if (count_mosaic_tiles(c) > 0) {
        beep(1);
        return true;
    }
    if (!mosaic_ready(c)) return false;
    const Fixed w = static_cast<Fixed>(c->width) << 16, h = static_cast<Fixed>(c->height) << 16;
    constexpr Fixed two = 2 << 16, four = 4 << 16, one = 1 << 16;
    // Each tile is 4 wide and centred 2 pixels outside the canvas, so it just touches the edge.
    // The top one covers y from -4 to 0, and its reserved outline reaches y = 2, where later tiles
    // are cut off.
    const struct {
        FixedPoint a, b, n;
    } sides[4] = {{{0, -two}, {w, -two}, {0, one}},
                  {{0, h + two}, {w, h + two}, {0, one}},
                  {{-two, 0}, {-two, h}, {-one, 0}},
                  {{w + two, 0}, {w + two, h}, {-one, 0}}};
    list_node* tiles = mosaic_tile_list(c);
    g_edges.owner = c;
    // lay_tile appends to the list, so the tile just laid is the one before the head. A side that
    // could not be laid stays null, and the others are still tried.
    for (int i = 0; i < 4; ++i)
        if (lay_tile(c, sides[i].a, sides[i].n, four, sides[i].b, sides[i].n, four))
            g_edges.side[i] = reinterpret_cast<mosaic_tile*>(tiles->prev);
    return true;
}

void remove_edge_tiles() {
    canvas* c = current_canvas;
    if (!edges_remembered() || c == nullptr || g_edges.owner != c) return;
    list_node* tiles = mosaic_tile_list(c);
    for (mosaic_tile*& t : g_edges.side) {
        mosaic_tile* tile = t;
        // Cleared before the tile is freed, so that no slot is left holding a dead pointer.
        t = nullptr;
        if (tile == nullptr) continue;
        // Only a tile still in this canvas's list is taken out; one that left it belongs elsewhere now.
        for (list_node* n = tiles->next; n != tiles; n = n->next)
            if (n == as_node(tile)) {
                drop_new_tile(tile, true);
                // The node n has just been freed, so the search must not step on from it.
                break;
            }
    }
    forget_edge_tiles();
}

void forget_edge_tiles() {
    // Only the pointers go; no tile is freed or taken out of a list.
    g_edges = {};
}

// Compares addresses without reading the tile. The owner is forgotten along with the last
// remembered side.
void edge_tile_freed(const mosaic_tile* tile) {
    for (mosaic_tile*& t : g_edges.side)
        if (t == tile) t = nullptr;
    if (!edges_remembered()) g_edges.owner = nullptr;
}

bool is_edge_tile(const mosaic_tile* tile) {
    // Empty slots are null, so without the first test a null tile would match them.
    return tile != nullptr && std::any_of(std::begin(g_edges.side), std::end(g_edges.side),
                                          [tile](auto* t) { return t == tile; });
}

mosaic_tile* edge_tile(int side) {
    return side >= 0 && side < 4 ? g_edges.side[side] : nullptr;
}
