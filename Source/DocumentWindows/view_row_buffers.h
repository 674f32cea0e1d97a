#pragma once
// The view code's four shared row buffers (A, B, C, D) of 32-bit entries, grown on demand and kept.
// Main thread only; callers make sure of the length they need before each use.
#include <cstdint>

enum view_row_buffer_index { view_row_a = 0, view_row_b = 1, view_row_c = 2, view_row_d = 3 };

// Makes every buffer hold at least n entries; false (buffers as they were) when memory is short.
bool alloc_view_row_buffers(int32_t n);
uint32_t* view_row_buffer(int index);
