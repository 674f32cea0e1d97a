#pragma once
// The QVF library's calls: a file's size and row layout, then its composite picture row by row. Paths are
// full, zero-terminated. Every call answers 0 when it succeeded.
#include <cstdint>

struct qvf_decoder;
using QVFDecodeHandle = qvf_decoder*;

// The picture's width and height in pixels, whether samples are 16 bits wide (never here), its
// resolution, whether that resolution is per centimetre (never here) and the bytes of one decoded row.
// `unused`, `one` and `zero` are kept for the callers' shape and not read.
int32_t GetQVFFileAPIInfo(const char* path, int32_t* width, int32_t* height, uint32_t* unused,
                          int16_t* sixteen_bit, double* resolution, uint8_t* unit_flag, int32_t one,
                          int32_t* row_size, int32_t zero);
// Starts decoding; *handle is the decoder that StopDecodeQVFCompositeRows ends. row_size is the size of
// the caller's row buffer; a buffer smaller than a row is refused.
int32_t StartDecodeQVFCompositeRows(const char* path, int32_t one, QVFDecodeHandle* handle,
                                    int32_t* row_size_ptr, int32_t row_size);
// The next row from the top into buffer (the row size given at the start); *row_count 1, or 0 (and a
// non-zero answer) when no row is left or it could not be drawn.
int32_t GetNextQVFCompositeRows(QVFDecodeHandle handle, void* buffer, int32_t* row_count);
void StopDecodeQVFCompositeRows(QVFDecodeHandle handle);
