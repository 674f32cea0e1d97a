#include "Pictures/seed_fill.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {

// A pending span sits in two chains at once: the pending list, and the spans of its own row in the
// same order, so that the next row's spans and a merge's partner are found without walking the list.
// Both chains are doubly linked with physical ends; which end is the front flips with g_fill.flipped,
// which is how the pending list is reversed in one step.
enum { kPrev = 0, kNext = 1 };

struct span_node {
    span_node* next; // the row list, the free list, the spans to release
    span_node* pending[2];
    span_node* in_row[2];
    int32_t lo, hi; // inclusive ends
    int32_t y;      // the row to scan
    int32_t from;   // the row of the span that made it
    int32_t active;
};

struct span_chain {
    span_node* end[2]; // physical first and last
};

// One fill at a time: the engine's state.
struct fill_state {
    span_node* free_list;
    span_node* row_list;          // spans of the current row, sorted by lo
    span_chain pending;           // new spans, most recent at the front
    span_node* released;          // pending spans made inactive, to leave the chains at the next row
    std::vector<span_chain> rows; // each row's pending spans, row rows_base first
    int32_t rows_base;
    int32_t flipped; // the front of every chain is end[flipped]
    int32_t row;
    span_node* current;
    bool failed;
    bool stopped;
    seed_fill_inside inside;
    seed_fill_run next_run;
    seed_fill_action fill;
};

fill_state g_fill{};

void free_chain(span_node* n) {
    while (n) {
        span_node* next = n->next;
        delete n;
        n = next;
    }
}

void free_pending() {
    for (span_node* n = g_fill.pending.end[0]; n;) {
        span_node* next = n->pending[kNext];
        delete n;
        n = next;
    }
    g_fill.pending = span_chain{};
}

template <span_node* (span_node::*Links)[2]> void push_front(span_chain& c, span_node* n) {
    const int32_t front = g_fill.flipped, back = 1 - front;
    (n->*Links)[front] = nullptr;
    (n->*Links)[back] = c.end[front];
    if (c.end[front])
        (c.end[front]->*Links)[front] = n;
    else
        c.end[back] = n;
    c.end[front] = n;
}

template <span_node* (span_node::*Links)[2]> void unlink(span_chain& c, span_node* n) {
    span_node* prev = (n->*Links)[kPrev];
    span_node* next = (n->*Links)[kNext];
    if (prev)
        (prev->*Links)[kNext] = next;
    else
        c.end[kPrev] = next;
    if (next)
        (next->*Links)[kPrev] = prev;
    else
        c.end[kNext] = prev;
}

// The chain of row y's pending spans, the table grown to hold it; null when memory ran out.
span_chain* row_chain(int32_t y) {
    std::vector<span_chain>& rows = g_fill.rows;
    const int64_t at = int64_t(y) - g_fill.rows_base;
    if (at >= 0 && at < int64_t(rows.size())) return &rows[size_t(at)];
    // Rows are reached a step at a time, so the table grows by its own size past the row asked for.
    const int64_t room = int64_t(rows.size()) + 16;
    const int64_t first =
        rows.empty() ? int64_t(y) - room : std::min<int64_t>(g_fill.rows_base, int64_t(y) - room);
    const int64_t last =
        rows.empty() ? int64_t(y) + room
                     : std::max<int64_t>(g_fill.rows_base + int64_t(rows.size()) - 1, int64_t(y) + room);
    const int64_t low = std::max<int64_t>(first, INT32_MIN), high = std::min<int64_t>(last, INT32_MAX);
    try {
        std::vector<span_chain> grown(size_t(high - low + 1), span_chain{});
        if (!rows.empty()) std::copy(rows.begin(), rows.end(), grown.begin() + (g_fill.rows_base - low));
        rows.swap(grown);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    g_fill.rows_base = int32_t(low);
    return &rows[size_t(int64_t(y) - low)];
}

// Takes a node from the free list (or the heap) and puts it at the front of the pending list; false when
// memory ran out, after which the fill unwinds.
bool new_span(int32_t lo, int32_t hi, int32_t y, int32_t from) {
    span_chain* row = row_chain(y);
    if (row == nullptr) {
        g_fill.failed = true;
        return false;
    }
    span_node* n = g_fill.free_list;
    if (n) {
        g_fill.free_list = n->next;
    } else {
        n = new (std::nothrow) span_node;
        if (n == nullptr) {
            g_fill.failed = true;
            return false;
        }
    }
    *n = span_node{nullptr, {}, {}, lo, hi, y, from, 1};
    push_front<&span_node::pending>(g_fill.pending, n);
    push_front<&span_node::in_row>(*row, n);
    return true;
}

// A pending span leaves the fill when the next row is taken; until then a merge still finds it.
void release(span_node* n) {
    if (!n->active) return;
    n->active = 0;
    n->next = g_fill.released;
    g_fill.released = n;
}

// A stable merge sort of a list by lo.
span_node* sort_by_lo(span_node* list, int32_t count) {
    if (count < 2) return list;
    span_node* second = list;
    for (int32_t i = 1; i < count / 2; ++i)
        second = second->next;
    span_node* rest = second->next;
    second->next = nullptr;
    span_node* a = sort_by_lo(list, count / 2);
    span_node* b = sort_by_lo(rest, count - count / 2);
    span_node* head = nullptr;
    span_node** tail = &head;
    while (a && b) {
        span_node** from = b->lo < a->lo ? &b : &a;
        *tail = *from;
        tail = &(*from)->next;
        *from = (*from)->next;
    }
    *tail = a ? a : b;
    return head;
}

// The spans of a row mostly come in the order their row was scanned: such a list only needs reversing.
span_node* order_by_lo(span_node* list, int32_t count) {
    bool ascending = true, descending = true;
    for (const span_node* n = list; n && n->next && (ascending || descending); n = n->next) {
        ascending = ascending && n->lo <= n->next->lo;
        descending = descending && n->lo > n->next->lo;
    }
    if (ascending) return list;
    if (!descending) return sort_by_lo(list, count);
    span_node* reversed = nullptr;
    while (list) {
        span_node* next = list->next;
        list->next = reversed;
        reversed = list;
        list = next;
    }
    return reversed;
}

// The current row's spans end sorted by lo, a later one before earlier ones of the same lo (as inserting
// each before the first entry whose lo is not smaller would leave them), in one sort rather than a walk
// of the list for every span. The row is that of the front span; the rest of the list is reversed.
void sort_pending() {
    for (span_node* n = g_fill.released; n;) {
        span_node* next = n->next;
        unlink<&span_node::pending>(g_fill.pending, n);
        unlink<&span_node::in_row>(g_fill.rows[size_t(int64_t(n->y) - g_fill.rows_base)], n);
        n->next = g_fill.free_list;
        g_fill.free_list = n;
        n = next;
    }
    g_fill.released = nullptr;
    span_node* front = g_fill.pending.end[g_fill.flipped];
    if (front == nullptr) return;
    g_fill.row = front->y;
    span_chain& chain = g_fill.rows[size_t(int64_t(front->y) - g_fill.rows_base)];
    // The row's spans, the front one last.
    span_node* row = nullptr;
    int32_t count = 0;
    const int32_t back = 1 - g_fill.flipped;
    for (span_node* n = chain.end[g_fill.flipped]; n;) {
        span_node* next = n->in_row[back];
        unlink<&span_node::pending>(g_fill.pending, n);
        n->next = row;
        row = n;
        ++count;
        n = next;
    }
    chain = span_chain{};
    g_fill.flipped = back;
    g_fill.row_list = order_by_lo(row, count);
}

// The parts of [lo, hi] sticking out of s by more than one pixel go back towards s's row.
bool add_side_spans(int32_t lo, int32_t hi, int32_t y, const span_node* s) {
    if (lo < s->lo - 1 && !new_span(lo, s->lo - 2, y, s->y)) return false;
    if (hi > s->hi + 1 && !new_span(s->hi + 2, hi, y, s->y)) return false;
    return true;
}

// n meets the first pending span of the row n came from.
bool merge_span(span_node* n) {
    const int64_t at = int64_t(n->from) - g_fill.rows_base;
    if (at < 0 || at >= int64_t(g_fill.rows.size())) return true;
    span_node* p = g_fill.rows[size_t(at)].end[g_fill.flipped];
    if (p == nullptr) return true;
    if (!add_side_spans(p->lo, p->hi, p->y, n)) return false;
    if (p->hi + 1 < n->hi)
        n->lo = p->hi + 2;
    else
        n->active = 0;
    release(p);
    return true;
}

bool process_run(int32_t left, int32_t right) {
    const span_node* s = g_fill.current;
    const int32_t y = s->y;
    bool ok;
    if (y > s->from)
        ok = new_span(left, right, y + 1, y) && add_side_spans(left, right, y - 1, s);
    else if (y == s->from)
        ok = new_span(left, right, y + 1, y) && new_span(left, right, y - 1, y);
    else
        ok = new_span(left, right, y - 1, y) && add_side_spans(left, right, y + 1, s);
    if (!ok) return false;
    for (span_node* n = g_fill.row_list; n && n->lo <= right; n = n->next)
        if (n->active && !merge_span(n)) return false;
    return true;
}

// The run test over the caller's pixel test, for callers that give only that.
int32_t run_by_pixel(int32_t x, int32_t lo, int32_t hi, int32_t y, int32_t* right) {
    while (x <= hi && !g_fill.inside(x, y))
        ++x;
    if (x > hi) return hi + 1;
    int32_t left = x;
    if (x == lo)
        while (g_fill.inside(left - 1, y))
            --left;
    int32_t end = x + 1;
    while (g_fill.inside(end, y))
        ++end;
    *right = end;
    return left;
}

bool scan_span() {
    span_node* s = g_fill.current;
    const int32_t y = s->y;
    for (int32_t x = s->lo; x <= s->hi;) {
        int32_t right = 0;
        const int32_t left = g_fill.next_run(x, s->lo, s->hi, y, &right);
        if (left > s->hi) break;
        if (g_fill.fill) g_fill.fill(left, right - 1, y);
        if (!process_run(left, right - 1)) return false;
        x = right + 1;
    }
    return true;
}

void run_seed_fill(int32_t x, int32_t y, seed_fill_action fill) {
    g_fill.fill = fill;
    if (!new_span(x, x, y, y)) return;
    while (g_fill.pending.end[0] && !g_fill.stopped) {
        sort_pending();
        while (g_fill.row_list) {
            span_node* s = g_fill.row_list;
            g_fill.row_list = s->next;
            if (s->active && !g_fill.stopped) {
                g_fill.current = s;
                if (!scan_span()) {
                    s->next = g_fill.free_list;
                    g_fill.free_list = s;
                    return;
                }
            }
            s->next = g_fill.free_list;
            g_fill.free_list = s;
        }
    }
}

int32_t finish_seed_fill(int32_t x, int32_t y, seed_fill_run next_run, seed_fill_action fill) {
    g_fill.next_run = next_run;
    run_seed_fill(x, y, fill);
    free_chain(g_fill.row_list);
    free_pending();
    free_chain(g_fill.free_list);
    const bool failed = g_fill.failed || g_fill.stopped;
    g_fill = fill_state{};
    return failed ? -1 : 0;
}

} // namespace

void stop_seed_fill() {
    g_fill.stopped = true;
}

int32_t seed_fill(int32_t x, int32_t y, seed_fill_inside inside, seed_fill_action fill) {
    if (inside == nullptr) return 0;
    g_fill = fill_state{};
    g_fill.inside = inside;
    return finish_seed_fill(x, y, run_by_pixel, fill);
}

int32_t seed_fill(int32_t x, int32_t y, seed_fill_run next_run, seed_fill_action fill) {
    if (next_run == nullptr) return 0;
    g_fill = fill_state{};
    return finish_seed_fill(x, y, next_run, fill);
}
