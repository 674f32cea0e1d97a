#pragma once
// Reading GIF files: the first image of a GIF 87a or 89a file as a canvas (later images and animation
// frames are left), its transparent colour as the canvas selection, interlaced rows in their places, the
// indexes decoded by the program's own LZW decoder; and the first image's size for the open dialog.
#include <cstdint>

#include "Platform/DAR32_14/dar_files.h"

class TQXFile;
struct canvas;
struct file_param_block;

// Messages of string list 1 that the GIF reader reports.
enum GifMessage : int16_t {
    message_gif_reading = 406,          // the progress title
    message_gif_not_gif = 408,          // no GIF signature, or a damaged block structure
    message_gif_version = 409,          // a version other than 87a and 89a
    message_gif_damaged = 410,          // the code stream could not be decoded
    message_gif_first_frame_only = 413, // a notice: ^0 frames in the file, only the first was opened
};

// Reads the first image of the open file into a new canvas (or the current one rebuilt with into_current)
// of the file's logical screen, the image at its place on it and the rest in the background entry;
// layer_pixels stores the pixels with top byte 0 when the file has no transparent colour. A transparent
// colour leaves its pixels, and the screen around the image, outside the selection and transparent in a
// mask channel. An animation's later frames are not read, and a notice says so. Null after reporting.
[[nodiscard]] canvas* read_gif(TQXFile* file, const FSSpec& spec, bool into_current, bool layer_pixels);

// The height and width the file opens at; the outputs are left as they are for anything that is no GIF.
void gif_image_size(file_param_block* pb, int32_t* height, int32_t* width);

// The LZW decoder of GIF code streams with minimum code size m (1 to 8). It keeps its table, bit
// accumulator and previous code between calls (one stream at a time); first_block starts a new stream.
// Decodes while more than 3 input bytes remain and room is left for the longest string, advancing the
// pointers and counts; end is set at the end code. False when the stream is damaged.
void reset_lzw_decoder(int m);
[[nodiscard]] bool lzw_decode_block(const uint8_t** input, int32_t* input_count, uint8_t** output,
                                    int32_t* output_space, bool* end, int m, bool first_block);
