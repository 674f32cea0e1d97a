#pragma once
// PICT files: written as a version 2 picture of 32-bit direct pixels, one DirectBitsRect record per band
// of rows, each row's alpha, red, green and blue planes packed with PackBits; read by having the window
// layer's picture player draw the picture band by band into an offscreen pixel map while the file's bytes
// are streamed to it. Every file starts with a 512-byte block that reading ignores and writing zeroes.
#include <cstdint>

#include "Platform/DAR32_14/dar_files.h"

class TQXFile;
struct canvas;
struct file_param_block;

enum PictMessage : int16_t {
    message_pict_reading = 29,     // the progress title of reading
    message_pict_writing = 30,     // the progress title of writing
    message_pict_too_wide = 671,   // wider than 4,095 pixels
    message_pict_unreadable = 681, // no PICT header, or a picture without width or height or too large
};

// Widest picture written: the row bytes of a pixel record hold 14 bits.
constexpr int32_t kPictWidestWritten = 4095;

// True when the picture was not written (a refused size, short memory, or a write error after which the
// file is deleted, the old one left whole); false when saved.
bool write_pict_file(canvas* c, bool write_document_resources_too);

// The picture as a canvas (or the current one rebuilt), alpha_present when some pixel's top byte is not
// 0, and the resolution of the file (72 unless its extended header says otherwise). Null after a
// message: a header that gives no picture of 1 to 32,767 pixels each way (681), no canvas (73), or no
// memory for the pixels (11).
[[nodiscard]] canvas* read_pict_file(TQXFile* file, const FSSpec& spec, bool into_current,
                                     bool* alpha_present, float* resolution);
// read_pict_file, its alpha moved into a new mask channel; the reader of the open flow.
[[nodiscard]] canvas* open_pict_document(TQXFile* file, const FSSpec& spec, bool into_current,
                                         bool layer_pixels);

// The picture's height and width from its frame (or its extended header's source rectangle), 0 and 0
// when the file holds none.
void get_pict_size(file_param_block* pb, int32_t* height, int32_t* width);
