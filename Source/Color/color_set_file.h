#pragma once
// Colour set files: the text form (extension ".PCS", type 'PCST') read in place of the current colour
// set. Each line is either a keyword line or a colour line, keywords and tags in any case:
//   ROWS 10 / COLS 10 / WIDTH 36 / HEIGHT 32 / TEXTHEIGHT 18 / MODIFIED 0 / SPACING 2
//   R: 255, G:000, B:000 [AR: 255, AG: 0, AB: 0] [HV:0.25, SV:0.00, VV:0.10] Cadmium Red
// The bracketed parts are optional; the name is the rest of the line (at most 63 characters kept).
#include <cstddef>
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

// How the colour set reaches the text of its files: the file formats' text reader, which lies above this
// folder and is installed by the shell's hooks. There is one text at a time, as that reader keeps it.
struct color_set_text_reader {
    // Reads the named file (length-prefixed, in a buffer of at least 64 bytes) whole: 0 when read.
    int16_t (*read)(unsigned char* name, int16_t* volume, int32_t* folder);
    // The next line, zero-terminated, into capacity bytes: 0, or 1 when no line is left.
    int16_t (*next_line)(char* buffer, size_t capacity);
    void (*rewind)();
    void (*release)();
};
void set_color_set_text_reader(const color_set_text_reader& reader);

// Messages of string list 1.
constexpr int16_t kColorSetFileUnreadable = 605; // ^3 the file name: unreadable, or its layout too large
constexpr int16_t kColorSetLineUnreadable = 294; // ^1 the number of the line that is not understood

// Replaces the current colour set with the named file in the folder, frees the old set's block and
// shows the new layout on the colour set palette's elements. A file that cannot be read (message 605)
// or has a line that is not understood (message 294, its line number) leaves the current set as it was;
// a layout of more than 16000 swatches (message 605) is taken over all the same and answers false. A
// null name reads nothing: the file dialog is the Open Color Set command's.
[[nodiscard]] bool read_color_set(ConstStringPtr name, int16_t volume, int32_t folder);
