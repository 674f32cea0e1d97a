#pragma once
// The standard compression dialog of movie sequences: the codec (None, PNG, Photo JPEG), its quality and
// the frame rate. A dialog of the window layer's own (id 0), run by its modal loop.
#include <cstdint>

struct qt_spatial_settings_record;
struct qt_temporal_settings_record;

// Items of the dialog.
constexpr int16_t qt_dialog_ok = 1;
constexpr int16_t qt_dialog_cancel = 2;
constexpr int16_t qt_dialog_none = 4;
constexpr int16_t qt_dialog_png = 5;
constexpr int16_t qt_dialog_photo_jpeg = 6;
constexpr int16_t qt_dialog_quality = 8;
constexpr int16_t qt_dialog_frame_rate = 10;

// Shows the settings and lets the user change them; OK stores them: the codec, its quality (typed 0 to
// 100, kept as 0 to the best quality; None and PNG are lossless), the frame rate (a whole number 0 to 100
// typed, 0 leaving it to the caller). False for Cancel or when the dialog cannot be made.
bool run_qt_compression_dialog(qt_spatial_settings_record* spatial, qt_temporal_settings_record* temporal);
