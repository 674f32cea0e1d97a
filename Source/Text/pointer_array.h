#pragma once
// The small growable array of pointers that a text placement keeps its characters in (and a glyph its
// contours). The flags word holds the growth step in bits 0 to 26 and the options above it.
#include <cstdint>

constexpr uint32_t pointer_array_step_mask = 0x07FFFFFF;
constexpr uint32_t pointer_array_fixed = 0x08000000;        // storage never reallocated or freed
constexpr uint32_t pointer_array_zero_fill = 0x10000000;    // slots opened or vacated are cleared
constexpr uint32_t pointer_array_must_release = 0x20000000; // released when the owner goes
constexpr uint32_t pointer_array_proportional = 0x80000000; // growth follows the count

struct pointer_array {
    uint32_t count;
    uint32_t capacity;
    uint32_t flags;
    void** items; // null while the capacity is 0
};

// 1 on success; 0 for fixed storage or when memory is short (capacity and items unchanged, though a
// count above n has already become n).
int32_t pointer_array_set_capacity(pointer_array* a, uint32_t n);
// Inserts at index (<= count), growing by the array's rule; false (array unchanged) when it cannot grow.
bool pointer_array_insert(pointer_array* a, uint32_t index, void* item);
// Removes n items at index; n is cut to what the array holds. The capacity never shrinks here.
void pointer_array_remove(pointer_array* a, uint32_t index, uint32_t n);
// Empties an array that must be released and clears that flag; fixed storage is only emptied.
void pointer_array_release(pointer_array* a);
