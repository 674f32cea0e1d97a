#pragma once
// The resampler: a raster of 32-bit elements changes size row by row, read from a caller's row reader and
// written to a caller's row writer, never held whole. Reductions in both directions are area averaged;
// everything else is interpolated, by four-point cubic weights or bilinearly. This build resamples the
// 8-bit formats: four channels in a word (format 0) and a mask value in the top byte (format 4).
#include <cstdint>

constexpr int32_t kResampleFourChannels = 0;
constexpr int32_t kResampleMaskByte = 4;

// Results of resample_image.
constexpr int32_t kResampleDone = 0;
constexpr int32_t kResampleRefused = 1;  // no working memory, or a format this build does not resample
constexpr int32_t kResampleStopped = 2;  // the writer asked to stop; the rows before stay written
constexpr int32_t kResampleAborted = -32768;

// Fills row with the next input row (in_cols elements); called once per input row, from the top down.
// Its result is not read.
using resample_row_reader = int16_t (*)(void* context, uint32_t* row);
// Takes the next output row (out_cols elements), from the top down; 1 stops the resampling.
using resample_row_writer = int16_t (*)(void* context, uint32_t* row);

// Sizes are 1..32767. Equal sizes copy the rows through for any format. With check_abort a user's request
// to stop (check_user_abort) ends the call after the row just written. minimum and maximum bound the
// integer and float formats, which this build refuses.
int32_t resample_image(uint8_t cubic, int32_t in_rows, int32_t in_cols, int32_t out_rows, int32_t out_cols,
                       resample_row_reader reader, void* reader_context, resample_row_writer writer,
                       void* writer_context, uint8_t check_abort, int32_t format, double minimum, double maximum);

// The four-point cubic weights through -1, 0, 1, 2 at x = i / 256 as 16-bit values summing to 8192
// (the first three truncated, the fourth the rest); built on first use, null when memory is short.
const int16_t (*cubic_weights())[4];
