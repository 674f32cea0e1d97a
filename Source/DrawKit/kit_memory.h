#pragma once
// Kit memory blocks: the drawing kit's path storage, flattener buffers and row buffers. Each block is a
// pointer block of the window layer with the requested size kept in the 32 bits just before the caller's
// address, and each is asked for only after the tile library has been asked to make room, since its tiles
// would otherwise keep the memory. The other two entry points serve other subsystems the same way.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

// A block of n bytes, not cleared; null when the layer refuses it.
void* kit_alloc_block(uint32_t n);
// The same with the n bytes set to 0.
void* kit_alloc_block_zeroed(uint32_t n);
// A new block of n bytes holding the first min(n, old size) bytes of block, which is then freed. When
// the new block cannot be had the result is null and block is left as it was: the caller still owns it.
void* kit_realloc_block(void* block, uint32_t n);
// Frees a block of kit_alloc_block, size header included. Callers test for null themselves.
void kit_free_block(void* block);
// The size the block was asked with.
uint32_t kit_block_size(const void* block);

// A plain pointer block of n bytes (no size header); when refused, the tile library is asked for
// 128000 bytes more room and the block is tried once again. Null when both tries fail.
Ptr alloc_ptr_retry(int32_t n);
// A movable handle block of n bytes after asking the tile library for room; null when refused.
Handle new_handle_prepared(int32_t n);
