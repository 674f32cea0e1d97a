#pragma once
// JPEG files, all through the JPEG bridge: documents opened from and saved as JPEG, and the small readers
// and writers of the brush library, the splash and slide-show windows (thumbnails, icons, captured dabs).
// Pixels of the small calls are 32-bit 0x00RRGGBB values, samples 8-bit grey, both row by row without
// padding.
#include <cstdint>

#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_types.h"

struct canvas;

// The settings every JPEG writer shares; they last while the program runs.
struct jpeg_export_settings_record {
    float quality = 0.65f; // 0..1
    float smoothing = 0.0f;
    uint8_t progressive = 0;
    // After a save, the image maps to write beside the picture.
    uint8_t ncsa_map = 0;
    uint8_t cern_map = 0;
    uint8_t client_side_map = 0;
};
extern jpeg_export_settings_record jpeg_export_settings;

// Sets quality, smoothing and progressive and clears the three map flags.
void set_jpeg_export_options(float quality, float smoothing, uint8_t progressive);

// The document the JPEG file holds (the current one rebuilt with into_current), or null after a message:
// 2 MB are reserved first (message 11 when refused); a file that cannot be read gives message 445, one
// too large for a canvas 73. CMYK and YCCK files go through the separation tables. The resolution is the
// JFIF density's, else EXIF's; EXIF's orientation is noted (file_orientation.h) for the open flow to turn
// the canvas upright. layer_pixels stores colour pixels with top byte 0 instead of 0xff.
[[nodiscard]] canvas* open_jpeg_document(const FSSpec& spec, bool into_current, bool layer_pixels);
// Saves the canvas as a JPEG file at its file reference: 0 saved, 1 failed with a message, 3 cancelled
// (interactive: the options dialog is shown first). The file is written beside the old one and renamed
// over it when complete, so a failed save leaves the old file whole.
[[nodiscard]] int16_t save_jpeg_document(canvas* c, bool interactive);
// The picture's upright height and width; both 0 when the file is no JPEG the bridge can read.
int16_t get_jpeg_size(const FSSpec& spec, int32_t* height, int32_t* width);

// The options dialog's preset item (3 to 6: 1.0, 0.8, 0.65, 0.25) for a quality.
int16_t jpeg_preset_for_quality(float quality);

// Writes a colour JPEG; 0 on success, else an error number (the file is then not left half written).
int32_t write_rgb_jpeg_file(const char* path, int32_t columns, int32_t rows, const uint32_t* pixels);
// Writes a grey picture as a JPEG; 0 on success.
int32_t write_grey_jpeg_file(const char* path, int32_t columns, int32_t rows, const uint8_t* samples);
// Decodes a JPEG into 32-bit pixels (grey expanded, CMYK converted) in a new handle, as stored (its EXIF
// orientation noted, file_orientation.h); 0 on success. Pictures above 4096 x 4096 are refused.
int32_t read_jpeg_pixels(const char* path, Handle* pixels, int32_t* width, int32_t* height, bool flag);
// Decodes a JPEG into 8-bit grey samples in a new handle; 0 on success.
int32_t read_grey_jpeg_file(const char* path, Handle* samples, int32_t* rows, int32_t* columns);
