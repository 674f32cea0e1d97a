#include "Pictures/seed_fill.h"

#include <new>

namespace {

struct span_node {
    span_node* next;
    int32_t lo, hi; // inclusive ends
    int32_t y;      // the row to scan
    int32_t from;   // the row of the span that made it
    int32_t active;
};

// One fill at a time: the engine's state.
struct fill_state {
    span_node* free_list;
    span_node* row_list; // spans of the current row, sorted by lo
    span_node* pending;  // new spans, most recent first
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

// Takes a node from the free list (or the heap) and pushes it on the pending list; false when memory
// ran out, after which the fill unwinds.
bool new_span(int32_t lo, int32_t hi, int32_t y, int32_t from) {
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
    *n = span_node{g_fill.pending, lo, hi, y, from, 1};
    g_fill.pending = n;
    return true;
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
// Whether it runs ascending or descending by lo was noted as it was built.
span_node* order_by_lo(span_node* list, int32_t count, bool ascending, bool descending) {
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
// of the list for every span.
void sort_pending() {
    span_node* n = g_fill.pending;
    g_fill.pending = nullptr;
    span_node* row = nullptr; // the current row's spans, latest first
    int32_t count = 0;
    bool ascending = true, descending = true;
    while (n) {
        span_node* next = n->next;
        if (!n->active) {
            n->next = g_fill.free_list;
            g_fill.free_list = n;
        } else if (row == nullptr && g_fill.row_list == nullptr) {
            g_fill.row = n->y;
            n->next = nullptr;
            row = n;
            count = 1;
        } else if (n->y == g_fill.row) {
            if (row) {
                ascending = ascending && n->lo <= row->lo;
                descending = descending && n->lo > row->lo;
            }
            n->next = row;
            row = n;
            ++count;
        } else {
            n->next = g_fill.pending;
            g_fill.pending = n;
        }
        n = next;
    }
    g_fill.row_list = order_by_lo(row, count, ascending, descending);
}

// The parts of [lo, hi] sticking out of s by more than one pixel go back towards s's row.
bool add_side_spans(int32_t lo, int32_t hi, int32_t y, const span_node* s) {
    if (lo < s->lo - 1 && !new_span(lo, s->lo - 2, y, s->y)) return false;
    if (hi > s->hi + 1 && !new_span(s->hi + 2, hi, y, s->y)) return false;
    return true;
}

bool merge_span(span_node* n) {
    span_node* p = g_fill.pending;
    while (p && p->y != n->from)
        p = p->next;
    if (p == nullptr) return true;
    if (!add_side_spans(p->lo, p->hi, p->y, n)) return false;
    if (p->hi + 1 < n->hi)
        n->lo = p->hi + 2;
    else
        n->active = 0;
    p->active = 0;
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
    while (g_fill.pending && !g_fill.stopped) {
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
    free_chain(g_fill.pending);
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
