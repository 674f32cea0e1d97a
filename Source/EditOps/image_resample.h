#pragma once
// The resampler: a raster of 32-bit elements changes size row by row, read from a caller's row reader and
// written to a caller's row writer, never held whole. Reductions in both directions are area averaged;
// everything else is interpolated, by four-point cubic weights (build_resample_tables makes them at
// start-up) or bilinearly. The formats are the tile data types': four 8-bit channels in a word (0), signed
// integers (2), floats (3), a mask value in the top byte (4) and three 10-bit channels (5).
#include <cstdint>

constexpr int32_t kResampleFourChannels = 0;
constexpr int32_t kResampleIntegers = 2;
constexpr int32_t kResampleFloats = 3;
constexpr int32_t kResampleMaskByte = 4;
constexpr int32_t kResampleTenBitChannels = 5;

// Results of resample_image.
constexpr int32_t kResampleDone = 0;
constexpr int32_t kResampleRefused = 1;  // no working memory, or a format that is not resampled
constexpr int32_t kResampleStopped = 2;  // the writer asked to stop; the rows before stay written
constexpr int32_t kResampleAborted = -32768;

// Fills row with the next input row (in_cols elements); called once per input row, from the top down.
// Its result is not read.
using resample_row_reader = int16_t (*)(void* context, uint32_t* row);
// Takes the next output row (out_cols elements), from the top down; 1 stops the resampling.
using resample_row_writer = int16_t (*)(void* context, uint32_t* row);

// Sizes are 1..32767. Equal sizes copy the rows through for any format. With check_abort a user's request
// to stop (check_user_abort) ends the call after the row just written. minimum and maximum bound the
// integer (truncated) and float formats where averaging and cubic weights may overshoot; bilinear values of
// those formats are not bounded.
int32_t resample_image(uint8_t cubic, int32_t in_rows, int32_t in_cols, int32_t out_rows, int32_t out_cols,
                       resample_row_reader reader, void* reader_context, resample_row_writer writer,
                       void* writer_context, uint8_t check_abort, int32_t format, double minimum, double maximum);
