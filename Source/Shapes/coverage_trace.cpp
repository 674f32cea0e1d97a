/*
 * Turns a picture's selection coverage into a group of polygon friskets by walking the two-by-two
 * blocks of neighbouring samples and cutting them where coverage crosses the half level. The
 * tracer chains the pieces into open outlines; one whose ends meet is simplified, made into a
 * polygon and added to the result group, whose members are afterwards nested as holes. A plain
 * rectangular selection skips the tracing. Outline and point nodes come from pools that live as
 * long as the tracer, and a single error flag gathers the failures.
 */
#include "Shapes/coverage_trace.h"

#include <cstdlib>
#include <new>

#include "Base/ring_list.h"
#include "Base/text_bytes.h"
#include "Controls/alerts.h"
#include "Controls/progress_display.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Selections/frisket.h"
#include "Selections/frisket_editing.h"
#include "Selections/selection_state.h"

namespace {

constexpr int16_t kTracingProgressText = 295;
constexpr int16_t kTracingIncomplete = 296;
constexpr int16_t kOutlineNameFormat = 297;
constexpr int16_t kGroupNameFormat = 302;
constexpr int32_t kLevel = 128;     // a top byte below this is covered
constexpr uint32_t kOutside = 255;  // samples beyond the traced area
constexpr Fixed kHalfPixel = 0x8000;
constexpr Fixed kSamePoint = 4096;       // points closer than 1/16 pixel in both directions are one
constexpr int32_t kSimplifyPasses = 9;
constexpr int32_t kRunSegments = 10;
// Bytes asked for in the memory_prep calls on top of the block or handle itself.
constexpr uint64_t kPoolReserve = 60000;

// links must stay the first member here, in outline_node and in the pool's block, because list
// nodes are cast straight to these types.
struct outline_point_node {
    list_node links;
    Fixed h, v;
};

struct outline_node {
    list_node links;
    uint8_t end_marks[2]; // carried along when outlines are joined, read by nothing
    int32_t count;        // a 16-bit count would overflow on the outline of a large noisy mask
    list_node points;     // first point to last point
};

// Nodes handed out from blocks of N, given back to a free list; every block is freed at the end.
template <typename T, int32_t N> class node_pool {
  public:
    node_pool() {
        list_init(&blocks_);
        list_init(&free_);
    }
    // Nodes lie inside the blocks, so they go with them and need no release of their own.
    ~node_pool() {
        while (!list_is_empty(&blocks_)) {
            list_node* b = blocks_.next;
            list_remove(b);
            free_ptr(reinterpret_cast<Ptr>(b));
        }
    }
    // The list heads are part of the object and the nodes point back at them, so a copy would hold
    // links into the original.
    node_pool(const node_pool&) = delete;
    node_pool& operator=(const node_pool&) = delete;

    // A node off the free list, or null (with the out-of-memory message shown once) when no block can be had.
    T* take(bool* error) {
        if (list_is_empty(&free_) && !grow(error)) return nullptr;
        list_node* n = free_.next;
        list_remove(n);
        return reinterpret_cast<T*>(n);
    }
    // The node must already be unlinked from its outline, since its links are overwritten here. It
    // joins the tail while take draws from the head.
    void give_back(T* node) { list_insert_after(free_.prev, &node->links); }

  private:
    struct block {
        list_node links;
        T nodes[N];
    };
    bool grow(bool* error) {
        // The block is raw memory and no constructor runs, so whoever takes a node has to fill in
        // its fields.
        auto* b = reinterpret_cast<block*>(alloc_ptr(static_cast<int32_t>(sizeof(block))));
        if (b == nullptr) {
            RIP_instance().GetTileManager().memory_prep(sizeof(block) + kPoolReserve);
            b = reinterpret_cast<block*>(alloc_ptr(static_cast<int32_t>(sizeof(block))));
        }
        if (b == nullptr) {
            // The flag is shared by both pools and the tracer, so an earlier failure of any of
            // them keeps this message from appearing.
            if (!*error) report_error(message_out_of_memory);
            *error = true;
            return false;
        }
        list_insert_after(blocks_.prev, &b->links);
        for (int32_t i = 0; i < N; ++i)
            list_insert_after(free_.prev, &b->nodes[i].links);
        return true;
    }
    list_node blocks_, free_;
};

outline_point_node* point_of(list_node* n) {
    return reinterpret_cast<outline_point_node*>(n);
}
outline_node* outline_of(list_node* n) {
    return reinterpret_cast<outline_node*>(n);
}
frisket* frisket_of(list_node* n) {
    return reinterpret_cast<frisket*>(n);
}

// Ends are matched by exact equality. That works because two neighbouring cells compute their
// shared crossing from the same two samples in the same order.
struct trace_point {
    Fixed h, v;
    bool operator==(const trace_point&) const = default;
};

// The area the polygon encloses, 16.16 square pixels, whatever its point order.
int64_t polygon_area(const frisket* path) {
    const auto* p = reinterpret_cast<const frisket_point*>(*path->points);
    // Shoelace sum, which gives twice the area. The product of two 16.16 values needs 64 bits and
    // drops 16 of them to be 16.16 again. The last step reads entry point_count, so the closing
    // entry must exist.
    int64_t twice = 0;
    for (int32_t i = 0; i < path->point_count; ++i)
        twice += (int64_t(p[i].x) * p[i + 1].y - int64_t(p[i + 1].x) * p[i].y) >> 16;
    return std::llabs(twice) / 2;
}

// Samples are inverted coverage, 0 being fully covered, so 127 counts as covered and 128 does not.
bool covered(uint32_t sample) {
    return static_cast<int32_t>(sample) < kLevel;
}

// One tracing: the result, the open outlines and the pools.
class tracer {
  public:
    explicit tracer(frisket* result) : result_(result) { list_init(&open_); }
    // Discards outlines that never closed, for instance because a node could not be had. This body
    // runs before the pools are destroyed, so drop can still give nodes back to them.
    ~tracer() {
        while (!list_is_empty(&open_))
            drop(outline_of(open_.next));
    }
    tracer(const tracer&) = delete;
    tracer& operator=(const tracer&) = delete;

    bool error() const { return error_; }

    // The cell whose top-left corner is (x, y) with its four corner samples (top bytes).
    void process_cell(Fixed x, Fixed y, int32_t tl, int32_t tr, int32_t bl, int32_t br) {
        // One bit per corner: 8 top left, 4 top right, 2 bottom left, 1 bottom right. With 0 or 15
        // no edge is crossed. A covered top-left corner alone gives 8 and a piece from the top
        // edge to the left one.
        const int32_t c = 8 * covered(tl) + 4 * covered(tr) + 2 * covered(bl) + covered(br);
        if (c == 0 || c == 15) return;
        // Distance from the first sample to where the value reaches 128, by linear interpolation:
        // from 0 to 255 it is 128 * 65536 / 255 = 32896, just past the middle. The four lambdas
        // may be called only for an edge whose ends differ in coverage; on another edge the
        // divisor could be zero.
        auto cross = [](int32_t from, int32_t to) { return (kLevel - from) * 65536 / (to - from); };
        auto top = [&] { return trace_point{x + cross(tl, tr), y}; };
        auto left = [&] { return trace_point{x, y + cross(tl, bl)}; };
        auto right = [&] { return trace_point{x + 0x10000, y + cross(tr, br)}; };
        auto bottom = [&] { return trace_point{x + cross(bl, br), y + 0x10000}; };
        switch (c) {
        case 1: add_outline_segment(right(), bottom()); break;
        case 2: add_outline_segment(left(), bottom()); break;
        case 3: add_outline_segment(left(), right()); break;
        case 4: add_outline_segment(top(), right()); break;
        case 5: add_outline_segment(top(), bottom()); break;
        case 6:
            // Covered corners on a diagonal can be connected through the cell or kept apart, and
            // the diagonal with the closer samples wins. With top right 0, bottom left 10, top
            // left 255 and bottom right 200 the differences are 10 and 55, so the pieces cut off
            // the two uncovered corners and the covered ones stay connected.
            if (std::abs(tr - bl) <= std::abs(tl - br)) {
                add_outline_segment(top(), left());
                add_outline_segment(right(), bottom());
            } else {
                add_outline_segment(top(), right());
                add_outline_segment(left(), bottom());
            }
            break;
        case 7: add_outline_segment(top(), left()); break;
        case 8: add_outline_segment(top(), left()); break;
        case 9:
            // The same choice for the other diagonal; here too a tie connects the covered corners.
            if (std::abs(tl - br) <= std::abs(tr - bl)) {
                add_outline_segment(top(), right());
                add_outline_segment(left(), bottom());
            } else {
                add_outline_segment(top(), left());
                add_outline_segment(right(), bottom());
            }
            break;
        case 10: add_outline_segment(top(), bottom()); break;
        case 11: add_outline_segment(top(), right()); break;
        case 12: add_outline_segment(left(), right()); break;
        case 13: add_outline_segment(left(), bottom()); break;
        case 14: add_outline_segment(right(), bottom()); break;
        default: break;
        }
    }

  private:
    static trace_point first_of(outline_node* o) {
        const outline_point_node* p = point_of(o->points.next);
        return {p->h, p->v};
    }
    static trace_point last_of(outline_node* o) {
        const outline_point_node* p = point_of(o->points.prev);
        return {p->h, p->v};
    }

    // False means that no node could be had; the flag is then set and the outline is as it was.
    bool add_point(outline_node* o, trace_point at, bool at_start) {
        outline_point_node* p = points_.take(&error_);
        if (p == nullptr) return false;
        p->h = at.h, p->v = at.v;
        list_insert_after(at_start ? &o->points : o->points.prev, &p->links);
        ++o->count;
        return true;
    }

    // Extends the first open outline that ends at either end of the piece, or starts a new one.
    // Only one end is matched here and grown looks after the other: a piece that touches two
    // outlines extends the first, then the second is joined to it.
    void add_outline_segment(trace_point a, trace_point b) {
        if (a == b) return; // a piece of no length adds nothing to the contour
        for (list_node* n = open_.next; n != &open_; n = n->next) {
            outline_node* o = outline_of(n);
            const trace_point first = first_of(o), last = last_of(o);
            if (first == a || first == b) {
                // grown may finish and release o or merge another outline into it, so the walk
                // must stop here.
                if (add_point(o, first == a ? b : a, true)) grown(o, true);
                return;
            }
            if (last == a || last == b) {
                if (add_point(o, last == a ? b : a, false)) grown(o, false);
                return;
            }
        }
        outline_node* o = outlines_.take(&error_);
        if (o == nullptr) return;
        o->end_marks[0] = o->end_marks[1] = 0;
        o->count = 0;
        list_init(&o->points);
        list_insert_after(open_.prev, &o->links);
        // first_of and last_of read the list without testing for an empty one, so an outline that
        // did not get both points is dropped.
        if (!add_point(o, a, false) || !add_point(o, b, false)) drop(o);
    }

    // After a point was added at one end: a closed outline is finished, otherwise it takes over the first
    // other open outline that has an end at the grown end.
    void grown(outline_node* o, bool at_start) {
        // The repeated point stays in the list, and make_polygon counts on finding it at the end.
        if (first_of(o) == last_of(o)) {
            outline_to_frisket(o);
            return;
        }
        const trace_point end = at_start ? first_of(o) : last_of(o);
        for (list_node* n = open_.next; n != &open_; n = n->next) {
            outline_node* other = outline_of(n);
            if (other == o) continue;
            const bool other_first = first_of(other) == end;
            if (!other_first && !(last_of(other) == end)) continue;
            join_outlines(o, at_start, other, other_first);
            // Ends that meet only where four pieces share a point can close the joined outline.
            if (first_of(o) == last_of(o)) outline_to_frisket(o);
            return;
        }
    }

    // Moves other's points onto o's grown end in the order that continues the path; the shared point is
    // not repeated.
    void join_outlines(outline_node* o, bool at_start, outline_node* other, bool other_first) {
        o->end_marks[at_start ? 0 : 1] = other->end_marks[other_first ? 1 : 0];
        // Example: o is A B C, grown at C, and other is E D C. The shared C is taken off first,
        // then D and E come from other's back, leaving A B C D E.
        list_node* shared = other_first ? other->points.next : other->points.prev;
        list_remove(shared);
        points_.give_back(point_of(shared));
        --other->count;
        while (!list_is_empty(&other->points)) {
            // Walking away from the shared end: from other's first point forward, or its last backward.
            list_node* n = other_first ? other->points.next : other->points.prev;
            list_remove(n);
            list_insert_after(at_start ? &o->points : o->points.prev, n);
            ++o->count;
            --other->count;
        }
        // other is empty by now, so only its record is left to give back. This changes the list
        // that grown is walking, which is why grown returns after a join.
        list_remove(&other->links);
        outlines_.give_back(other);
    }

    // o must be linked into a list or to itself, as it is unlinked here.
    void drop(outline_node* o) {
        while (!list_is_empty(&o->points)) {
            list_node* n = o->points.next;
            list_remove(n);
            points_.give_back(point_of(n));
        }
        list_remove(&o->links);
        outlines_.give_back(o);
    }

    // Does not look out for the list head, so the caller must know that n segments follow.
    static list_node* segments_on(list_node* from, int32_t n) {
        for (int32_t i = 0; i < n; ++i)
            from = from->next;
        return from;
    }

    // Removes the inner points of the run from f over n segments when they all lie within half a pixel of
    // the chord, measured across its longer direction; otherwise simplifies each half alone.
    void simplify_outline_run(list_node* f, int32_t n) {
        // Runs of one or two segments are left alone. Only the first half of a split recurses and
        // the loop goes on with the second: 10 segments become 5 and 5, and a 5 that fails again
        // becomes 2 and 3.
        while (n >= 3) {
            list_node* e = segments_on(f, n);
            const outline_point_node* fp = point_of(f);
            const outline_point_node* ep = point_of(e);
            // For a chord from (0, 0) to (4, 2) pixels the horizontal extent is the longer, so
            // heights are compared: at h = 2 the chord is at v = 1, where a point at 1.4 is near
            // and one at 1.6 is not.
            const bool across_v = std::abs(ep->h - fp->h) > std::abs(ep->v - fp->v);
            const Fixed chord_along = across_v ? ep->h - fp->h : ep->v - fp->v;
            const Fixed chord_across = across_v ? ep->v - fp->v : ep->h - fp->h;
            const Fixed start = across_v ? fp->v : fp->h;
            bool near = true;
            for (list_node* p = f->next; near && p != e; p = p->next) {
                const outline_point_node* pp = point_of(p);
                const Fixed along = across_v ? pp->h - fp->h : pp->v - fp->v;
                const Fixed at = across_v ? pp->v : pp->h;
                const int64_t expected = int64_t(start) + frac_mul(chord_across, frac_div(along, chord_along));
                near = std::llabs(int64_t(at) - expected) <= kHalfPixel;
            }
            if (near) {
                while (f->next != e) {
                    list_node* p = f->next;
                    list_remove(p);
                    points_.give_back(point_of(p));
                }
                return;
            }
            // The middle point stays whatever the first half loses: only inner points are removed.
            const int32_t half = n / 2;
            // Has to be found before the recursion, which may remove points between f and middle;
            // counting half segments afterwards would land too far along.
            list_node* middle = segments_on(f, half);
            simplify_outline_run(f, half);
            f = middle;
            n -= half;
        }
    }

    void simplify_outline(outline_node* o) {
        // Each pass cuts the outline into runs of at most ten segments, whose ends stay. Fewer
        // points remain for the next pass, so its runs reach farther: a straight stretch of 100
        // segments starting at a run's end shrinks to 10 in the first pass and can become 1 in the
        // second.
        for (int32_t pass = 0; pass < kSimplifyPasses; ++pass) {
            list_node* f = o->points.next;
            while (f != o->points.prev) {
                int32_t n = 0;
                list_node* e = f;
                while (n < kRunSegments && e != o->points.prev) {
                    e = e->next;
                    ++n;
                }
                simplify_outline_run(f, n);
                f = e;
            }
        }
        // The runs unlink points without adjusting count, and make_polygon sizes its buffer by it,
        // so it is counted afresh.
        o->count = 0;
        for (list_node* n = o->points.next; n != &o->points; n = n->next)
            ++o->count;
    }

    void outline_to_frisket(outline_node* o) {
        list_remove(&o->links);
        // Linked to itself, so that drop can unlink it once more at the end without touching the
        // open list.
        list_init(&o->links);
        simplify_outline(o);
        frisket* path = make_polygon(o);
        // Null means either too few corners, which is no error, or a failure already noted in the
        // flag. The outline's nodes are given back in both cases.
        if (path != nullptr) {
            list_insert_after(result_->holes.prev, reinterpret_cast<list_node*>(path));
            path->flags = frisket_selected;
            compute_frisket_bounds(path);
            const Fixed width = path->bounds[2] - path->bounds[0], height = path->bounds[3] - path->bounds[1];
            // Below two pixels both ways and less than a pixel of area (a lone pixel traces to a diamond
            // of half a pixel, whose bounding box is a hair over one pixel).
            if (width < 0x20000 && height < 0x20000 && polygon_area(path) < 0x10000) {
                // The lone pixel's diamond measures about 1.004 pixels each way and encloses about
                // 0.504, so it goes, while a thin sliver two pixels long stays. The name counter
                // advances only for paths that are kept.
                list_remove(reinterpret_cast<list_node*>(path));
                free_frisket(path);
            } else {
                numbered_pstring_from_list(path->name, sizeof path->name, kMessageList, kOutlineNameFormat,
                                           frisket_name_counter++, "Path %d");
            }
        }
        drop(o);
    }

    // The outline's points in order, near points merged and collinear runs kept at their ends.
    frisket* make_polygon(outline_node* o) {
        // An upper bound, since points may still be merged below; the handle is cut to the kept
        // entries at the end.
        const int64_t bytes = int64_t(o->count) * frisket_point_bytes;
        if (o->count < 2 || bytes > 0x7fffffff) return fail();
        frisket* path = new_frisket();
        if (path == nullptr) return fail();
        RIP_instance().GetTileManager().memory_prep(static_cast<uint64_t>(bytes) + kPoolReserve);
        path->points = NewHandle(static_cast<int32_t>(bytes));
        if (path->points == nullptr) {
            free_frisket(path);
            return fail();
        }
        auto* kept = reinterpret_cast<frisket_point*>(*path->points);
        int32_t k = 0;
        for (list_node* n = o->points.next; n != &o->points; n = n->next) {
            const frisket_point at{point_of(n)->h, point_of(n)->v};
            if (k > 0 && std::abs(at.x - kept[k - 1].x) < kSamePoint && std::abs(at.y - kept[k - 1].y) < kSamePoint) continue;
            // A point that continues the line of the last two kept ones replaces the last instead
            // of being added: after (2, 0) and (5, 0), the point (9, 0) makes both products 0 and
            // turns (5, 0) into (9, 0).
            if (k >= 3) {
                const frisket_point& prev = kept[k - 1];
                const frisket_point& prev2 = kept[k - 2];
                if (fixed_mul(prev.x - prev2.x, at.y - prev.y) == fixed_mul(at.x - prev.x, prev.y - prev2.y)) {
                    kept[k - 1] = at;
                    continue;
                }
            }
            kept[k++] = at;
        }
        // A polygon needs three corners and a closing entry; the frisket's 16-bit count bounds the rest.
        if (k < 4 || k - 1 > 0x7fff) {
            free_frisket(path);
            return k < 4 ? nullptr : fail();
        }
        // The last kept entry is the first point again, or one so close that the repeat was merged
        // into it; overwriting it closes the polygon exactly. A square leaves 5 entries here and a
        // point_count of 4.
        kept[k - 1] = kept[0];
        path->point_count = static_cast<int16_t>(k - 1);
        // Resizing may move the data, so kept must not be used after this.
        set_handle_size(path->points, k * frisket_point_bytes);
        return path;
    }

    frisket* fail() {
        error_ = true;
        return nullptr;
    }

    // Not owned: finished paths are appended to its holes and outlive the tracer.
    frisket* result_;
    list_node open_;
    node_pool<outline_point_node, 1000> points_;
    node_pool<outline_node, 100> outlines_;
    // Set by the pools and by fail and not cleared again, so one failure marks the whole trace.
    bool error_ = false;
};

// The group's members from the last to the first: each becomes a hole of an earlier member containing its
// first point, or takes as holes the earlier members whose first points it contains.
void nest_outlines(frisket* result) {
    list_node* head = &result->holes;
    list_node* n = head->prev;
    while (n != head) {
        frisket* o = frisket_of(n);
        // Chosen before n can move to another list, where its prev would lead elsewhere.
        list_node* before = n->prev;
        set_frisket_winding(o, 0);
        const frisket_point first = reinterpret_cast<const frisket_point*>(*o->points)[0];
        frisket* around = nullptr;
        // Starts at the nearest earlier member and stops at the first that contains the point.
        for (list_node* k = n->prev; k != head; k = k->prev)
            if (frisket_contains_point(first.x, first.y, frisket_of(k))) {
                around = frisket_of(k);
                break;
            }
        if (around != nullptr) {
            list_remove(n);
            o->flags |= frisket_inverted;
            list_insert_after(around->holes.prev, n);
            set_frisket_winding(around, 0);
        } else {
            for (list_node* k = n->prev; k != head;) {
                list_node* earlier = k->prev;
                frisket* inner = frisket_of(k);
                const frisket_point at = reinterpret_cast<const frisket_point*>(*inner->points)[0];
                if (frisket_contains_point(at.x, at.y, o)) {
                    // When the member taken in is the one due next, the walk moves on to its
                    // predecessor. With A, B, C and C containing B, B becomes a hole and A is
                    // visited next; otherwise the outer loop would carry on inside o's holes.
                    if (before == k) before = earlier;
                    list_remove(k);
                    inner->flags |= frisket_inverted;
                    list_insert_after(o->holes.prev, k);
                    set_frisket_winding(o, 0);
                }
                k = earlier;
            }
        }
        n = before;
    }
}

bool remove_marked_in(list_node* head) {
    bool removed = false;
    for (list_node* n = head->next; n != head;) {
        // Read ahead, because n may be freed below.
        list_node* next = n->next;
        frisket* f = frisket_of(n);
        if (f->flags & frisket_outline_pending) {
            list_remove(n);
            free_frisket(f);
            removed = true;
        } else if (f->group && f->holes.next != nullptr) {
            // The call stands before the || so that the group is searched even when something has
            // already been removed.
            removed = remove_marked_in(&f->holes) || removed;
        }
        n = next;
    }
    return removed;
}

} // namespace

void remove_marked_friskets(picture* p) {
    // A null next means that the list was never set up.
    if (p == nullptr || p->friskets.next == nullptr) return;
    remove_marked_in(&p->friskets);
    // A second walk drops top-level groups without members, whether the first walk emptied them or
    // they were empty before.
    for (list_node* n = p->friskets.next; n != &p->friskets;) {
        list_node* next = n->next;
        frisket* f = frisket_of(n);
        if (f->group && (f->holes.next == nullptr || list_is_empty(&f->holes))) {
            list_remove(n);
            free_frisket(f);
        }
        n = next;
    }
}

// Hands the group to the caller without adding it to the picture's friskets. Null comes back for a
// missing picture or database, an area empty after clipping, too little memory for the rows or the
// group, or a trace without paths. Marked friskets are already gone in the later of these cases.
frisket* trace_coverage_to_friskets(picture* p, const Rect& area) {
    if (p == nullptr) return nullptr;
    IPictureDatabase* db = slot_database(p->image_plane);
    if (db == nullptr) return nullptr;
    remove_marked_friskets(p);
    int32_t top = area.top < 1 ? 0 : area.top, left = area.left < 1 ? 0 : area.left;
    const int32_t bottom = area.bottom > p->height ? p->height : area.bottom;
    const int32_t right = area.right > p->width ? p->width : area.right;
    if (right - left <= 0 || top >= bottom) return nullptr;
    const double step = 1.0 / (int32_t(area.bottom) - int32_t(area.top));
    const int32_t width = right - left;

    Ptr rows[2] = {alloc_ptr(width * 4), alloc_ptr(width * 4)};
    frisket* result = rows[0] && rows[1] ? new_frisket() : nullptr;
    if (result == nullptr) {
        free_ptr(rows[0]);
        free_ptr(rows[1]);
        return nullptr;
    }
    result->group = 1;
    numbered_pstring_from_list(result->name, sizeof result->name, kMessageList, kGroupNameFormat,
                               frisket_name_counter++, "Selection Paths %d");
    bool error = false;
    {
        // The tracer has a scope of its own, so its pools are released before the nesting; its
        // error flag must be copied out before the scope ends.
        tracer t(result);
        Str255 text{};
        get_indexed_pstring(text, kMessageList, kTracingProgressText);
        start_progress(text);
        auto* above = reinterpret_cast<uint32_t*>(rows[0]);
        auto* below = reinterpret_cast<uint32_t*>(rows[1]);
        // Columns beside the area read as uncovered, so a contour that reaches the edge closes
        // there. The rows above and below get the same effect from kOutside.
        auto top_byte = [&](const uint32_t* row, int32_t j) {
            return j < left || j >= right ? kOutside : row[j - left] >> 24;
        };
        // Samples stand at pixel centres, so the cell for j and u starts at the centre of pixel (j
        // - 1, u - 1): corner(1) is 32768, half a pixel.
        auto corner = [](int32_t j) { return static_cast<Fixed>(j * 65536 - 32768); };

        db->pb_get(static_cast<short>(top), static_cast<short>(left), static_cast<short>(width), above);
        // Cells between the outside and the first row. There is one more cell than there are
        // columns, hence the loop includes right.
        for (int32_t j = left; j <= right; ++j) {
            const uint32_t v = top_byte(above, j - 1), w = top_byte(above, j);
            if (covered(v) || covered(w))
                t.process_cell(corner(j), corner(top), int32_t(kOutside), int32_t(kOutside), int32_t(v),
                               int32_t(w));
        }
        double done = step;
        set_progress_fraction(done, false);
        for (int32_t u = top + 1; u < bottom; ++u) {
            db->pb_get(static_cast<short>(u), static_cast<short>(left), static_cast<short>(width), below);
            for (int32_t j = left; j < right; ++j) {
                const int32_t tl = int32_t(top_byte(above, j - 1)), tr = int32_t(top_byte(above, j));
                const int32_t bl = int32_t(top_byte(below, j - 1)), br = int32_t(top_byte(below, j));
                t.process_cell(corner(j), corner(u), tl, tr, bl, br);
            }
            // The cell beyond the last column, where the loop above stops short.
            const int32_t last_tr = int32_t(top_byte(above, right - 1)), last_br = int32_t(top_byte(below, right - 1));
            if (covered(uint32_t(last_tr)) || covered(uint32_t(last_br)))
                t.process_cell(corner(right), corner(u), last_tr, int32_t(kOutside), last_br, int32_t(kOutside));
            // The row just read becomes the upper one, and the older buffer is reused. After the
            // loop, above holds the last row, even if the area had only one.
            std::swap(above, below);
            done += step;
            set_progress_fraction(done, false);
        }
        for (int32_t j = left; j <= right; ++j) {
            const uint32_t b = top_byte(above, j - 1), c = top_byte(above, j);
            if (covered(b) || covered(c))
                t.process_cell(corner(j), corner(bottom), int32_t(b), int32_t(c), int32_t(kOutside),
                               int32_t(kOutside));
        }
        close_progress();
        compute_frisket_bounds(result);
        error = t.error();
    }
    free_ptr(rows[0]);
    free_ptr(rows[1]);
    if (list_is_empty(&result->holes)) {
        free_frisket(result);
        return nullptr;
    }
    // Paths finished before the failure are kept and returned, so the group may be partial.
    if (error) report_error(kTracingIncomplete);
    // Must follow the last use of area, which can be this very rectangle when
    // selection_to_friskets is the caller.
    p->selection_bounds = Rect{0, 0, p->height, p->width};
    nest_outlines(result);
    return result;
}

frisket* selection_to_friskets(canvas* c) {
    if (c == nullptr) return nullptr;
    // A rectangle without a mask needs no tracing: it is clipped to the canvas and becomes a
    // single path, or null when nothing of it is left.
    if (c->selection_active && c->selection_is_rect && !c->selection_mask_present) {
        Rect r = c->selection_bounds;
        if (r.top < 0) r.top = 0;
        if (r.left < 0) r.left = 0;
        if (r.bottom > c->height) r.bottom = c->height;
        if (r.right > c->width) r.right = c->width;
        if (r.bottom <= r.top || r.right <= r.left) return nullptr;
        frisket* group = new_frisket();
        frisket* path = group != nullptr ? new_rectangle_frisket(r) : nullptr;
        // path is null too when the group could not be made, so one test covers both failures.
        if (path == nullptr) {
            if (group != nullptr) free_frisket(group);
            return nullptr;
        }
        group->group = 1;
        numbered_pstring_from_list(group->name, sizeof group->name, kMessageList, kGroupNameFormat,
                                   frisket_name_counter++, "Selection Paths %d");
        path->flags = frisket_selected;
        list_insert_after(group->holes.prev, reinterpret_cast<list_node*>(path));
        compute_frisket_bounds(group);
        return group;
    }
    if (!c->selection_mask_present) return nullptr;
    return trace_coverage_to_friskets(c, c->selection_bounds);
}
