#pragma once
// The stored form of a resource file (layout in README.md): reading checks every count, offset and length
// against the file's size and a CRC-32 over the whole file; writing goes through a temporary file that is
// renamed over the old one. Used by the layer and by the resource compiler.
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/DAR32_14/dar_types.h"

struct ResourceRecord {
    uint32_t type = 0;
    int16_t id = 0;
    uint16_t attrs = 0;
    std::string name; // at most 255 bytes
    std::vector<uint8_t> data;
};

struct ResourceImage {
    uint32_t file_type = 0;
    uint32_t creator = 0;
    std::vector<ResourceRecord> records;
};

constexpr uint32_t kResourceFileMagic = 0x44525346; // "DRSF"
constexpr uint16_t kResourceFileVersion = 1;
constexpr uint32_t kResourceHeaderSize = 36;
constexpr uint32_t kResourceEntrySize = 20;

// noErr, or mapReadErr (-199) for anything that is not a whole, undamaged resource file.
OSErr parse_resource_image(const uint8_t* bytes, size_t size, ResourceImage& out);
// Empty when the image cannot be stored (a name over 255 bytes, a type and id twice, over 2 GB).
std::vector<uint8_t> serialize_resource_image(const ResourceImage& image);

// noErr, fnfErr when missing, ioErr, or mapReadErr.
OSErr read_resource_image_file(const std::string& path, ResourceImage& out);
// Writes beside path and renames over it; with exclusive set, dupFNErr when path exists (and nothing is
// written). The old file is left whole on every failure.
OSErr write_resource_image_file(const std::string& path, const ResourceImage& image, bool exclusive);

uint32_t resource_crc32(const uint8_t* bytes, size_t size);

// Inside the layer: leaves a result for get_resource_error and returns it.
OSErr set_resource_error_code(OSErr err);
