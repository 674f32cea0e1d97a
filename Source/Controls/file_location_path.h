#pragma once
// Native paths of file references (FSSpec records), for code that hands paths to the core library.
#include <cstdint>

#include "Platform/DAR32_14/dar_files.h"
#include "Platform/Tollix/tollix_string.h"

struct canvas;

// Writes the full path of the FSSpec (at most 1023 characters) into path. 0 on success; dirNFErr
// for an unknown volume or folder or a name that is not one name in the folder, bdNamErr when the path does
// not fit the string (path is then left empty).
int16_t file_spec_to_path(const FSSpec& spec, TQXString& path);
// The program's own file path up to its last separator, with name appended. False (path cut where the
// room ended) when the string cannot hold it.
bool make_app_folder_path(const char* name, TQXString& path);
// Where a document's file is kept: its volume, folder and name.
void copy_file_spec_fields(const canvas* document, FSSpec* spec);
