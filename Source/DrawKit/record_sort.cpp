#include "DrawKit/record_sort.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

// Parts of at most this many records are left to the final insertion pass.
constexpr size_t kSmallPart = 10;
// Pending ranges: the larger part waits while the smaller is sorted, so the depth stays below log2(n).
constexpr int kStackRanges = 32;
// Records up to this size move through a buffer on the stack in the insertion pass; larger ones are
// rotated in place, so no record size can overrun the buffer.
constexpr size_t kMoveBuffer = 256;

struct Sorter {
    size_t s;
    RecordGreaterProc greater;

    bool gt(const uint8_t* a, const uint8_t* b) const { return greater(a, b) != 0; }
    void swap_records(uint8_t* a, uint8_t* b) const { std::swap_ranges(a, a + s, b); }
    size_t records(const uint8_t* from, const uint8_t* to) const { return size_t(to - from) / s; }

    // Puts the records at lo, lo + s and hi in order; lo + s becomes the pivot.
    void order_three(uint8_t* lo, uint8_t* hi) const {
        uint8_t* second = lo + s;
        if (gt(lo, second)) {
            if (gt(hi, second)) {
                if (gt(lo, hi)) swap_records(hi, lo);
                swap_records(lo, second);
            } else {
                swap_records(hi, lo);
            }
        } else if (gt(second, hi)) {
            if (gt(lo, hi)) {
                swap_records(lo, hi);
                swap_records(hi, second);
            } else {
                swap_records(second, hi);
            }
        }
    }

    void quicksort(uint8_t* lo, uint8_t* hi) const {
        struct Range {
            uint8_t* lo;
            uint8_t* hi;
        };
        Range stack[kStackRanges];
        int depth = 0;
        for (;;) {
            uint8_t* mid = lo + s * (records(lo, hi) / 2);
            swap_records(lo + s, mid);
            order_three(lo, hi);
            uint8_t* pivot = lo + s;
            uint8_t* i = lo + 2 * s;
            uint8_t* j = hi;
            // The bounds tests change nothing for a consistent comparison (the median of three leaves a
            // record at hi that stops i and the pivot stops j); they keep a faulty one inside the array.
            for (;;) {
                while (i < hi && gt(pivot, i))
                    i += s;
                do {
                    j -= s;
                } while (j > lo && gt(j, pivot));
                if (j <= i) break;
                swap_records(i, j);
                i += s;
            }
            swap_records(pivot, j);
            const size_t left = records(lo, j);
            const size_t right = records(i, hi) + 1;
            uint8_t* left_hi = j - s;
            if (left > right) {
                if (left <= kSmallPart) {
                    if (depth == 0) return;
                    --depth;
                    lo = stack[depth].lo;
                    hi = stack[depth].hi;
                } else if (right <= kSmallPart) {
                    hi = left_hi;
                } else {
                    stack[depth++] = {lo, left_hi};
                    lo = i;
                }
            } else {
                if (right <= kSmallPart) {
                    if (depth == 0) return;
                    --depth;
                    lo = stack[depth].lo;
                    hi = stack[depth].hi;
                } else if (left <= kSmallPart) {
                    lo = i;
                } else {
                    stack[depth++] = {i, hi};
                    hi = left_hi;
                }
            }
        }
    }

    // From the second-to-last record down to the first, each record moves right past the following
    // records it is greater than; those move one place left in one copy.
    void insertion_pass(uint8_t* base, size_t n) const {
        uint8_t* end = base + n * s;
        uint8_t buffer[kMoveBuffer];
        for (size_t k = n - 1; k-- > 0;) {
            uint8_t* x = base + k * s;
            uint8_t* place = x + s;
            while (place < end && gt(x, place))
                place += s;
            if (place == x + s) continue;
            if (s <= kMoveBuffer) {
                std::memcpy(buffer, x, s);
                std::memmove(x, x + s, size_t(place - x) - s);
                std::memcpy(place - s, buffer, s);
            } else {
                std::rotate(x, x + s, place);
            }
        }
    }
};

} // namespace

void* sort_records_long(void* base, int32_t count, int16_t size, RecordGreaterProc greater) {
    if (count < 2 || size < 1) return base;
    const Sorter sorter{size_t(size), greater};
    auto* bytes = static_cast<uint8_t*>(base);
    const size_t n = size_t(count);
    if (n > kSmallPart) sorter.quicksort(bytes, bytes + (n - 1) * sorter.s);
    sorter.insertion_pass(bytes, n);
    return base;
}

void* sort_records(void* base, int16_t count, int16_t size, RecordGreaterProc greater) {
    return sort_records_long(base, count, size, greater);
}
