#include "Pictures/seed_fill.h"

#include "Pictures/seed_fill_engine.h"

namespace seed_fill_engine {

bool g_stop_requested = false;

namespace {

void free_chain(span_node* n) {
    while (n) {
        span_node* next = n->next;
        delete n;
        n = next;
    }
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

} // namespace

// The current row's spans end sorted by lo, a later one before earlier ones of the same lo (as inserting
// each before the first entry whose lo is not smaller would leave them), in one sort rather than a walk
// of the list for every span.
void sort_pending(span_lists& l) {
    span_node* n = l.pending;
    l.pending = nullptr;
    span_node* row = nullptr; // the current row's spans, latest first
    int32_t count = 0;
    bool ascending = true, descending = true;
    while (n) {
        span_node* next = n->next;
        if (!n->active) {
            n->next = l.free_list;
            l.free_list = n;
        } else if (row == nullptr && l.row_list == nullptr) {
            l.row = n->y;
            n->next = nullptr;
            row = n;
            count = 1;
        } else if (n->y == l.row) {
            if (row) {
                ascending = ascending && n->lo <= row->lo;
                descending = descending && n->lo > row->lo;
            }
            n->next = row;
            row = n;
            ++count;
        } else {
            n->next = l.pending;
            l.pending = n;
        }
        n = next;
    }
    l.row_list = order_by_lo(row, count, ascending, descending);
}

void free_lists(span_lists& l) {
    free_chain(l.row_list);
    free_chain(l.pending);
    free_chain(l.free_list);
    l.row_list = l.pending = l.free_list = nullptr;
}

} // namespace seed_fill_engine

void stop_seed_fill() {
    seed_fill_engine::g_stop_requested = true;
}

int32_t seed_fill(int32_t x, int32_t y, seed_fill_inside inside, seed_fill_action fill) {
    if (inside == nullptr) return 0;
    // The run test over the caller's pixel test.
    const auto next_run = [inside](int32_t x, int32_t lo, int32_t hi, int32_t y, int32_t* right) {
        while (x <= hi && !inside(x, y))
            ++x;
        if (x > hi) return hi + 1;
        int32_t left = x;
        if (x == lo)
            while (inside(left - 1, y))
                --left;
        int32_t end = x + 1;
        while (inside(end, y))
            ++end;
        *right = end;
        return left;
    };
    return seed_fill_engine::fill_runs(x, y, next_run, [fill](int32_t l, int32_t r, int32_t y) {
        if (fill) fill(l, r, y);
    });
}

int32_t seed_fill(int32_t x, int32_t y, seed_fill_run next_run, seed_fill_action fill) {
    if (next_run == nullptr) return 0;
    return seed_fill_engine::fill_runs(x, y, next_run, [fill](int32_t l, int32_t r, int32_t y) {
        if (fill) fill(l, r, y);
    });
}
