#pragma once
// The compression dialog of AVI streams: the codec (full frames, uncompressed, or Motion JPEG) and, for
// Motion JPEG, its quality. A dialog of the window layer's own (id 0), run by its modal loop.
#include <cstdint>

struct avi_compress_options;

// Items of the dialog.
constexpr int16_t avi_dialog_ok = 1;
constexpr int16_t avi_dialog_cancel = 2;
constexpr int16_t avi_dialog_uncompressed = 4;
constexpr int16_t avi_dialog_motion_jpeg = 5;
constexpr int16_t avi_dialog_quality = 7;

// Shows the options' codec and quality (0 to 10000, or 0xFFFFFFFF for the default 75 in 100) and lets
// the user change them; OK stores them (quality as typed, 0 to 100, times 100). False for Cancel or when
// the dialog cannot be made.
bool run_avi_compression_dialog(uint32_t flags, avi_compress_options* options);
