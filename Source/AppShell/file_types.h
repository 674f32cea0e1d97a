#pragma once
// The table of file types the program knows: four-character type, up to two upper-case extensions and a
// display name filled at start-up from the localisation library. Ended by an entry whose type is 0.
#include <cstdint>

struct file_type_entry {
    uint32_t type;
    char extension[9];
    char second_extension[6];
    char display_name[50];
    uint8_t padding[3];
};

constexpr int kFileTypeCount = 52;

// The table itself (kFileTypeCount entries and the ending one); the first entry is the native document type.
file_type_entry* file_type_table();

// Sets *type from the extension of a length-prefixed file name, unless *type is already a known type.
void find_file_type_entry(const unsigned char* name, uint32_t* type);
