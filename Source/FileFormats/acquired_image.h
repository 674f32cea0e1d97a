#pragma once
// The picture a scanner's source delivers in memory buffers, made into a new document: the canvas of the
// source's size and resolution, grey, chunky RGB and planar rows turned into the canvas's pixels, and the
// document shown in its window at the end (or thrown away when the transfer failed). One picture at a
// time.
#include <cstddef>
#include <cstdint>

#include "PlugIns/suite_plugins.h"

struct canvas;

// Shows a finished picture in a new document window; true when shown. The document windows live above
// this folder: the shell's hooks install open_document_window.
using acquired_window_proc = bool (*)(canvas* c);
void set_acquired_window_opener(acquired_window_proc proc);

// Planes of put_acquired_plane_rows.
constexpr int16_t kAcquiredGrey = -1;
constexpr int16_t kAcquiredRed = 0;
constexpr int16_t kAcquiredGreen = 1;
constexpr int16_t kAcquiredBlue = 2;

// A canvas of that size named as an untitled document; resolution as 16.16 (below 1 gives 72). False when
// it or its row buffer cannot be had.
[[nodiscard]] bool begin_acquired_picture(int32_t width, int32_t height, int32_t resolution);
// Rows of one byte a pixel from the y offset down: grey into red, green and blue (top byte 0xFF), or the
// plane's sample replacing red, green or blue of the pixels there. Only what lies inside the canvas is
// written; data advances by bytes_per_row a row.
void put_acquired_plane_rows(int32_t columns, int32_t x_offset, int32_t rows, int32_t y_offset,
                             int32_t bytes_per_row, const uint8_t* data, int16_t plane);
// Rows of red, green, blue triples.
void put_acquired_rgb_rows(int32_t columns, int32_t x_offset, int32_t rows, int32_t y_offset,
                           int32_t bytes_per_row, const uint8_t* data);
// The selectors of the colour correction, and the block both take: one row of pixels as source and
// destination (three channels in four bytes a pixel).
inline constexpr char kSelectorPrepareAcquiredTransform[] = "Prepare Transform For Acquired Image";
inline constexpr char kSelectorColourCorrectAcquired[] = "Colour Correct Acquired Image";
struct acquired_pixels {
    void* pixels;
    int32_t channels;
    int32_t row_bytes;
    int32_t bytes_per_pixel;
    int32_t unused[2];
};
struct acquired_transform_message {
    suite_message header;
    void* reserved;
    int32_t count; // pixels in the row
    acquired_pixels source, destination;
};

// Colour-corrects the picture row by row through the colour-conversion plug-in when colour management is
// on (color_plugin_number names a plug-in) and the plug-in prepares the transform; otherwise, or when the
// rows cannot be had, the rows stay as received. A row the plug-in refuses ends the correction, the rows
// before it corrected.
void colour_correct_acquired_image();
// Shows the picture in a new document window when the transfer succeeded (and the window can be had);
// otherwise disposes of it.
void end_acquired_picture(bool succeeded);
// A transfer buffer: the preferred size after asking the tile library for room, else the minimum, then
// either without asking; *size the bytes had, 0 and null when none.
[[nodiscard]] uint8_t* alloc_transfer_buffer(uint32_t minimum, uint32_t preferred, uint32_t* size);
void free_transfer_buffer(uint8_t* buffer);
// The picture being received (null outside a transfer), for tests.
canvas* acquired_canvas();
