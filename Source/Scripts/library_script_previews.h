#pragma once
// The live scripts of a script library in directory order, their names, the 64 by 64 preview slots of the
// library file (three to a block, with a free list), and the 16-bit previews of stored 'SESP' resources
// widened to 32-bit pixels.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"
#include "Scripts/script_library.h"

// Bytes of a preview block in a library file: a Rect and 64 x 64 pixels of 32 bits, big-endian.
constexpr int32_t kLibraryPreviewBytes = 8 + 64 * 64 * 4;

// Live scripts: directory entries whose creation time is not 0.
int16_t library_script_count(const script_library* library);
// The directory index of the n-th live script (from 0), -1 when there are fewer.
int16_t nth_library_script(const script_library* library, int16_t n);
// The script's name (length-prefixed, into at least 32 bytes) and whether it has a preview; false for an
// index that is no entry.
bool get_library_script_name(const script_library* library, int16_t index, unsigned char* name,
                             bool* has_preview);
// Whether a file offset read from the library names a preview slot: slot 0, 1 or 2 of a block past the
// header area and below the block count.
bool library_preview_slot_valid(const script_library* library, uint32_t offset);
// Reads the script's preview block into the handle (at least kLibraryPreviewBytes) in host order; false
// when the script has none, its slot offset is damaged or the file ends before the block does.
bool read_library_script_preview(script_library* library, int16_t index, Handle handle);
// Stores the preview (a Rect and 4096 32-bit pixels in host order) in the script's slot, taking a free slot
// (carving three from a new block when none is free) when it has none. False when no block is free, the
// script's slot offset is damaged or the file refuses the write; then the library is as before.
bool write_library_script_preview(script_library* library, int16_t index, Handle handle);
// The handle itself when it holds 4 bytes a pixel for its Rect; otherwise a new handle with each 16-bit
// pixel (5 bits a component) widened to 32 bits (each component times 33, shifted right by 2), the old one
// freed. A 16-bit preview must have at most 4096 pixels and hold all of them. Null (the old one freed) when
// memory is short or the block holds neither form whole.
Handle convert_preview_to_32_bits(Handle handle);

// Earlier names of the calls above.
inline int16_t count_library_scripts(const script_library* library) {
    return library_script_count(library);
}
inline int16_t library_script_index(const script_library* library, int16_t n) {
    return nth_library_script(library, n);
}
inline Handle convert_preview_to_32bit(Handle handle) {
    return convert_preview_to_32_bits(handle);
}
