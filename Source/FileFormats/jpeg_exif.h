#pragma once
// What a JPEG's EXIF block says about showing the picture: its orientation and its resolution. The block
// is a small TIFF file (byte order, then directories); only the first directory is read, and every
// offset and count is checked against the block before use.
#include <cstddef>
#include <cstdint>

struct jpeg_exif_facts {
    int orientation = 0;     // 1..8, 0 when the block gives none (or one outside 1..8)
    double resolution = 0.0; // horizontal dots per inch, 0 when the block gives none
};

// The facts of the block (the bytes after the "Exif\0\0" name); a damaged block gives what could be read
// before the damage, or nothing.
jpeg_exif_facts read_jpeg_exif(const uint8_t* block, size_t length);
