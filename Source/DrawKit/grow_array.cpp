#include "DrawKit/grow_array.h"

#include <algorithm>

#include "Platform/Tollix/tollix_allocator.h"

void CGrowArrayBase::Release() {
    if (flags & kFixedStorage) {
        count = 0;
    } else if (flags & kOwnsStorage) {
        QXfree(storage);
        storage = nullptr;
        count = 0;
        capacity = 0;
    }
    flags &= ~kOwnsStorage;
}

bool CGrowArrayBase::SetCapacityOf(uint32_t n, size_t element_size) {
    if (n == capacity) return true;
    if (flags & kFixedStorage) return false;
    if (n == 0) {
        QXfree(storage);
        storage = nullptr;
        count = 0;
        capacity = 0;
        return true;
    }
    const unsigned long bytes = static_cast<unsigned long>(n) * element_size;
    void* fresh = QXmalloc(bytes);
    if (!fresh) return false;
    const uint32_t kept = n < capacity ? n : capacity;
    if (kept > 0) QXmemcpy(fresh, storage, static_cast<unsigned long>(kept) * element_size);
    if ((flags & kZeroFill) && n > capacity)
        QXmemfill(static_cast<char*>(fresh) + static_cast<size_t>(capacity) * element_size,
                  static_cast<unsigned long>(n - capacity) * element_size, 0);
    QXfree(storage);
    storage = fresh;
    capacity = n;
    if (count > n) count = n;
    return true;
}

bool CGrowArrayBase::AppendOf(size_t element_size) {
    if (count == UINT32_MAX) return false;
    const uint32_t wanted = count + 1;
    if (wanted > capacity) {
        const uint32_t limit = flags & kStepMask;
        uint64_t grown;
        if (flags & kGrowProportional) {
            // A fifth of the count more, in single precision as the kit has always reckoned it. Rounding
            // up to a multiple of that step instead would add only a few elements each time once the
            // count passes five steps, copying the table over and over.
            const uint32_t fifth = static_cast<uint32_t>(static_cast<float>(count) * 0.2f) + 1;
            const uint32_t step = fifth < limit ? fifth : limit;
            if (step == 0) return false;
            grown = std::max<uint64_t>(wanted, uint64_t(capacity) + step);
        } else {
            const uint32_t step = limit;
            if (step == 0) return false;
            grown = wanted % step == 0 ? wanted : uint64_t(step) * (wanted / step) + step;
        }
        if (grown > UINT32_MAX) return false;
        if (!SetCapacityOf(static_cast<uint32_t>(grown), element_size)) return false;
    }
    count = wanted;
    return true;
}
