/*
 * Resizes and edits an array of pointers whose flag bits choose growth, clearing and release. A
 * full array grows through pointer_array_set_capacity, which moves the slots to a new block, so
 * addresses into items do not outlive a change of capacity. Only the slots are managed here; the
 * objects they point to are never freed.
 */
#include "Text/pointer_array.h"

#include <algorithm>

#include "Platform/Tollix/tollix_allocator.h"

namespace {

constexpr unsigned long kSlot = sizeof(void*);

} // namespace

int32_t pointer_array_set_capacity(pointer_array* a, uint32_t n) {
    if (n == a->capacity) return 1;
    if (a->flags & pointer_array_fixed) return 0;
    if (n < a->count) a->count = n;
    if (n == 0) {
        if (a->items != nullptr) QXfree(a->items);
        a->items = nullptr;
        a->capacity = 0;
        return 1;
    }
    auto* block = static_cast<void**>(QXmalloc(kSlot * n));
    if (block == nullptr) return 0;
    if (a->items != nullptr) QXmemcpy(block, a->items, kSlot * std::min(a->capacity, n));
    if ((a->flags & pointer_array_zero_fill) && n > a->capacity)
        QXmemfill(block + a->capacity, kSlot * (n - a->capacity), 0);
    void** old = a->items;
    a->capacity = n;
    a->items = block;
    if (old != nullptr) QXfree(old);
    return 1;
}

bool pointer_array_insert(pointer_array* a, uint32_t index, void* item) {
    const uint32_t n = a->count;
    if (index > n || n == UINT32_MAX) return false;
    if (a->capacity < n + 1) {
        uint32_t step = a->flags & pointer_array_step_mask;
        if (a->flags & pointer_array_proportional)
            step = std::min(step, static_cast<uint32_t>(static_cast<double>(n) * 0.2) + 1);
        if (step == 0) return false;
        // Rounds count + 1 up to a multiple of step, in 64 bits so that the sum cannot wrap. With
        // step 8 and 8 items, 9 becomes 16; proportional growth at 100 items allows a step of 21,
        // so 101 becomes 105.
        const uint64_t wanted = uint64_t{n} + 1;
        const uint64_t grown = wanted % step == 0 ? wanted : uint64_t{step} * (wanted / step + 1);
        if (grown > UINT32_MAX || !pointer_array_set_capacity(a, static_cast<uint32_t>(grown))) return false;
    }
    // Source and destination overlap one slot apart, so the move must run from the end.
    std::move_backward(a->items + index, a->items + n, a->items + n + 1);
    if (a->flags & pointer_array_zero_fill) a->items[index] = nullptr;
    a->items[index] = item;
    a->count = n + 1;
    return true;
}

void pointer_array_remove(pointer_array* a, uint32_t index, uint32_t n) {
    if (n == 0 || index >= a->count) return;
    if (n > a->count - index) n = a->count - index;
    std::move(a->items + index + n, a->items + a->count, a->items + index);
    if (a->flags & pointer_array_zero_fill) std::fill(a->items + a->count - n, a->items + a->count, nullptr);
    a->count -= n;
}

void pointer_array_release(pointer_array* a) {
    if (!(a->flags & pointer_array_must_release)) return;
    if (a->flags & pointer_array_fixed) {
        // Fixed storage would be refused by pointer_array_set_capacity, so only the count is
        // reset.
        a->count = 0;
    } else {
        pointer_array_set_capacity(a, 0);
        a->count = 0;
    }
    a->flags &= ~pointer_array_must_release;
}
