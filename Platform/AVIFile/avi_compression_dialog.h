#pragma once
// The compression dialog of AVI streams: the codec (full frames, uncompressed; Motion JPEG; MPEG-4
// video), the quality of the two compressed ones and, where the caller asks for them, the key frame
// spacing (MPEG-4 alone has frames that are not key frames) and the data rate (the compressed codecs).
// A dialog of the window layer's own (id 0), run by its modal loop.
#include <cstdint>

struct avi_compress_options;

// Items of the dialog.
constexpr int16_t avi_dialog_ok = 1;
constexpr int16_t avi_dialog_cancel = 2;
constexpr int16_t avi_dialog_uncompressed = 4;
constexpr int16_t avi_dialog_motion_jpeg = 5;
constexpr int16_t avi_dialog_quality = 7;
constexpr int16_t avi_dialog_mpeg4 = 8;
constexpr int16_t avi_dialog_key_frames = 9;       // check box "Key Frame Every"
constexpr int16_t avi_dialog_key_frame_every = 10; // frames, 1 to 32767
constexpr int16_t avi_dialog_data_rate = 12;       // check box "Data Rate"
constexpr int16_t avi_dialog_data_rate_value = 13; // KB a second, 1 to 100000

// The data rate the dialog shows when the options hold none.
constexpr uint32_t avi_dialog_default_kb_per_second = 300;

// Shows the options' codec and quality (0 to 10000, or 0xFFFFFFFF for the default 75 in 100) and, with
// the flags avi_options_key_frames and avi_options_data_rate, their key frame spacing and data rate
// (KB of 1024 bytes a second), each on when the options' flags say so; the user may change them. OK
// stores them (quality as typed, 0 to 100, times 100; the key frame and data rate flags as checked); a
// number out of its range keeps the dialog open with it selected. False for Cancel or when the dialog
// cannot be made.
bool run_avi_compression_dialog(uint32_t flags, avi_compress_options* options);
