#pragma once
// Saving a document as an uncompressed little-endian TIFF file: the composite of the canvas and its
// visible layers as 8-bit RGB, with the first mask channel as a fourth sample (alpha not multiplied into
// the colour) when asked for and when the mask holds anything but zeros.
#include <cstdint>

struct canvas;

enum TiffWriteMessage : int16_t {
    message_tiff_writing = 28,  // the progress title
    message_picture_empty = 43, // the canvas has no width or no height
};

// 0 saved; 1 failed after showing its message (the old file, if any, is left whole).
int16_t write_tiff_document(canvas* c, bool extra_channel_option, bool interactive);
