#pragma once
// Windows bitmap files: uncompressed bitmaps of 4, 8 and 24 bits a pixel read into a canvas, a canvas
// written as a 24-bit bitmap, and a bitmap's size for the open dialog's preview.
#include <cstdint>

#include "Platform/DAR32_14/dar_file_blocks.h"
#include "Platform/DAR32_14/dar_files.h"

struct canvas;
class TQXFile;

// Messages of string list 1 the bitmap reader and writer report.
constexpr int16_t kMessageBitmapNotReadable = 144; // no "BM", or 4 pixels or fewer across or down
constexpr int16_t kMessageBitmapKindRefused = 147; // planes, bits per pixel or compression not taken
constexpr int16_t kMessageNothingToWrite = 43;     // a canvas without width or height

// The bitmap in the open file (the open flow opened it read-only and closes it), as a new canvas or the
// current one rebuilt (into_current); layer_pixels stores pixels with top byte 0 instead of 0xff. Null
// after a message.
[[nodiscard]] canvas* read_bmp_document(TQXFile* file, const FSSpec& spec, bool into_current,
                                        bool layer_pixels);
// Writes the canvas as a 24-bit bitmap at its file reference, through a temporary file that replaces the
// old one when complete: 0 saved, 1 failed after a message.
[[nodiscard]] int16_t write_bmp_document(canvas* c, bool interactive);
// The height and width the headers of the open file give; both 0 when they cannot be read.
void get_bmp_size(file_param_block* block, int32_t* height, int32_t* width);
