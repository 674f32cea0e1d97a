/*
 * Builds, copies, frees, measures and hit-tests friskets, which form a tree: one child list holds
 * the holes of an ordinary frisket or the members of a group, so most operations recurse through
 * it. Outline data sits in two separately allocated blocks, polygon points and curve points, and a
 * group is treated as having neither. Polygon code takes its entry count from
 * frisket_point_entries, which trusts the block's real size over the stored count. Bounds are
 * stored rather than derived on demand, so they have to be recomputed after points or children
 * change. Copying either yields a complete tree or frees what it had built.
 */
#include "Selections/frisket.h"

#include <algorithm>
#include <cstring>

#include "Base/long_rect.h"
#include "Base/number_text.h"
#include "Base/text_bytes.h"
#include "Controls/alerts.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Selections/path_outline.h"

// Number for the next name; name_new_frisket advances it at each call, so freeing a frisket does
// not give its number back.
int16_t frisket_name_counter = 0;

namespace {

constexpr int16_t kFrisketNameEntry = 289;
// What a copy leaves free in the tile store beyond its own blocks.
constexpr uint64_t kCopyReserve = 60000;

// Both callers ignore the result: whether there was enough room is decided by the allocation that
// follows.
bool prepare_room(uint64_t bytes) {
    return RIP_instance().GetTileManager().memory_prep(bytes + kCopyReserve);
}

// A block of size bytes holding what from holds (the rest zero); null for size 0. One retry after the
// tile store is asked for its reserve again.
bool copy_block(Handle from, int32_t size, Handle* to) {
    *to = nullptr;
    // A missing source counts as success with a null result, so false means only that memory ran
    // out.
    if (size <= 0 || from == nullptr) return true;
    Handle block = NewHandleClear(size);
    if (block == nullptr) {
        prepare_room(0);
        block = NewHandleClear(size);
        if (block == nullptr) return false;
    }
    // The source may be shorter than the size asked for; copying only what it holds avoids reading
    // past its end, and the cleared block supplies zeros for the rest.
    const int32_t held = std::min(size, get_handle_size(from));
    if (held > 0) std::memcpy(*block, *from, static_cast<size_t>(held));
    *to = block;
    return true;
}

// The polygon entries a frisket's points block is meant to hold, as a copy sizes it.
int32_t point_block_size(const frisket* path) {
    // Sized from the stored count plus one closing entry: 4 points need room for 5 entries. Curve
    // points below have no such additional entry.
    return path->point_count > 0 && path->points != nullptr ? frisket_point_bytes * (path->point_count + 1)
                                                            : 0;
}

int32_t curve_block_size(const frisket* path) {
    return path->cpoint_count > 0 && path->cpoints != nullptr ? frisket_curve_point_bytes * path->cpoint_count
                                                              : 0;
}

const frisket_point* points_of(const frisket* path) {
    return reinterpret_cast<const frisket_point*>(*path->points);
}

// One edge of the even-odd count, from (x1, y1) to (x2, y2): 0, or +1 / -1 for a crossing of the ray
// towards increasing x. The lower-y end of an edge never counts, so a vertex is met once.
int edge_crossing(Fixed px, Fixed py, Fixed x1, Fixed y1, Fixed x2, Fixed y2) {
    if (y1 == y2) return 0;
    // Orders the ends so that a has the larger y and b the smaller; the sign keeps the original
    // direction, +1 when y grows from the first end to the second.
    const bool swapped = y2 > y1;
    const Fixed xa = swapped ? x2 : x1, ya = swapped ? y2 : y1;
    const Fixed xb = swapped ? x1 : x2, yb = swapped ? y1 : y2;
    if (xa < px && xb < px) return 0;
    if (py < yb || py > ya) return 0;
    const int sign = swapped ? 1 : -1;
    // With both ends to the right, the ray surely meets the edge, so no product is needed; only
    // the lower-y end is excluded.
    if (xa > px && xb > px) return py == yb ? 0 : sign;
    // Compares px with the edge's x at height py without dividing. For an edge between (10,10) and
    // (0,0) and the point (2,5), h is (-8)(-10) = 80 and g is (-5)(-10) = 50; 30 is positive, so
    // the edge lies to the right and counts. At (8,5) h is 20, and it does not.
    const int64_t h = fixed_mul(px - xa, yb - ya);
    const int64_t g = fixed_mul(py - ya, xb - xa);
    return h - g > 0 && py != yb ? sign : 0;
}

// Sets or clears the flag on the frisket and its whole subtree, holes and group members alike.
void set_pinned(frisket* path, bool on) {
    if (on)
        path->flags |= frisket_points_pinned;
    else
        path->flags &= static_cast<uint16_t>(~frisket_points_pinned);
    for_each_frisket_child(path, [on](frisket* child) { set_pinned(child, on); });
}

} // namespace

int32_t frisket_point_entries(const frisket* path) {
    if (path->points == nullptr || *path->points == nullptr || path->point_count <= 0) return 0;
    // The smaller of the stored count plus one and what the block can really hold: a count of 4
    // gives 5 entries and thus 4 edges, but a block with room for 3 gives 3 and 2. Loops that pair
    // entry i with i + 1 rely on this to stay inside the block.
    return std::min<int32_t>(path->point_count + 1, get_handle_size(path->points) / frisket_point_bytes);
}

frisket* new_frisket() {
    auto* path = reinterpret_cast<frisket*>(alloc_ptr_clear(sizeof(frisket)));
    if (path == nullptr) return nullptr;
    // Zeroed memory is not yet an empty list; the heads must be initialised before anything is
    // inserted after holes.prev.
    list_init(&path->holes);
    list_init(&path->auxiliary);
    return path;
}

void name_new_frisket(frisket* path) {
    if (path == nullptr) return;
    unsigned char name[64] = {};
    get_indexed_pstring63(name, kMessageList, kFrisketNameEntry);
    unsigned char number[16] = {};
    format_short_pstring(frisket_name_counter, number, 1);
    ++frisket_name_counter;
    append_pstring(name, number, sizeof name);
    // The first byte is the length, so 63 characters fill the 64-byte buffer.
    if (name[0] > 63) name[0] = 63;
    std::memcpy(path->name, name, sizeof path->name);
}

// Copies the frisket with its whole child tree, or returns null with nothing left allocated. The
// stored bounds are taken over, not recomputed, and the auxiliary list of the copy starts empty.
frisket* copy_frisket(const frisket* source) {
    if (source == nullptr) return nullptr;
    const int32_t point_bytes = source->group ? 0 : point_block_size(source);
    const int32_t curve_bytes = source->group ? 0 : curve_block_size(source);
    prepare_room(uint64_t(point_bytes) + uint64_t(curve_bytes));
    frisket* copy = new_frisket();
    if (copy == nullptr) return nullptr;
    // The pin belongs to whoever marked the source, so the copy starts unpinned; other flags,
    // selection included, carry over.
    copy->flags = static_cast<uint16_t>(source->flags & ~frisket_points_pinned);
    std::memcpy(copy->bounds, source->bounds, sizeof copy->bounds);
    copy->grouplevel = source->grouplevel;
    copy->feather_radius = source->feather_radius;
    copy->opacity = source->opacity;
    copy->group = source->group;
    copy->open = source->open;
    copy->separate_members = source->separate_members;
    std::memcpy(copy->name, source->name, sizeof copy->name);
    // Groups own no blocks: their counts come along and their handles stay null.
    bool ok = true;
    if (source->group) {
        copy->point_count = source->point_count;
        copy->cpoint_count = source->cpoint_count;
    } else {
        ok = copy_block(source->points, point_bytes, &copy->points) &&
             copy_block(source->cpoints, curve_bytes, &copy->cpoints);
        // A count without a block would mislead later readers, so it drops to 0 when no block was
        // made.
        copy->point_count = copy->points ? source->point_count : 0;
        copy->cpoint_count = copy->cpoints ? source->cpoint_count : 0;
    }
    // The walk cannot be broken off, so after a failure the remaining children are skipped by the
    // early return. Inserting after the tail keeps the children in their original order.
    for_each_frisket_child(source, [&](frisket* child) {
        if (!ok) return;
        frisket* c = copy_frisket(child);
        if (c == nullptr)
            ok = false;
        else
            list_insert_after(copy->holes.prev, as_node(c));
    });
    if (!ok) {
        // Also releases the blocks and children already attached to the partial copy.
        free_frisket(copy);
        return nullptr;
    }
    return copy;
}

// Frees the frisket and its subtree but does not unlink it from a list it belongs to; the caller
// must do that first.
void free_frisket(frisket* path) {
    if (path == nullptr) return;
    if (!path->group) {
        free_handle(path->points);
        free_handle(path->cpoints);
        if (path->auxiliary.next != nullptr) {
            while (!list_is_empty(&path->auxiliary))
                list_remove_and_free(path->auxiliary.next);
        }
    }
    free_frisket_list(&path->holes);
    free_ptr(reinterpret_cast<Ptr>(path));
}

void free_frisket_list(list_node* head) {
    if (head == nullptr || head->next == nullptr) return;
    while (!list_is_empty(head)) {
        list_node* n = head->next;
        // Unlinking comes before freeing, otherwise the head would still point at released memory.
        // The cast needs the list links to be at the start of frisket.
        list_remove(n);
        free_frisket(reinterpret_cast<frisket*>(n));
    }
}

namespace {

bool copy_list_where(list_node* destination, const list_node* source, bool selected_only) {
    // The destination is reset without freeing, so it must not hold friskets yet. After a failure
    // it is left as an empty list.
    list_init(destination);
    bool ok = true;
    for_each_frisket_in_list(source, [&](frisket* path) {
        // Only entries directly in the list are tested. A group with one selected member is copied
        // whole, unselected members included.
        if (!ok || (selected_only && !frisket_is_selected(path))) return;
        frisket* copy = copy_frisket(path);
        if (copy == nullptr) {
            free_frisket_list(destination);
            ok = false;
            return;
        }
        list_insert_after(destination->prev, as_node(copy));
    });
    return ok;
}

} // namespace

bool copy_frisket_list(list_node* destination, const list_node* source) {
    return copy_list_where(destination, source, false);
}

bool copy_selected_friskets(list_node* destination, const list_node* source) {
    return copy_list_where(destination, source, true);
}

bool frisket_is_selected(const frisket* path) {
    if (path == nullptr) return false;
    if (!path->group) return (path->flags & frisket_selected) != 0;
    bool any = false;
    // A group's own selected flag is not consulted; it counts as selected through its members, so
    // an empty group never is.
    for_each_frisket_child(path, [&](frisket* member) { any = any || frisket_is_selected(member); });
    return any;
}

bool compute_frisket_bounds(frisket* path) {
    if (path == nullptr) return true;
    LongRect b;
    long_rect_set_empty_bounds(&b);
    bool empty = true;
    if (!path->group) {
        const int32_t entries = frisket_point_entries(path);
        const frisket_point* p = entries > 0 ? points_of(path) : nullptr;
        // The last entry is left out because it serves to close the outline; 5 entries contribute
        // 4 points.
        for (int32_t i = 0; i + 1 < entries; ++i) {
            const LongPoint q{p[i].x, p[i].y};
            long_rect_add_point(&q, &b);
            empty = false;
        }
        if (path_segment_count(path) > 0) {
            LongRect curve;
            path_control_bounds(path, &curve);
            long_rect_union(&curve, &b);
            empty = false;
        }
    }
    for_each_frisket_child(path, [&](frisket* child) {
        // Each child refreshes its own stored bounds first, so the rectangle joined here is
        // current.
        if (!compute_frisket_bounds(child)) {
            const LongRect c{child->bounds[0], child->bounds[1], child->bounds[2], child->bounds[3]};
            long_rect_union(&c, &b);
        }
        empty = false;
    });
    path->bounds[0] = b.left, path->bounds[1] = b.top, path->bounds[2] = b.right, path->bounds[3] = b.bottom;
    return empty;
}

void compute_frisket_list_bounds(list_node* head, bool groups_only) {
    for_each_frisket_in_list(head, [groups_only](frisket* path) {
        // With groups_only, ungrouped friskets in the list keep their stored bounds, while a group
        // still recomputes all its members.
        if (!groups_only || path->group) compute_frisket_bounds(path);
    });
}

bool frisket_contains_point(Fixed x, Fixed y, const frisket* path) {
    if (path == nullptr || (path->flags & frisket_no_hit)) return false;
    if (path->group) {
        bool any = false;
        for_each_frisket_child(path,
                               [&](frisket* member) { any = any || frisket_contains_point(x, y, member); });
        return any;
    }
    if (path->flags & frisket_control_points) {
        // Curve outlines are decided entirely by point_in_path; the polygon count and the hole
        // test below are not reached.
        if (path_segment_count(path) > 0) return point_in_path(const_cast<frisket*>(path), FixedPoint{x, y});
        return false;
    }
    const int32_t entries = frisket_point_entries(path);
    if (entries < 2) return false;
    const frisket_point* p = points_of(path);
    uint8_t count = 0;
    for (int32_t i = 0; i + 1 < entries; ++i) {
        const int c = edge_crossing(x, y, p[i + 1].x, p[i + 1].y, p[i].x, p[i].y);
        // Direction is dropped because only parity matters, and wrapping at 256 does not change
        // parity.
        count = static_cast<uint8_t>(count + (c < 0 ? -c : c));
    }
    if ((count & 1) == 0) return false;
    bool in_hole = false;
    // A hole is tested by the same rules, so a point inside a hole's own hole is again part of
    // this frisket.
    for_each_frisket_child(path,
                           [&](frisket* hole) { in_hole = in_hole || frisket_contains_point(x, y, hole); });
    return !in_hole;
}

// Returns the first match in list order. Groups are searched to their members, so the result is
// never a group itself; holes of an ordinary frisket are not candidates.
frisket* find_selected_frisket_at_point(Fixed x, Fixed y, const list_node* head) {
    frisket* found = nullptr;
    for_each_frisket_in_list(head, [&](frisket* path) {
        if (found) return;
        if (path->group)
            found = find_selected_frisket_at_point(x, y, &path->holes);
        else if ((path->flags & frisket_selected) && frisket_contains_point(x, y, path))
            found = path;
    });
    return found;
}

int16_t frisket_orientation(const frisket* path) {
    if (path == nullptr || path->point_count == 0 || path->points == nullptr) return 1;
    const int32_t entries = frisket_point_entries(path);
    if (entries < 2) return 1;
    const frisket_point* p = points_of(path);
    const long double y0 = p[0].y / 65536.0L;
    long double sum = 0;
    for (int32_t i = 0; i + 1 < entries; ++i) {
        const long double x1 = p[i].x / 65536.0L, x2 = p[i + 1].x / 65536.0L;
        const long double y1 = p[i].y / 65536.0L, y2 = p[i + 1].y / 65536.0L;
        // Adds up twice the signed area, with heights measured from the first point. The square
        // (0,0), (10,0), (10,10), (0,10), (0,0) gives -200 and so 0; the reverse order gives 200
        // and so 1. Outlines without area give 1.
        sum += (x2 - x1) * (y1 + y2 - 2 * y0);
    }
    return sum >= 0 ? 1 : 0;
}

void reverse_frisket_points(frisket* path) {
    if (path == nullptr) return;
    const int32_t entries = frisket_point_entries(path);
    if (entries < 2) return;
    auto* p = reinterpret_cast<frisket_point*>(*path->points);
    // The closing entry is reversed along with the rest, so a closed outline stays closed. Curve
    // points are not touched.
    std::reverse(p, p + entries);
}

// Wanted must be 0 or 1. It flips at each level down: with 1 here, children get 0 and their
// children 1, so a hole runs opposite to what surrounds it.
void set_frisket_winding(frisket* path, int16_t wanted) {
    if (path == nullptr) return;
    if (frisket_orientation(path) != wanted) reverse_frisket_points(path);
    for_each_frisket_child(
        path, [wanted](frisket* child) { set_frisket_winding(child, static_cast<int16_t>(1 - wanted)); });
}

// True only when this call set the pins. Pass the result to unmark_frisket_tree as changed: a
// nested mark then gets false, and its unmark leaves the outer pins in place.
bool mark_frisket_tree(frisket* path) {
    if (path == nullptr || (path->flags & frisket_points_pinned)) return false;
    set_pinned(path, true);
    return true;
}

void unmark_frisket_tree(frisket* path, int16_t changed) {
    if (path != nullptr && changed != 0) set_pinned(path, false);
}

// Unlike mark_frisket_tree, this does not report which friskets were pinned already, and the
// clearing counterpart removes those pins too.
void set_frisket_list_pinned(list_node* head) {
    for_each_frisket_in_list(head, [](frisket* path) { set_pinned(path, true); });
}

void clear_frisket_list_pinned(list_node* head) {
    for_each_frisket_in_list(head, [](frisket* path) { set_pinned(path, false); });
}
