#pragma once
// The live scripts of a script library in directory order, with their names and 64 by 64 previews, and
// the 16-bit previews of stored 'SESP' resources widened to 32-bit pixels.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"
#include "Scripts/script_library.h"

// Bytes of a preview block in a library file: a Rect and 64 x 64 pixels of 32 bits, big-endian.
constexpr int32_t kLibraryPreviewBytes = 8 + 64 * 64 * 4;

// Live scripts: directory entries whose creation time is not 0.
int16_t count_library_scripts(const script_library* library);
// The directory index of the n-th live script (from 0), -1 when there are fewer.
int16_t library_script_index(const script_library* library, int16_t n);
// The script's name (length-prefixed, into at least 32 bytes) and whether it has a preview; false for an
// index that is no entry.
bool get_library_script_name(const script_library* library, int16_t index, unsigned char* name,
                             bool* has_preview);
// Reads the script's preview block into the handle (at least kLibraryPreviewBytes) in host order; false
// when the script has none or the file ends before the block does.
bool read_library_script_preview(script_library* library, int16_t index, Handle handle);
// The handle itself when it holds 4 bytes a pixel for its Rect; otherwise a new handle with each 16-bit
// pixel (5 bits a component) widened to 32 bits (each component times 33, shifted right by 2), the old one
// freed. Null (the old one freed) when memory is short or the block holds neither form whole.
Handle convert_preview_to_32bit(Handle handle);
