#pragma once
// Thin wrappers around the window layer's file dialogs, with a remembered folder per caller, and the
// conversion between folder paths and folder locations.
#include <cstdint>

#include "Platform/DAR32_14/dar_files.h"

// The file dialogs' default folder, whose addresses start-up hands to the window layer.
extern int32_t dialog_default_folder_id;
extern int16_t dialog_default_volume; // the volume reference negated

// A remembered folder: folder id, then the volume reference negated (0: nothing remembered).
struct folder_location {
    int32_t folder_id;
    int16_t negated_volume;
};

bool ask_open_file(FSSpec* spec, OSType* type, ConstStringPtr prompt, int16_t type_count, const OSType* types,
                   void* unused6, void* unused7, folder_location* memory);
bool ask_save_file(FSSpec* spec, OSType* type, ConstStringPtr prompt, ConstStringPtr default_name, void* unused5,
                   void* unused6, OSType offered_type, folder_location* memory);
// 0 on success, the drive type for a drive that is neither fixed nor network, or the failing step's code.
int16_t folder_path_to_location(folder_location* location, ConstStringPtr path);
// The folder's full path as a length-prefixed string ending in the path separator; cleared when there is none.
void location_to_folder_path(const folder_location* location, unsigned char* out);
