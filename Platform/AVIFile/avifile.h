#pragma once
// AVI movie files as the program writes them: a file, a video stream in it (uncompressed or through a
// compressed stream over it), the compression dialog that chooses the codec, and frame writes. Our own
// stand-in over FFmpeg (Platform/MovieEncoding); see README.md.
#include <cstdint>

#include "Platform/Win32/win32.h"

struct avi_file;
struct avi_stream;
using PAVIFILE = avi_file*;
using PAVISTREAM = avi_stream*;

// Results: 0 is success; the others are this stand-in's own numbers.
constexpr int32_t avi_ok = 0;
constexpr int32_t avi_error_memory = -1;
constexpr int32_t avi_error_bad_parameter = -2;
constexpr int32_t avi_error_file_open = -3;
constexpr int32_t avi_error_bad_format = -4;
constexpr int32_t avi_error_file_write = -5;
constexpr int32_t avi_error_no_compressor = -6;
constexpr int32_t avi_error_unsupported = -7;

constexpr uint32_t avi_four_cc(char a, char b, char c, char d) {
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 |
           uint32_t(uint8_t(d)) << 24;
}
constexpr uint32_t avi_stream_video = avi_four_cc('v', 'i', 'd', 's');
// The codecs the compression dialog offers: full frames, Motion JPEG (every frame stands alone) and
// MPEG-4 video (key frames at the chosen spacing, the frames between coded as changes).
constexpr uint32_t avi_handler_uncompressed = avi_four_cc('D', 'I', 'B', ' ');
constexpr uint32_t avi_handler_motion_jpeg = avi_four_cc('M', 'J', 'P', 'G');
constexpr uint32_t avi_handler_mpeg4 = avi_four_cc('F', 'M', 'P', '4');

// AVIFileOpenA modes.
constexpr uint32_t avi_open_write = 0x0001;
constexpr uint32_t avi_open_create = 0x1000;
// AVISaveOptions flags: the key frame and data rate choices (shown for the codecs that have them).
constexpr uint32_t avi_options_key_frames = 0x0001;
constexpr uint32_t avi_options_data_rate = 0x0002;
// Options flags: the data rate honoured (bytes_per_second), key frames honoured (key_frame_every).
constexpr uint32_t avi_compress_data_rate = 0x0002;
constexpr uint32_t avi_compress_key_frames = 0x0004;
// AVIStreamWrite flags: the sample is a key frame.
constexpr uint32_t avi_sample_key_frame = 0x0010;

struct avi_rect {
    int32_t left, top, right, bottom;
};

// What a new stream is: its type, handler, time base (rate / scale samples a second), the buffer a
// sample needs, the frame and its name.
struct avi_stream_info {
    uint32_t type;
    uint32_t handler;
    uint32_t flags;
    uint32_t capabilities;
    uint16_t priority;
    uint16_t language;
    uint32_t scale;
    uint32_t rate;
    uint32_t start;
    uint32_t length;
    uint32_t initial_frames;
    uint32_t suggested_buffer_size;
    uint32_t quality;
    uint32_t sample_size;
    avi_rect frame;
    uint32_t edit_count;
    uint32_t format_change_count;
    char name[64];
};

// What the compression dialog chose: codec (handler), key frame spacing (with avi_compress_key_frames;
// without it the codec's longest spacing), quality (0 to 10000, or 0xFFFFFFFF for the codec's
// default) and data rate (with avi_compress_data_rate, which then rules the quality).
struct avi_compress_options {
    uint32_t type;
    uint32_t handler;
    uint32_t key_frame_every;
    uint32_t quality;
    uint32_t bytes_per_second;
    uint32_t flags;
    void* format;
    uint32_t format_size;
    void* parameters;
    uint32_t parameters_size;
    uint32_t interleave_every;
};

// The 40-byte bitmap header a video stream's format is (all fields little-endian in the file).
struct avi_bitmap_header {
    uint32_t size;
    int32_t width;
    int32_t height; // positive: rows from the bottom up
    uint16_t planes;
    uint16_t bit_count;
    uint32_t compression; // 0: uncompressed RGB
    uint32_t image_size;
    int32_t x_pixels_per_metre;
    int32_t y_pixels_per_metre;
    uint32_t colours_used;
    uint32_t colours_important;
};

void AVIFileInit();
void AVIFileExit();
// Opens path for writing (creating it with avi_open_create); handler is unused.
int32_t AVIFileOpenA(PAVIFILE* file, const char* path, uint32_t mode, const void* handler);
// Adds the video stream of info to the file (one stream a file).
int32_t AVIFileCreateStreamA(PAVIFILE file, PAVISTREAM* stream, const avi_stream_info* info);
// The compression dialog over window for the count streams; options[i] is filled for stream i. True for
// OK, false for Cancel (the options keep what they held).
bool AVISaveOptions(HWND window, uint32_t flags, int count, PAVISTREAM* streams, avi_compress_options** options);
void AVISaveOptionsFree(int count, avi_compress_options** options);
// A stream that codes what is written to it by the options' codec into source (Motion JPEG or MPEG-4;
// another handler has no compressor). A sample written as a key frame is stored as the codec makes it:
// MPEG-4 makes a key frame every key_frame_every samples.
int32_t AVIMakeCompressedStream(PAVISTREAM* compressed, PAVISTREAM source, const avi_compress_options* options,
                                const void* handler_class);
// The format of the stream's samples: a 40-byte bitmap header of the frame's size, 24 bits, uncompressed.
int32_t AVIStreamSetFormat(PAVISTREAM stream, int32_t position, const void* format, int32_t format_size);
// Writes samples from start: one frame of the format's image size, taken in the order written.
int32_t AVIStreamWrite(PAVISTREAM stream, int32_t start, int32_t samples, const void* buffer, int32_t size,
                       uint32_t flags, int32_t* samples_written, int32_t* bytes_written);
// Releases a reference; the last one of a file's stream finishes the file. A file whose last write or
// index failed is deleted, so that a caller sees it missing. Answers the references left.
uint32_t AVIStreamRelease(PAVISTREAM stream);
uint32_t AVIFileRelease(PAVIFILE file);

// Test support: the step that fails from the next call on (none: every call does its work), as a full disk
// or a codec that cannot start would make it fail.
enum class avi_failing_step { none, create_stream, write_frame };
void set_avi_failure_for_testing(avi_failing_step step);
