#pragma once
// A built brush packed into one block with its dab picture sets, every reference inside it an offset from
// the block's start, so that the block can be kept in the pre-built brush file and used again later.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

// The engine's dab picture set as it lies in memory: 22 bytes of the engine's, k, and k x k pictures in
// use. Each picture is the engine's block: rows, columns, origin row and origin column (16-bit each),
// then rows x columns bytes.
constexpr int kSetPictures = 64;
struct DabPictureSet {
    uint8_t engine[22];
    int16_t k;
    Ptr pictures[kSetPictures];
};

// The block: the variant (680 bytes), the offset of the set table, the set count, the two values of the
// sets, a zero, the table of set offsets, then each set (its 280-byte header whose picture entries hold
// the offsets of its slots, k x k slots holding the offsets of the pictures, then the pictures).
constexpr int32_t kPackedVariantBytes = 680;
constexpr int32_t kPackedSetTable = 692;
constexpr int32_t kPackedSetHeader = 280;
constexpr int32_t kPictureHeader = 8;

// Bytes a picture of the engine's takes: its header and its samples; 0 for a damaged one.
int32_t dab_picture_bytes(const uint8_t* picture, int32_t available);

// Packs the current variant with the current brush's sets. When the brush lives in a packed block
// already, that block is taken and refreshed (*reused set). Null when memory is refused, a set is damaged
// or the packed size differs from the size worked out (the message says so).
Handle pack_current_brush(bool* reused);
// Makes the block the current brush: every offset and size is checked against the block first; false
// (nothing changed) for a block that does not hold what it says.
bool unpack_brush(Handle block);
// The sets made by the last unpack are freed with the block they point into.
void release_packed_brush();

// After an unpack: gives the engine the dab the block carried (the static bristle texture) instead of
// building it; false when the block carried none.
bool take_engine_dab();

class TQXString;
// Keeps the current brush packed in the pre-built brush file under the variant file's path (asking first,
// alert 3, when its dab still has to be built). 0 when kept or nothing is to be kept, 1 when it could not be.
int16_t store_current_brush(const TQXString& path);
// Makes the brush kept under the path current. An older entry, or a block that does not hold what it says,
// is removed and the variant is read from its files and built afresh; a block that cannot be read is
// reported (message 11) and the variant read from its files too. 0 when the kept brush was taken.
int16_t load_prebuilt_brush(const TQXString& path);
