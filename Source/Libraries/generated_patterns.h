#pragma once
// The patterns a first run's pattern library starts with, made by our own generators: small tiling
// pictures (each a few tens of kilobytes), so that a fill or a clone has real choices before anyone
// captures a pattern.
#include <cstdint>
#include <vector>

struct library_file;

struct generated_pattern {
    const char* name;
    int32_t width, height;
    // The pixel at (x, y): 32-bit 0x00rrggbb, top byte 0 (opaque).
    uint32_t (*pixel)(int32_t x, int32_t y);
};

int32_t generated_pattern_count();
const generated_pattern* generated_pattern_at(int32_t index);
// The pattern's pixels, row by row; empty outside the patterns or without memory.
std::vector<uint32_t> generated_pattern_pixels(int32_t index);
// Stores every generated pattern in the library (tiled, no offset); false when one could not be stored
// (those before it stay).
bool store_generated_patterns(library_file* library);
