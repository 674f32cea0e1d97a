#pragma once
// Creating the file a document is saved into: every writer of a document starts here. The document's
// file is never written in place: the writer streams into a new temporary file beside it, and only a
// save that wrote every byte takes the old file's place (file_replacement of the window layer: the old
// file's mode and owner are kept, a link at the document's name is saved through, and the file and its
// folder are synced), so a failed or interrupted save leaves the old file whole.
#include <cstdint>
#include <string>

#include "Platform/DAR32_14/dar_types.h"

struct canvas;

// Creates the temporary file for the canvas's file (removing one that a killed save left) with the type
// and creator, and opens it for writing into file_stream. bytes_needed is what the save will write (the
// old file stays until the end, so its length is not counted as free). Reports message 20 (not enough
// free space), 21 (cannot create), 18 (too many files open) or 19 (another open failure) and answers
// false, leaving nothing behind.
[[nodiscard]] bool create_output_file(const canvas* document, int32_t bytes_needed, OSType file_type,
                                      OSType creator);

// The path of the temporary file of the pending save, for writers that write it by its path; false
// without a pending save.
[[nodiscard]] bool output_file_path(std::string* path);

// Ends the save begun by create_output_file, after the writer closed file_stream's file. written: every
// byte reached the file; the temporary file then replaces the document's file and the answer is true.
// Otherwise, or when the replacement fails, the temporary file is deleted and the answer is false (the
// caller reports). Nothing happens, false, without a pending save.
[[nodiscard]] bool finish_output_file(bool written);
