#pragma once
// Shared between the window layer's file sources; not for callers outside the layer.
#include <string>

#include "Platform/DAR32_14/dar_files.h"

// The layer's result code for an errno value.
OSErr errno_to_oserr(int error);
// The path of a single name in a known folder (bdNamErr for a name that is not one name).
OSErr spec_path_checked(int16_t vRefNum, int32_t dirID, ConstStringPtr name, std::string& path);
void write_finder_info(const std::string& path, OSType type, OSType creator);
// True while the file is open through open_file.
bool is_path_open(const std::string& path);
// Gives an open descriptor of the file at path a reference of the file calls, which then owns it
// (permission as for open_file; the descriptor must allow it).
OSErr adopt_open_file(int fd, const std::string& path, int8_t permission, int16_t* refNum);
