#pragma once
// Reading TIFF files: the full-resolution image of the first directory that is neither a reduced image
// nor a transparency mask, in "II" or "MM" order, grey (1, 4, 6 or 8 bits), palette, RGB or CMYK, chunky
// or planar, uncompressed, modified Huffman, LZW (with or without horizontal differencing), PackBits or
// ThunderScan. The first extra sample becomes a mask channel of the canvas (alpha stored multiplied into
// the colour is divided out first); the Orientation tag is noted for whoever turns the canvas upright.
#include <cstdint>

#include "Platform/DAR32_14/dar_files.h"

class TQXFile;
struct canvas;
struct file_param_block;

// Messages of string list 1 that the TIFF reader reports.
enum TiffMessage : int16_t {
    message_tiff_reading = 27,          // the progress title
    message_tiff_no_image = 36,         // no directory holds an image that can be read
    message_tiff_compression = 37,      // a compression or predictor the reader does not take
    message_tiff_bits_per_sample = 38,  // bits per sample the reader does not take
    message_tiff_planar = 39,           // a planar layout the reader does not take
    message_tiff_not_tiff = 40,         // no TIFF header
    message_tiff_next_compression = 41, // compression 32865
    message_tiff_damaged = 42,          // decoding failed
    message_tiff_photometric = 211,     // a colour model the reader does not take
    message_tiff_extra_channels = 584,  // a notice: only the first extra channel is read
};

// Reads the open file into a new canvas (or the current one rebuilt to the file's size with
// into_current); layer_pixels stores the pixels with top byte 0. Null after reporting, or quietly after
// a cancel or a mask channel that could not be made.
[[nodiscard]] canvas* read_tiff_document(TQXFile* file, const FSSpec& spec, bool into_current,
                                         bool layer_pixels);

// The chosen image's height and width, or 0 and 0 when the file is no TIFF or no directory qualifies.
void get_tiff_size(file_param_block* pb, int32_t* height, int32_t* width);
