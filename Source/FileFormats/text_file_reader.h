#pragma once
// Small text files read whole into one block, optionally after asking the user for them, and handed out
// line by line: colour sets, the mixer's files, the texts of the splash and welcome windows. There is one
// text at a time: a caller reads, walks and frees its text before anything else reads another. Lines end
// at CR or LF; a run of them ends one line, so empty lines inside the text are not returned.
#include <cstddef>
#include <cstdint>

#include "FileFormats/saved_sf_state.h"

// The open dialog the reader asks with: the shell's ask_open_file, installed by the shell's hooks (the
// dialog lives above this folder).
using text_file_dialog_proc = bool (*)(FSSpec* spec, OSType* type, ConstStringPtr prompt, int16_t type_count,
                                       const OSType* types, void* unused6, void* unused7, folder_location* memory);
void set_text_file_dialog(text_file_dialog_proc proc);

enum text_read_result : int16_t {
    text_read_ok = 0,
    text_read_cancelled = 1,
    text_read_no_memory = 2,
    text_read_cannot_open = 3,
};

// Reads the file whole. With a prompt the open dialog asks (types: the type alone when only_this_type,
// else 'TEXT' and the type) starting in the SavedSFState slot, and the choice is copied back into name
// (at least 64 bytes, length-prefixed), volume and folder_id; without one they name the file.
text_read_result read_text_file(unsigned char* name, int16_t* volume, int32_t* folder_id, ConstStringPtr prompt,
                                OSType type, int16_t slot, bool only_this_type);
// read_text_file for colour set files: type 'PCST', 'TEXT' files offered too.
text_read_result read_text_file_pcst(unsigned char* name, int16_t* volume, int32_t* folder_id,
                                     ConstStringPtr prompt, int16_t slot);
// The next line with a terminating zero into buffer of capacity bytes: 0, or 1 when no line is left (or
// the buffer has no room at all). A line longer than capacity - 1 is cut there and its rest skipped.
int16_t next_text_line(char* buffer, size_t capacity);
// Back to the start; then, when the whole text and its terminating zero fit in length bytes, copies them
// and answers 0, else 1.
int16_t copy_whole_text(char* buffer, int32_t length);
void rewind_text();
void free_text_file();
// The file's length in bytes; 0 when it cannot be opened.
int32_t get_text_file_length(ConstStringPtr name, int16_t volume, int32_t folder_id);
