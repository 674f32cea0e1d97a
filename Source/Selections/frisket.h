#pragma once
// The selection outline record (a frisket) and its lists: making, copying and freeing friskets with their
// blocks and children, their bounds, point order, inside tests and pinning.
#include <cstdint>

#include "Base/ring_list.h"
#include "Platform/DAR32_14/dar_types.h"

// Frisket flags.
constexpr uint16_t frisket_points_pinned = 0x0001;
constexpr uint16_t frisket_marked = 0x0002;
constexpr uint16_t frisket_inverted = 0x0004;
constexpr uint16_t frisket_control_points = 0x0008;
constexpr uint16_t frisket_carried = 0x0200; // kept through copies and blocks, read by nothing here
constexpr uint16_t frisket_no_hit = 0x0400;  // inside tests answer false
constexpr uint16_t frisket_winding = 0x0800;
constexpr uint16_t frisket_outline_pending = 0x1000;
constexpr uint16_t frisket_selected = 0x2000;
constexpr uint16_t frisket_bezier_closed = 0x8000;

// One polygon point: x then y, 16.16.
struct frisket_point {
    Fixed x, y;
};

// Stored sizes: a polygon point, and a curve point of seven 32-bit values.
constexpr int32_t frisket_point_bytes = 8;
constexpr int32_t frisket_curve_point_bytes = 28;

struct frisket {
    frisket* next;
    frisket* prev;
    uint16_t flags;
    int16_t point_count;
    Handle points;       // point_count + 1 frisket_points, the last repeating the first
    list_node holes;     // holes of the outline, or the members of a group
    list_node auxiliary; // owned nodes of a non-group frisket
    Fixed bounds[4];     // left, top, right, bottom
    int16_t grouplevel;
    int16_t cpoint_count;
    Handle cpoints; // seven 32-bit values per curve point
    Fixed feather_radius;
    uint16_t opacity;
    uint8_t group;
    uint8_t open;
    uint8_t separate_members; // groups: the path commands take the marked members one by one
    unsigned char name[64];
};

// Calls f for every child of a frisket (its holes, or a group's members), or every frisket of a list, in
// order; lists never made are empty.
template <typename F> void for_each_frisket_child(const frisket* path, F f) {
    if (path->holes.next == nullptr) return;
    for (const list_node* n = path->holes.next; n != &path->holes; n = n->next)
        f(const_cast<frisket*>(reinterpret_cast<const frisket*>(n)));
}
template <typename F> void for_each_frisket_in_list(const list_node* head, F f) {
    if (head == nullptr || head->next == nullptr) return;
    for (const list_node* n = head->next; n != head; n = n->next)
        f(const_cast<frisket*>(reinterpret_cast<const frisket*>(n)));
}

// Polygon entries the points block really holds: point_count + 1, or fewer for a short block.
int32_t frisket_point_entries(const frisket* path);

// A zero-filled frisket with both lists empty, or null when memory is short.
frisket* new_frisket();
// The automatic name of a new frisket: entry 289 of string list 1 followed by the running name counter,
// which every name given raises by one.
extern int16_t frisket_name_counter;
void name_new_frisket(frisket* path);
// A copy with its own blocks and children (auxiliary list empty, pinned bit clear); null on failure, when
// nothing of the copy is left and the source is unchanged. The tile store is asked for room first.
frisket* copy_frisket(const frisket* source);
// Frees the blocks, the children and the auxiliary nodes, then the record; it must not be in a list.
void free_frisket(frisket* path);
// Removes and frees every frisket of a list; a list never made is left alone.
void free_frisket_list(list_node* head);
// Initialises destination and appends a copy of every source frisket in order; when a copy fails every
// copy made so far is freed, the destination is left empty and the result is false.
bool copy_frisket_list(list_node* destination, const list_node* source);
// The same, but only the friskets for which frisket_is_selected holds.
bool copy_selected_friskets(list_node* destination, const list_node* source);
// A group: any member (recursively) selected; otherwise the selected bit.
bool frisket_is_selected(const frisket* path);

// The empty bounds start: left and top 0x7fffffff, right and bottom 0x80000001.
constexpr Fixed frisket_empty_low = 0x7fffffff;
constexpr Fixed frisket_empty_high = static_cast<Fixed>(0x80000001u);
// Recomputes bounds over the polygon (the closing entry adds nothing), the curve path's anchors and
// control points and every child; true when nothing contributed (the bounds stay at the empty start).
bool compute_frisket_bounds(frisket* path);
// compute_frisket_bounds for every frisket of the list, or only for its groups.
void compute_frisket_list_bounds(list_node* head, bool groups_only);

// True when the 16.16 point lies inside the outline and in none of its holes: even-odd over the polygon,
// or over the curve path while the polygon is out of date. Friskets with frisket_no_hit contain nothing;
// a group contains what any member contains.
bool frisket_contains_point(Fixed x, Fixed y, const frisket* path);
// The first selected non-group frisket of the list (groups entered) containing the point, or null.
frisket* find_selected_frisket_at_point(Fixed x, Fixed y, const list_node* head);

// 1 when the polygon's signed area sum is zero or positive (or there is no polygon), 0 when negative; in
// picture coordinates a square traced right, down, left, up gives 0.
int16_t frisket_orientation(const frisket* path);
// Reverses all point_count + 1 entries; the first stays equal to the last.
void reverse_frisket_points(frisket* path);
// Gives the outline the wanted orientation and its children the other one, alternating with depth.
void set_frisket_winding(frisket* path, int16_t wanted);

// The in-use bracket of a frisket tree (the points-pinned bit), safe to nest: mark sets the bit on the
// frisket and every frisket below it and answers true, unless the frisket carries it already (then it
// changes nothing and answers false); unmark clears the tree's bits only when changed, the answer of the
// mark that opened the bracket, is not 0. Call unmark on every exit of the work.
bool mark_frisket_tree(frisket* path);
void unmark_frisket_tree(frisket* path, int16_t changed);
// The points-pinned bit of every frisket of a list and all its descendants.
void set_frisket_list_pinned(list_node* head);
void clear_frisket_list_pinned(list_node* head);
