#pragma once
// Script library files: many recorded scripts in one file of 64 KiB blocks (type 'P4SD', creator 'RUVI').
// The header area (header, directory, link table, allocation bitmap) is kept in memory in host order while
// the library is open; everything on disk is big-endian.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

constexpr int32_t kScriptLibraryBlockSize = 65536;
constexpr int32_t kScriptLibraryHeaderSize = 30;
constexpr int32_t kScriptLibraryEntrySize = 52;
constexpr int32_t kScriptLibraryBitmapSize = 8192;

struct script_library {
    script_library* next;
    script_library* prev;
    int16_t ref;        // the open file
    int8_t permission;  // 1 read, 3 read and write
    Handle header_area; // header_blocks x 64 KiB, host order
    bool dirty;
    int32_t reference_count;
    int16_t vRefNum;
    int32_t dirID;
    Str255 name;
};

// The header fields, as kept in the header area.
struct script_library_header {
    uint16_t entry_count;
    uint16_t capacity;
    uint16_t link_count;
    uint16_t header_blocks;
    uint16_t block_count;
    uint32_t directory_offset;
    uint32_t link_table_offset;
    uint32_t bitmap_offset;
    uint32_t first_free_link;
    uint32_t first_free_preview;
};
bool get_script_library_header(const script_library* library, script_library_header* header);

// Opens a library (permission 1 read, 3 read and write); an open library of the same name and place is
// returned again. Null when the file cannot be opened (no message) or is damaged (script error 2 to 9).
script_library* open_script_library(ConstStringPtr name, int16_t vRefNum, int32_t dirID, int16_t permission);
// Creates an empty library file (replacing any file of that name): 0 or a file-system error code.
OSErr create_script_library(int16_t vRefNum, int32_t dirID, ConstStringPtr name);
// Writes the header area back when changed, closes the file and frees the record.
void close_script_library(script_library* library);
// Writes the header area back when changed.
void flush_library_header(script_library* library);
