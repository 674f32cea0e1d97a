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
[[nodiscard]] script_library* open_script_library(ConstStringPtr name, int16_t vRefNum, int32_t dirID,
                                                  int16_t permission);
// Creates an empty library file (replacing any file of that name): 0 or a file-system error code.
[[nodiscard]] OSErr create_script_library(int16_t vRefNum, int32_t dirID, ConstStringPtr name);
// Writes the header area back when changed, closes the file and frees the record.
void close_script_library(script_library* library);
// Writes the header area back when changed; the file's error when it cannot (the area stays changed).
OSErr flush_library_header(script_library* library);

// A directory entry, in host order.
struct script_library_entry {
    unsigned char name[32]; // a length byte (at most 31) and the characters
    uint16_t first_link;    // offsets in the header area of the chain's first and last links, 0 when none
    uint16_t last_link;
    uint32_t length;  // bytes of the script
    uint32_t preview; // file offset of the preview slot, 0 when none
    uint16_t made;
    uint16_t flags; // entry_being_written while a session writes the script
    uint32_t date;  // seconds; 0 marks a free entry
};
constexpr uint16_t entry_being_written = 0x100;

// Directory entries. Indices below 0 or not below the entry count are refused with script error 12.
int16_t new_library_entry(script_library* library); // -1 when the directory is full
void delete_library_entry(script_library* library, int16_t index);
bool get_library_entry(const script_library* library, int16_t index, script_library_entry* out);
bool put_library_entry(script_library* library, int16_t index, const script_library_entry* entry);
void set_library_script_name(script_library* library, int16_t index, ConstStringPtr name);
void set_library_entry_flags(script_library* library, int16_t index, uint16_t bits);
void clear_library_entry_flags(script_library* library, int16_t index, uint16_t bits);
// The first used entry with that name, or -1.
int16_t find_library_script(const script_library* library, ConstStringPtr name);
// Frees the script's blocks and links and sets its length to 0, keeping name, date and flags.
void empty_library_script(script_library* library, int16_t index);

// Blocks and links. A block number not below the block count is refused with script error 11, a link
// offset outside the link table with error 14.
uint16_t allocate_library_block(script_library* library); // 0 when none is free
void free_library_block(script_library* library, uint16_t block);
[[nodiscard]] OSErr read_library_block(script_library* library, uint16_t block, Handle buffer);
[[nodiscard]] OSErr write_library_block(script_library* library, uint16_t block, Handle buffer);
// Ends entry index's chain with a new link holding the block; false (error 13) without a free link.
bool append_library_block(script_library* library, int16_t index, uint16_t block, uint16_t* link);
bool get_library_link(const script_library* library, uint16_t link, uint16_t* next, uint16_t* block);
bool set_library_link(script_library* library, uint16_t link, uint16_t next, uint16_t block);
void free_library_link(script_library* library, uint16_t link);
