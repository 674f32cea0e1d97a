#pragma once
// The span seed fill of seed_fill.h for callers whose run test and run action are their own callables:
// they inline into the scan instead of being called through pointers for every run. The spans, their
// merges and the runs reported, and their order, are those of seed_fill.
#include <cstdint>
#include <new>

namespace seed_fill_engine {

struct span_node {
    span_node* next;
    int32_t lo, hi; // inclusive ends
    int32_t y;      // the row to scan
    int32_t from;   // the row of the span that made it
    int32_t active; // 0 once merged away
};

// The lists of one fill.
struct span_lists {
    span_node* free_list = nullptr;
    span_node* row_list = nullptr; // spans of the current row, sorted by lo
    span_node* pending = nullptr;  // new spans, most recent first
    int32_t row = 0;
    bool failed = false;
};

// Set by stop_seed_fill: the fill running ends before its next span.
extern bool g_stop_requested;

// The current row's spans taken from the pending list into the row list, sorted by lo.
void sort_pending(span_lists& l);
// Every node of the lists back to the heap.
void free_lists(span_lists& l);

// Takes a node from the free list (or the heap) and pushes it on the pending list; false when memory ran
// out, after which the fill unwinds.
inline bool new_span(span_lists& l, int32_t lo, int32_t hi, int32_t y, int32_t from) {
    span_node* n = l.free_list;
    if (n) {
        l.free_list = n->next;
    } else {
        n = new (std::nothrow) span_node;
        if (n == nullptr) {
            l.failed = true;
            return false;
        }
    }
    *n = span_node{l.pending, lo, hi, y, from, 1};
    l.pending = n;
    return true;
}

// The parts of [lo, hi] sticking out of s by more than one pixel go back towards s's row.
inline bool add_side_spans(span_lists& l, int32_t lo, int32_t hi, int32_t y, const span_node* s) {
    if (lo < s->lo - 1 && !new_span(l, lo, s->lo - 2, y, s->y)) return false;
    if (hi > s->hi + 1 && !new_span(l, s->hi + 2, hi, y, s->y)) return false;
    return true;
}

// n, a span of the current row, meets the most recent pending span of the row it came from.
inline bool merge_span(span_lists& l, span_node* n) {
    span_node* p = l.pending;
    while (p && p->y != n->from)
        p = p->next;
    if (p == nullptr) return true;
    if (!add_side_spans(l, p->lo, p->hi, p->y, n)) return false;
    if (p->hi + 1 < n->hi)
        n->lo = p->hi + 2;
    else
        n->active = 0;
    p->active = 0;
    return true;
}

// The run [left, right] of the span s being scanned; taken into the scan of every run, which a call would
// cost a good part of.
[[gnu::always_inline]] inline bool process_run(span_lists& l, const span_node* s, int32_t left,
                                               int32_t right) {
    const int32_t y = s->y;
    bool ok;
    if (y > s->from)
        ok = new_span(l, left, right, y + 1, y) && add_side_spans(l, left, right, y - 1, s);
    else if (y == s->from)
        ok = new_span(l, left, right, y + 1, y) && new_span(l, left, right, y - 1, y);
    else
        ok = new_span(l, left, right, y - 1, y) && add_side_spans(l, left, right, y + 1, s);
    if (!ok) return false;
    for (span_node* n = l.row_list; n && n->lo <= right; n = n->next)
        if (n->active && !merge_span(l, n)) return false;
    return true;
}

// Scans span s: next_run(x, lo, hi, y, &right) as seed_fill_run says, fill(left, right, y) for each run.
template <typename NextRun, typename Fill>
inline bool scan_span(span_lists& l, const span_node* s, NextRun& next_run, Fill& fill) {
    const int32_t y = s->y, lo = s->lo, hi = s->hi;
    for (int32_t x = lo; x <= hi;) {
        int32_t right = 0;
        const int32_t left = next_run(x, lo, hi, y, &right);
        if (left > hi) break;
        fill(left, right - 1, y);
        if (!process_run(l, s, left, right - 1)) return false;
        x = right + 1;
    }
    return true;
}

// 0 when the region was filled, -1 when memory ran out or the fill was stopped.
template <typename NextRun, typename Fill>
int32_t fill_runs(int32_t x, int32_t y, NextRun next_run, Fill fill) {
    span_lists l;
    g_stop_requested = false;
    bool ok = new_span(l, x, x, y, y);
    while (ok && l.pending && !g_stop_requested) {
        sort_pending(l);
        while (l.row_list) {
            span_node* s = l.row_list;
            l.row_list = s->next;
            if (s->active && !g_stop_requested) ok = scan_span(l, s, next_run, fill);
            s->next = l.free_list;
            l.free_list = s;
            if (!ok) break;
        }
    }
    free_lists(l);
    const bool failed = l.failed || g_stop_requested;
    g_stop_requested = false;
    return failed ? -1 : 0;
}

} // namespace seed_fill_engine
