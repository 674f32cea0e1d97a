#pragma once
// The rows of a PNG written from 0x00RRGGBB pixels, shared by the file and the in-memory writers.
#include <cstdint>
#include <png.h>

namespace display {

// Writes the header, every row as RGB and the end. The caller has set the output and its error jump;
// row holds width * 3 bytes and lives in the caller's frame, so an error jump frees nothing of ours.
void write_png_rgb_rows(png_structp png, png_infop info, const uint32_t* pixels, int width, int height,
                        int stride, int compression_level, png_byte* row);

} // namespace display
