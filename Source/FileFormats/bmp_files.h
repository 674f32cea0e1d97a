#pragma once
// Windows bitmap files: bitmaps of 1, 4, 8, 16, 24 and 32 bits a pixel (uncompressed, run-length or with
// channel masks; stored from the bottom or the top; every header size) read into a canvas, a canvas
// written as a 24-bit bitmap, and a bitmap's size for the open dialog's preview.
#include <cstdint>

#include "Platform/DAR32_14/dar_file_blocks.h"
#include "Platform/DAR32_14/dar_files.h"

struct canvas;
class TQXFile;

// Messages of string list 1 the bitmap reader and writer report.
constexpr int16_t kMessageBitmapNotReadable = 144; // no "BM", or an information header of no known size
constexpr int16_t kMessageBitmapKindRefused = 147; // planes, bits per pixel or channel masks not taken
constexpr int16_t kMessageBitmapCompressionRefused = 682; // JPEG or PNG inside, or an unknown compression
constexpr int16_t kMessageBitmapSizeRefused = 683;        // no width or height, or more than 32,767 pixels
constexpr int16_t kMessageNothingToWrite = 43;            // a canvas without width or height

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
