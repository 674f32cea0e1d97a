#pragma once
// Art-material library files: the open file behind a paper, pattern, nozzle or image library. The block
// structure inside the file is read and written by the library code that holds the record.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct library_file {
    Str255 name;
    int16_t vRefNum;
    int32_t dirID;
    int16_t ref;    // the file's data, open while is_open
    bool read_only; // the file or its folder is locked
    bool is_open;
};

// Opens the file read-write, or read-only when it or its folder is locked; null when it cannot be opened
// or the name is not one file name.
[[nodiscard]] library_file* open_library_file(ConstStringPtr name, int16_t vRefNum, int32_t dirID);
// Closes the record's file when it is open and frees the record; null is ignored.
void close_library_file(library_file* library);
