#include "DrawKit/growable_array.h"

#include <algorithm>

#include "Platform/Tollix/tollix_allocator.h"

namespace {

// No single growth step holds more than this many bytes of elements.
constexpr uint32_t kLargestStepBytes = 131072;

char* slot(void* items, uint32_t index, size_t element_size) {
    return static_cast<char*>(items) + static_cast<size_t>(index) * element_size;
}

unsigned long byte_size(uint32_t n, size_t element_size) {
    // n is 32 bits and element sizes are small: the product fits the 64-bit count of bytes.
    return static_cast<unsigned long>(n) * static_cast<unsigned long>(element_size);
}

uint32_t largest_step_of(size_t element_size) {
    return static_cast<uint32_t>(kLargestStepBytes / element_size) & growable_array_base::kStepMask;
}

} // namespace

uint32_t growable_array_base::fresh_flags(size_t element_size) {
    // Set up owned and zero-filled with a step of one, then switched to proportional growth.
    constexpr uint32_t set_up = kOwnsStorage | kZeroFill | 1;
    return (set_up & kKeptBits) | kGrowProportional | largest_step_of(element_size);
}

void growable_array_base::array_release() {
    if (flags & kOwnsStorage) {
        if (flags & kFixedStorage) {
            count = 0;
        } else {
            QXfree(items);
            items = nullptr;
            count = 0;
            capacity = 0;
        }
    }
    flags &= ~kOwnsStorage;
}

uint32_t growable_array_base::growth_step() const {
    const uint32_t largest = flags & kStepMask;
    if (!(flags & kGrowProportional)) return largest;
    const uint32_t fifth = static_cast<uint32_t>(static_cast<float>(count) * 0.2f) + 1;
    return std::min(largest, fifth);
}

bool growable_array_base::set_capacity_of(uint32_t n, size_t element_size) {
    if (n == capacity) return true;
    if (flags & kFixedStorage) return false;
    count = std::min(count, n);
    if (n == 0) {
        QXfree(items);
        items = nullptr;
        capacity = 0;
        return true;
    }
    void* fresh = QXmalloc(byte_size(n, element_size));
    if (!fresh) return false;
    const uint32_t kept = std::min(n, capacity);
    if (kept > 0) QXmemcpy(fresh, items, byte_size(kept, element_size));
    if ((flags & kZeroFill) && n > capacity)
        QXmemfill(slot(fresh, capacity, element_size), byte_size(n - capacity, element_size), 0);
    QXfree(items);
    items = fresh;
    capacity = n;
    return true;
}

bool growable_array_base::append_of(const void* element, size_t element_size) {
    if (count == capacity) {
        const uint32_t step = growth_step();
        // No step, or one past the 32-bit count: the array cannot grow.
        if (step == 0 || capacity > UINT32_MAX - step) return false;
        if (!set_capacity_of(capacity + step, element_size)) return false;
    }
    QXmemcpy(slot(items, count, element_size), element, element_size);
    ++count;
    return true;
}

bool growable_array_base::insert_at_of(uint32_t index, const void* element, size_t element_size) {
    const uint32_t old_count = count;
    const uint32_t step = growth_step();
    const uint64_t needed = index > old_count ? uint64_t{index} + 1 : uint64_t{old_count} + 1;
    if (needed > UINT32_MAX) return false;
    if (capacity < needed) {
        if (step == 0) return false;
        const uint64_t grown = needed % step == 0 ? needed : uint64_t{step} * (needed / step + 1);
        if (grown > UINT32_MAX || !set_capacity_of(static_cast<uint32_t>(grown), element_size)) return false;
    }
    count = static_cast<uint32_t>(needed);
    if (index < old_count) {
        QXmemmove(slot(items, index + 1, element_size), slot(items, index, element_size),
                  byte_size(old_count - index, element_size));
    }
    QXmemcpy(slot(items, index, element_size), element, element_size);
    return true;
}

void growable_array_base::remove_range_of(uint32_t first, uint32_t n, size_t element_size) {
    if (n == 0 || first >= count) return;
    n = std::min(n, count - first);
    const uint32_t after = first + n;
    if (after < count)
        QXmemmove(slot(items, first, element_size), slot(items, after, element_size),
                  byte_size(count - after, element_size));
    if (flags & kZeroFill) QXmemfill(slot(items, count - n, element_size), byte_size(n, element_size), 0);
    count -= n;
}

bool growable_array_base::assign_of(const growable_array_base& source, size_t element_size) {
    if (&source == this) return true;
    if (source.flags & kGrowProportional)
        flags = (flags & kKeptBits) | kGrowProportional | largest_step_of(element_size);
    if (capacity < source.count && !set_capacity_of(source.count, element_size)) return false;
    count = source.count;
    if (count > 0) QXmemcpy(items, source.items, byte_size(count, element_size));
    return true;
}
