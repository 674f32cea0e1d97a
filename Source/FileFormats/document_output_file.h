#pragma once
// Creating the file a document is saved into: every writer of a document starts here.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct canvas;

// Creates the canvas's file (its volume, folder and name) anew with the type and creator and opens it for
// writing into file_stream. bytes_needed is what the save will write; when the file exists its present
// length is counted as free. Reports message 20 (not enough free space), 21 (cannot create), 18 (too many
// files open) or 19 (another open failure) and answers false.
bool create_output_file(const canvas* document, int32_t bytes_needed, OSType file_type, OSType creator);
