#pragma once
// Pointer blocks (fixed) and handle blocks (movable, resizable) of the window layer.
// Every call may refuse: callers test for null and read get_memory_error().
#include "Platform/DAR32_14/dar_types.h"

Ptr alloc_ptr(int32_t size);        // uninitialised; null when refused
Ptr alloc_ptr_clear(int32_t size);  // zero-filled
void free_ptr(Ptr p);               // null is ignored
int32_t get_ptr_size(Ptr p);

Handle NewHandle(int32_t size);     // uninitialised; null when refused
Handle NewHandleClear(int32_t size);
void free_handle(Handle h);         // null is ignored
int32_t get_handle_size(Handle h);
// Grows or shrinks the block, keeping its leading bytes; false (and memFullErr) when refused.
bool set_handle_size(Handle h, int32_t size);
void lock_handle(Handle h);
void unlock_handle(Handle h);
bool is_handle_locked(Handle h);
bool is_valid_handle(Handle h);
// The result of the last allocation or resize.
OSErr get_memory_error();

// Reverse the bytes of every 16-bit (32-bit) value in place over byte_length bytes, for data kept in the
// other byte order; bytes after the last whole value are left alone. The values need not be aligned.
void swap16_array(void* values, int32_t byte_length);
void swap32_array(void* values, int32_t byte_length);

// Bytes the layer can still hand out (the system's available memory).
int64_t layer_free_memory();

// Test support: the n-th allocation or resize from now on is refused (0 turns it off).
void set_memory_fail_countdown(int32_t n);
