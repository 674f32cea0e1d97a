/*
 * Walks the trees of paths and groups of a picture, calling back per path, and searches them for
 * the outline point nearest a given one. There are two walk families: the open one enters open
 * groups only, the full one enters closed groups too. Both run lists from last to first and keep
 * index and stop state in file-wide variables that the walks do not clear, so reset_frisket_walk
 * has to come before a fresh walk. The nearest-point search recurses on its own, narrowing one
 * shared distance as it goes.
 */
#include "Shapes/frisket_walks.h"

#include <cmath>

#include "Base/current_document.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Selections/frisket.h"
#include "Selections/path_outline.h"
#include "Selections/selection_state.h"

namespace {

struct walk_state {
    int16_t index = 0;
    bool stopped = false;
    frisket* group = nullptr; // first family only: the top-level group the walk stopped in
};
// One state per family, so that a full walk leaves the open family's count alone. A callback that
// starts a walk of its own family shares the running index and stop flag.
walk_state open_walk, full_walk;

// The top-level group being entered by the first family, while it is entered.
frisket* entered_group = nullptr;

// Visits one path; false when the walk stops.
bool visit(walk_state& s, frisket* path, frisket_walk_proc callback, int16_t depth) {
    // The level is stored even when there is no callback, so a walk that merely counts also writes
    // to the paths.
    path->grouplevel = depth;
    if (callback != nullptr && callback(path, s.index, depth) == 0) {
        s.stopped = true;
        // The path that stops the walk is counted as well; the callback saw the index before this
        // step, counting from 0.
        ++s.index;
        return false;
    }
    ++s.index;
    return true;
}

// The list's paths from the last to the first.
template <typename F> void for_each_backwards(list_node* head, F f) {
    // The head is a sentinel in a circular list and not a path itself; a null next is taken as an
    // empty list.
    if (head == nullptr || head->next == nullptr) return;
    for (list_node* n = head->prev; n != head;) {
        // Read before f runs, so that f may unlink its node. The walks still look at the path
        // after the callback, so it must not be freed there.
        list_node* before = n->prev;
        if (!f(reinterpret_cast<frisket*>(n))) return;
        n = before;
    }
}

void walk_open_list(list_node* head, frisket_walk_proc callback, int16_t depth, bool top) {
    for_each_backwards(head, [&](frisket* path) {
        // A stop left from an earlier walk ends this one before its first path, until the state is
        // reset.
        if (open_walk.stopped) return false;
        if (!visit(open_walk, path, callback, depth)) {
            // Recorded before the calls unwind, because the top level then sets entered_group back
            // to null. In nested groups it remains the outermost one.
            if (!top) open_walk.group = entered_group;
            return false;
        }
        // A closed group is visited itself, but its members are passed over.
        if (path->group && path->open) {
            if (top) entered_group = path;
            walk_open_list(&path->holes, callback, int16_t(depth + 1), false);
            if (top) entered_group = nullptr;
        }
        return !open_walk.stopped;
    });
}

void walk_full_list(list_node* head, frisket_walk_proc callback, int16_t depth) {
    for_each_backwards(head, [&](frisket* path) {
        if (full_walk.stopped || !visit(full_walk, path, callback, depth)) return false;
        if (path->group) walk_full_list(&path->holes, callback, int16_t(depth + 1));
        return !full_walk.stopped;
    });
}

Fixed shown_feather = 0;

int16_t show_feather_of(frisket* path, int16_t, int16_t) {
    // Returning 1 goes on to the next path; the first marked path that is not a group ends the
    // walk with 0.
    if (path->group || (path->flags & frisket_marked) == 0) return 1;
    shown_feather = path->feather_radius;
    set_element_value(kElementPathFeather, shown_feather, true);
    return 0;
}

int16_t clear_mark(frisket* path, int16_t, int16_t) {
    path->flags &= uint16_t(~frisket_marked);
    return 1;
}

int16_t clear_selected(frisket* path, int16_t, int16_t) {
    path->flags &= uint16_t(~frisket_selected);
    return 1;
}

frisket* sought = nullptr;
int16_t stop_at_sought(frisket* path, int16_t, int16_t) {
    return path == sought ? 0 : 1;
}

// The nearest-point search: the target, the best distance so far (pixels) and the box around the target
// that an edge must reach into.
struct outline_search {
    // best is in pixels as a double, while *distance holds the same limit as 16.16 and is both
    // input and result.
    double tx, ty, best;
    Fixed* distance;
    frisket *top, *path;
    frisket** out_top;
    frisket** out_path;
    int16_t* out_segment;
    Fixed* out_parameter;

    // Shrinking *distance also shrinks the box that later edges must reach. Values are rounded to
    // the nearest 16.16 step: a distance of 1.5 is stored as 98304.
    void improve(double d, int16_t index, double parameter) {
        best = d;
        *distance = static_cast<Fixed>(std::trunc(d * 65536 + 0.5));
        *out_segment = index;
        *out_parameter = static_cast<Fixed>(std::trunc(parameter * 65536 + 0.5));
        *out_top = top;
        *out_path = path;
    }
    // The edge a to b with index i; count is the number of edges of a closed polygon (its last edge is
    // followed by edge 0), or 0 where no edge follows round.
    void test_edge(const FixedPoint& a, const FixedPoint& b, int16_t i, int32_t count) {
        const double ax = a.h / 65536.0, ay = a.v / 65536.0, bx = b.h / 65536.0, by = b.v / 65536.0;
        const double box = *distance / 65536.0;
        // An edge wholly to one side of the box cannot come nearer, so it is dropped before any
        // square root.
        if ((ax < tx - box && bx < tx - box) || (ax > tx + box && bx > tx + box) ||
            (ay < ty - box && by < ty - box) || (ay > ty + box && by > ty + box))
            return;
        const double txe = bx - ax, tye = by - ay, ux = tx - ax, uy = ty - ay;
        // The signs of along and beyond tell whether the nearest point is a, b or between them.
        // For an edge (0,0) to (4,0) and target (1,3) they are 4 and -12, so it lies between:
        // distance 12 / 4 = 3, parameter 4 / 16 = 0.25. An edge of no length gives 0 and takes the
        // branch for a, which avoids dividing by its length.
        const double along = txe * ux + tye * uy;
        if (along > 0) {
            const double beyond = txe * (tx - bx) + tye * (ty - by);
            if (beyond < 0) {
                const double length = std::sqrt(txe * txe + tye * tye);
                const double d = std::fabs(txe * uy - tye * ux) / length;
                if (d < best) improve(d, i, along / (length * length));
            } else {
                const double d = std::hypot(tx - bx, ty - by);
                // The end of an edge is named as the start of the next: with count 4, edge 3 gives
                // edge 0 at parameter 0. A count of 0 never wraps.
                const int16_t next = int16_t(i + 1 == count ? 0 : i + 1);
                if (d < best) improve(d, next, 0);
            }
        } else {
            const double d = std::hypot(ux, uy);
            // The comparison is strict, so of equally near points the first one found stays.
            if (d < best) improve(d, i, 0);
        }
    }
};

void search_edges(outline_search& s) {
    frisket* path = s.path;
    if (path->flags & frisket_control_points) {
        for_each_path_edge(
            path,
            [](const FixedPoint* a, const FixedPoint* b, int16_t index, void* context) {
                static_cast<outline_search*>(context)->test_edge(*a, *b, index, 0);
            },
            &s);
        return;
    }
    const int32_t entries = frisket_point_entries(path);
    if (path->points == nullptr || entries < 2) return;
    // p is used only between this call and the unmarking, which takes back the value returned
    // here; an early return in the loop would skip it.
    const bool marked = mark_frisket_tree(path);
    const auto* p = reinterpret_cast<const frisket_point*>(*path->points);
    // With point_count 4 and five entries, edges 0 to 3 are tested, the last ending at entry 4;
    // with four entries only edges 0 to 2.
    for (int32_t i = 0; i + 1 < entries && i < path->point_count; ++i)
        s.test_edge(FixedPoint{p[i].x, p[i].y}, FixedPoint{p[i + 1].x, p[i + 1].y}, int16_t(i),
                    path->point_count);
    unmark_frisket_tree(path, marked);
}

} // namespace

void walk_friskets(picture* p, frisket_walk_proc callback, int16_t depth) {
    if (p == nullptr) return;
    walk_open_list(&p->friskets, callback, depth, true);
}

// Visits the members whether or not the group itself is open; the group gets no call.
void walk_frisket_group(frisket* group, frisket_walk_proc callback, int16_t depth) {
    if (group == nullptr) return;
    walk_open_list(&group->holes, callback, depth, false);
}

void walk_all_friskets(picture* p, frisket_walk_proc callback, int16_t depth) {
    if (p == nullptr) return;
    walk_full_list(&p->friskets, callback, depth);
}

void walk_all_frisket_group(frisket* group, frisket_walk_proc callback, int16_t depth) {
    if (group == nullptr) return;
    walk_full_list(&group->holes, callback, depth);
}

void reset_frisket_walk() {
    open_walk = walk_state{};
    full_walk = walk_state{};
}

int16_t get_frisket_walk_count() {
    return open_walk.index;
}

// Counts without a callback, so nothing stops it. One path and a closed group of three give 2;
// with the group open, 5. An earlier open walk's count is lost.
int16_t count_visible_friskets() {
    reset_frisket_walk();
    walk_friskets(current_canvas, nullptr, 0);
    return open_walk.index;
}

// Without a marked path shown_feather stays 0 and the element is not set.
void show_selected_frisket_feather() {
    shown_feather = 0;
    reset_frisket_walk();
    walk_friskets(current_canvas, show_feather_of, 0);
}

// Clears frisket_marked and leaves frisket_selected alone. The second walk reaches the members of
// closed groups; one reset serves both, since it clears both families.
void deselect_all_friskets() {
    count_visible_friskets();
    reset_frisket_walk();
    walk_friskets(current_canvas, clear_mark, 0);
    walk_all_friskets(current_canvas, clear_mark, 0);
}

// The bit cleared here is frisket_selected, not frisket_marked.
void clear_frisket_marks(picture* p) {
    reset_frisket_walk();
    walk_friskets(p, clear_selected, 0);
    walk_all_friskets(p, clear_selected, 0);
}

// Null for a path at the top level, for one not met, and for one inside a closed group, which this
// walk does not enter.
frisket* find_frisket_group(frisket* path) {
    if (path == nullptr) return nullptr;
    reset_frisket_walk();
    sought = path;
    walk_friskets(current_canvas, stop_at_sought, 0);
    sought = nullptr;
    return open_walk.stopped ? open_walk.group : nullptr;
}

// The caller sets *distance to the farthest distance it accepts; if nothing is strictly nearer,
// the outputs keep their values.
void find_nearest_outline_point(const FixedPoint& point, Fixed* distance, frisket* top, frisket* path,
                                frisket** out_top, frisket** out_path, int16_t* out_segment,
                                Fixed* out_parameter) {
    if (distance == nullptr || path == nullptr || out_top == nullptr || out_path == nullptr ||
        out_segment == nullptr || out_parameter == nullptr)
        return;
    // Members of an open group are each reported as their own top; those of a closed group keep
    // the top passed in.
    if (path->group && path->open) {
        for_each_frisket_child(path, [&](frisket* member) {
            find_nearest_outline_point(point, distance, member, member, out_top, out_path, out_segment,
                                       out_parameter);
        });
        return;
    }
    outline_search s{point.h / 65536.0, point.v / 65536.0, *distance / 65536.0, distance, top, path,
                     out_top, out_path, out_segment, out_parameter};
    if (!path->group) search_edges(s);
    // Runs after the path's own edges, so the children start from the distance already narrowed.
    for_each_frisket_child(path, [&](frisket* child) {
        find_nearest_outline_point(point, distance, top, child, out_top, out_path, out_segment, out_parameter);
    });
}
