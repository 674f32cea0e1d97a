#pragma once
// The kit's growable array of fixed-size elements, on the core library's heap. The scan converter keeps
// its edges, row buckets, cells and the pieces and bands of a row in them and reuses their storage from one
// drawing to the next.
#include <cstddef>
#include <cstdint>

class CGrowArrayBase {
  public:
    // Flag bits; bits 0-26 are the growth step, or with kGrowProportional the upper limit of a step.
    static constexpr uint32_t kGrowProportional =
        0x80000000u; // grow by a fifth of the count, up to the limit
    static constexpr uint32_t kOwnsStorage = 0x20000000u;
    static constexpr uint32_t kZeroFill = 0x10000000u;     // new elements are zero-filled
    static constexpr uint32_t kFixedStorage = 0x08000000u; // never reallocated
    static constexpr uint32_t kStepMask = 0x07ffffffu;

    CGrowArrayBase(const CGrowArrayBase&) = delete;
    CGrowArrayBase& operator=(const CGrowArrayBase&) = delete;

    // Frees owned storage (fixed storage only loses its count) and clears kOwnsStorage.
    void Release();

    uint32_t count = 0;
    uint32_t capacity = 0;
    uint32_t flags;
    void* storage = nullptr;

  protected:
    explicit CGrowArrayBase(uint32_t initial_flags) : flags(initial_flags) {}
    ~CGrowArrayBase() { Release(); }

    // Makes room for n elements of element_size bytes, keeping the leading ones; false (and nothing
    // changed) when the storage is fixed or cannot be had. n = 0 frees the storage.
    bool SetCapacityOf(uint32_t n, size_t element_size);
    // Counts one more element, growing by the array's step when full; false when it cannot grow.
    bool AppendOf(size_t element_size);
};

template <class T> class CGrowArray : public CGrowArrayBase {
  public:
    explicit CGrowArray(uint32_t initial_flags) : CGrowArrayBase(initial_flags) {}

    bool SetCapacity(uint32_t n) { return SetCapacityOf(n, sizeof(T)); }
    // The new last element, or null when the array cannot grow.
    T* Append() { return AppendOf(sizeof(T)) ? &data()[count - 1] : nullptr; }

    T* data() { return static_cast<T*>(storage); }
    T& operator[](uint32_t i) { return data()[i]; }
};
