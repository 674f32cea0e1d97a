#pragma once
// The rows of a PNG written from 32-bit pixels, shared by the file and the in-memory writers.
#include <cstdint>
#include <png.h>

namespace display {

// Writes the header, every row and the end: RGB from 0x00RRGGBB pixels (the top byte ignored), or with
// alpha RGBA from 0xAARRGGBB ones. The caller has set the output and its error jump; row holds width * 3
// (or 4) bytes and lives in the caller's frame, so an error jump frees nothing of ours.
void write_png_rows(png_structp png, png_infop info, const uint32_t* pixels, int width, int height,
                    int stride, int compression_level, bool alpha, png_byte* row);

} // namespace display
