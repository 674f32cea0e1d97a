#pragma once
// The current frame stack as an AVI movie: one video stream of 24-bit frames at the rate chosen in Save
// As, uncompressed or through the codec the compression dialog chooses.
#include <cstdint>

#include "Platform/AVIFile/avifile.h"
#include "Platform/DAR32_14/dar_types.h"

// Messages and texts of string list 1.
constexpr int16_t kMessageMovieFormatRefused = 367;
constexpr int16_t kTextSavingAviMovie = 364;

// Writes the current stack's frames into the open file as its one stream: 0, or -108 when memory runs
// short, the compression dialog is cancelled, no stream can be made (message 367) or a frame does not
// reach the file (message 367). frame holds top 0, left 0, bottom H, right W.
int16_t write_avi_stream(PAVIFILE file, const Rect& frame, int16_t frames_per_second);
