#pragma once
// JPEG files of the brush library: thumbnails, category icons and captured dabs. Pixels are 32-bit
// 0x00RRGGBB values, samples 8-bit grey, both row by row without padding.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

// Writes a colour JPEG; 0 on success, else an error number (the file is then not left half written).
int32_t write_rgb_jpeg_file(const char* path, int32_t columns, int32_t rows, const uint32_t* pixels);
// Writes a grey JPEG; 0 on success.
int32_t write_grey_jpeg_file(const char* path, int32_t columns, int32_t rows, const uint8_t* samples);
// Decodes a JPEG into 32-bit pixels (grey expanded) in a new handle; 0 on success. Pictures above
// 4096 x 4096 are refused.
int32_t read_jpeg_pixels(const char* path, Handle* pixels, int32_t* width, int32_t* height, bool flag);
// Decodes a JPEG into 8-bit grey samples in a new handle; 0 on success.
int32_t read_grey_jpeg_file(const char* path, Handle* samples, int32_t* rows, int32_t* columns);
