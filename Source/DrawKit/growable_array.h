#pragma once
// The program's resizable array of plain fixed-size records, on the core library's heap. Elements move
// by byte copies, so element types have no constructors or destructors of their own. The kit's scan
// converter, the shapes' handle frames, curves and float shapes keep their records in it.
#include <cstddef>
#include <cstdint>
#include <type_traits>

class growable_array_base {
  public:
    // Flag bits; bits 0-26 are the largest growth step in elements.
    static constexpr uint32_t kGrowProportional = 0x80000000u; // a step is at most a fifth of the count + 1
    static constexpr uint32_t kOwnsStorage = 0x20000000u;      // the storage is freed on release
    static constexpr uint32_t kZeroFill = 0x10000000u;         // new and vacated slots are zeroed
    static constexpr uint32_t kFixedStorage = 0x08000000u;     // never reallocated
    static constexpr uint32_t kStepMask = 0x07ffffffu;
    // The bits that survive the set-up of a fresh array.
    static constexpr uint32_t kKeptBits = 0x78000000u;

    growable_array_base(const growable_array_base&) = delete;
    growable_array_base& operator=(const growable_array_base&) = delete;

    // Frees owned storage (fixed storage only loses its count) and clears kOwnsStorage, so a second
    // release does nothing.
    void array_release();
    // Elements the next growth adds: the largest step, with kGrowProportional at most a fifth of the
    // count (reckoned in single precision) plus one.
    uint32_t growth_step() const;

    uint32_t count = 0;
    uint32_t capacity = 0;
    uint32_t flags;
    void* items = nullptr; // null while the capacity is 0

  protected:
    explicit growable_array_base(uint32_t initial_flags) : flags(initial_flags) {}
    ~growable_array_base() { array_release(); }

    // The set-up of a fresh array: owned, zero-filled, proportional growth up to 128 KB of elements.
    static uint32_t fresh_flags(size_t element_size);

    bool set_capacity_of(uint32_t n, size_t element_size);
    bool append_of(const void* element, size_t element_size);
    bool insert_at_of(uint32_t index, const void* element, size_t element_size);
    void remove_range_of(uint32_t first, uint32_t n, size_t element_size);
    bool assign_of(const growable_array_base& source, size_t element_size);
};

template <class T> class growable_array : public growable_array_base {
    static_assert(std::is_trivially_copyable_v<T>, "growable arrays move their elements as bytes");

  public:
    growable_array() : growable_array_base(fresh_flags(sizeof(T))) {}
    // An array with flags of its owner's choosing (the step in bits 0-26).
    explicit growable_array(uint32_t initial_flags) : growable_array_base(initial_flags) {}

    // Room for n elements, keeping the leading ones (the count is cut to n first); false when the
    // storage is fixed or cannot be had. n = 0 frees the storage.
    bool array_set_capacity(uint32_t n) { return set_capacity_of(n, sizeof(T)); }
    // Adds e after the last element; false, the array unchanged, when it cannot grow.
    bool array_append(const T& e) {
        // Within the room already there the element is stored in place, without the byte copy's call.
        if (count < capacity && items != nullptr) {
            data()[count++] = e;
            return true;
        }
        return append_of(&e, sizeof(T));
    }
    // Stores e at index, moving later elements up; past the end the count becomes index + 1 and the
    // slots between keep what the storage holds. False, the array unchanged, when it cannot grow.
    bool array_insert_at(uint32_t index, const T& e) { return insert_at_of(index, &e, sizeof(T)); }
    // Removes up to n elements from first on, closing the gap; the storage is not shrunk.
    void array_remove_range(uint32_t first, uint32_t n) { remove_range_of(first, n, sizeof(T)); }
    // Makes this array a copy of source; false, nothing copied, when the storage cannot be had.
    bool array_assign(const growable_array& source) { return assign_of(source, sizeof(T)); }

    T* data() { return static_cast<T*>(items); }
    const T* data() const { return static_cast<const T*>(items); }
    T& operator[](uint32_t i) { return data()[i]; }
    const T& operator[](uint32_t i) const { return data()[i]; }
};
