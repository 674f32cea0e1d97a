#pragma once
// Library block files: the files of the image portfolio, pattern and nozzle libraries. The file is a
// 164-byte header followed by blocks of 57600 bytes. A record block holds a chain of records (type, span,
// size, data) that fills it exactly, unused room kept as 'FREE' records; a tile block holds 120 x 120
// pixels; free blocks are chained from the header. Items are 'FLOT' records whose attribute records
// (thumbnail, frisket), child items and tile blocks are referred to by block and offset. All numbers are
// big-endian. A file whose header, chains or references do not hold together is refused whole (message
// 19), so nothing is ever read or written past the file or another record.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Platform/DAR32_14/dar_types.h"

constexpr int32_t kLibraryHeaderSize = 164;
constexpr int32_t kLibraryBlockSize = 57600;
constexpr int16_t kLibraryTileSide = 120; // a tile block's pixels: 120 rows of 120
constexpr int32_t kLibraryRecordHead = 12;
// The largest record data that one record block holds.
constexpr int32_t kLibraryMaxRecordData = kLibraryBlockSize - 8 - kLibraryRecordHead;
constexpr OSType kLibraryItemRecordType = 0x464C4F54; // 'FLOT'
constexpr OSType kLibraryFreeRecordType = 0x46524545; // 'FREE'
constexpr OSType kLibraryThumbnailType = 0x50494354;  // 'PICT': 32 x 32 pixels
constexpr OSType kLibraryFrisketType = 0x46534B54;    // 'FSKT'
constexpr uint32_t kLibraryItemGroup = 0x1;           // an item of child items
constexpr uint32_t kLibraryItemTopLevel = 0x10;       // a named item of the library's list
constexpr int16_t kLibraryThumbnailSide = 32;
constexpr int16_t kLibraryItemNameMax = 31;

// Where a record lies: block -1 for none.
struct library_position {
    int32_t block = -1;
    int32_t offset = 0;
    friend bool operator==(const library_position&, const library_position&) = default;
};

struct library_file {
    Str255 name;
    int16_t vRefNum;
    int32_t dirID;
    int16_t ref;    // the file's data, open while is_open
    bool read_only; // the file or its folder is locked
    bool is_open;
    OSType file_type; // as the header gives it
    int32_t block_count;
    int32_t item_count;                 // top-level items
    std::vector<int32_t> record_blocks; // in chain order
    std::vector<int32_t> free_blocks;   // in chain order
    size_t scan_block;                  // next_library_record's place: an index of record_blocks
    int32_t scan_offset;
    std::vector<uint8_t> cache; // one record block as read, its number in cache_block (-1: none)
    int32_t cache_block;
    bool damage_reported;
};

// An item record ('FLOT') as it is stored: flags, a group's child count or a picture's tile rows, the tile
// columns, the frisket and thumbnail attribute records, the name (at most 31 characters), the picture's
// size, four values of the library's own (a pattern's tiling, a nozzle's grid), then the children or the
// rows x columns tile blocks.
struct library_item_record {
    uint32_t flags = 0;
    uint16_t count = 0;
    uint16_t columns = 0;
    library_position frisket;
    library_position thumbnail;
    uint8_t name[32] = {};
    int32_t width = 0;
    int32_t height = 0;
    uint32_t settings[4] = {};
    std::vector<library_position> children;
    std::vector<int32_t> tiles;
};
constexpr int32_t kLibraryItemRecordFixed = 80;
constexpr int32_t kLibraryItemNameField = 24; // the name's 32 bytes within the record

// The record from its stored bytes; false when the bytes do not hold one (counts past the data, a name
// too long, a picture whose tile grid does not cover its size).
bool parse_library_item_record(const uint8_t* data, int32_t size, library_item_record* item);
std::vector<uint8_t> library_item_record_bytes(const library_item_record& item);

// Deletes a file of that name and makes it an empty library: header, one record block with one 'FREE'
// record, creator 'RUVI'. The old file is replaced only once the new one is whole. False when it cannot be
// made or the name is not one file name.
bool create_library_file(ConstStringPtr name, int16_t vRefNum, int32_t dirID, OSType file_type);
// Opens the file read-write, or read-only when it or its folder is locked; null when it cannot be opened
// or the name is not one file name. A file that is not a whole library is refused with message 19.
[[nodiscard]] library_file* open_library_file(ConstStringPtr name, int16_t vRefNum, int32_t dirID);
// Closes the record's file when it is open and frees the record; null is ignored.
void close_library_file(library_file* library);
bool write_library_header(library_file* library);

// The item records in file order: each call gives a copy of the next one (not 'FREE') in a new block, with
// its type and position; null at the end.
void rewind_library_scan(library_file* library);
Handle next_library_record(library_file* library, OSType* type, library_position* at);
// The record at a position as a copy, or null when no record starts there.
Handle read_library_attr_record(library_file* library, library_position at, OSType* type);
// Adds a record; block -1 when it cannot be added (too large, no room, a read-only file).
library_position add_attr_record(library_file* library, int32_t size, const void* data, OSType type);
// Marks the record 'FREE'; its room is taken by the next record added that fits.
bool free_library_attr_record(library_file* library, library_position at);
// Writes a record's data back in place; the size must be the record's own.
bool rewrite_library_record(library_file* library, int32_t block, int32_t offset, const void* data,
                            int32_t size, OSType type);

// The named top-level item as a copy (its position in *at), or null; its position (block -1 when absent).
Handle find_library_item(library_file* library, ConstStringPtr name, library_position* at = nullptr);
library_position locate_library_item(library_file* library, ConstStringPtr name);
// The item at a position with its attribute records, tiles and children; with top_level the item count is
// lowered and the header written.
bool delete_library_item_at(library_file* library, library_position at, bool top_level);
// The first top-level item of that name.
bool delete_library_item(library_file* library, ConstStringPtr name);
// The 32 x 32 pixels (native 32-bit values) of the named item's thumbnail, or null.
Handle get_library_item_thumbnail(library_file* library, ConstStringPtr name);
// A selector cell of side x side pixels (a Rect, then 0x00rrggbb pixels) from the middle of the named item's
// thumbnail; null without one, or for a side outside 1..32.
// The side of the selectors' cells: a thumbnail's middle.
constexpr int16_t kLibraryCellSide = 30;
Handle library_item_cell(library_file* library, ConstStringPtr name, int16_t side);
// The names of the top-level items in record order.
std::vector<std::vector<uint8_t>> library_item_names(library_file* library);

// Ensures n free blocks, growing the file; takes one (-1 when none can be had); gives one back.
bool reserve_library_blocks(library_file* library, int32_t n);
int32_t alloc_library_block(library_file* library);
bool free_library_block(library_file* library, int32_t block);
// The 120 x 120 pixels of a tile block, as native 32-bit values.
bool read_library_tile_block(library_file* library, int32_t block, uint32_t* pixels);
bool write_library_tile_block(library_file* library, int32_t block, const uint32_t* pixels);

// Stores a picture (width x height native 32-bit pixels, row_pixels apart) as a new top-level item of that
// name with its thumbnail, replacing an item of that name; the four settings are the library's own. False,
// with nothing of it left in the file, when it cannot be stored whole.
bool store_library_picture_item(library_file* library, ConstStringPtr name, int32_t width, int32_t height,
                                const uint32_t* pixels, int32_t row_pixels, const uint32_t settings[4]);
// The pixels of a picture item (width x height, row by row); false when it is no picture or a tile cannot
// be read.
bool read_library_picture_item(library_file* library, library_position at, library_item_record* item,
                               std::vector<uint32_t>* pixels);
