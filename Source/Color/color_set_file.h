#pragma once
// Colour set files: the text form (extension ".PCS", type 'PCST', creator 'RUVI') of the current colour
// set. Each line is either a keyword line or a colour line, keywords and tags in any case:
//   ROWS 10 / COLS 10 / WIDTH 36 / HEIGHT 32 / TEXTHEIGHT 18 / MODIFIED 0 / SPACING 2
//   R: 255, G:000, B:000 [AR: 255, AG: 0, AB: 0] [HV:0.25, SV:0.00, VV:0.10] Cadmium Red
// The bracketed parts are optional; the name is the rest of the line (at most 63 characters kept). The
// set lives from one run to the next in its working copy, the contents manager's item 14.
#include <cstddef>
#include <cstdint>

#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_types.h"

// How the colour set reaches the text of its files and the file dialogs: the file formats' text reader
// and the shell's save dialog, which lie above this folder and are installed by the shell's hooks. There
// is one text at a time, as that reader keeps it.
struct color_set_text_reader {
    // Without a prompt reads the named file (length-prefixed, in a buffer of at least 64 bytes) whole;
    // with one the open dialog asks for the file and its name, volume and folder are copied back. 0 read,
    // 1 cancelled, 2 no memory, 3 cannot open.
    int16_t (*read)(unsigned char* name, int16_t* volume, int32_t* folder, ConstStringPtr prompt);
    // The next line, zero-terminated, into capacity bytes: 0, or 1 when no line is left.
    int16_t (*next_line)(char* buffer, size_t capacity);
    void (*rewind)();
    void (*release)();
    // The save dialog for a 'PCST' file: the chosen file into spec; false when cancelled.
    bool (*ask_save)(FSSpec* spec, ConstStringPtr prompt, ConstStringPtr default_name);
};
void set_color_set_text_reader(const color_set_text_reader& reader);

// Messages of string list 1.
constexpr int16_t kColorSetFileUnreadable = 605; // ^3 the file name: unreadable, or its layout too large
constexpr int16_t kColorSetLineUnreadable = 294; // ^1 the number of the line that is not understood

// Replaces the current colour set with the named file in the folder (a null name: the file the open
// dialog chooses, which then becomes the working copy). A modified set is first saved into the working
// copy (not while a script plays) and alert 545 asks whether to replace it, keep it or append. A file
// that cannot be read (message 605), has a line that is not understood (message 294, its line number) or
// finds no memory for its block (message 11) leaves the current set as it was; rows and columns are held
// to 1..1024 and the swatch size to 1..256; a layout of more than 16000 swatches (message 605) is taken
// over all the same and answers false. True when the set was replaced or appended to.
[[nodiscard]] bool read_color_set(ConstStringPtr name, int16_t volume, int32_t folder);
// Adds the colours of the file (a null name: the open dialog's) to the current set, recording "add_color"
// for each; keyword lines and lines that start with no word are passed over. Nothing while the set is
// locked (unless a script plays); a line not understood stops there with message 294, the colours added
// before it kept.
bool append_color_set(ConstStringPtr name, int16_t volume, int32_t folder);
bool append_color_set_from_dialog();
// Writes the set into the working copy, or (false) into the file the save dialog chooses. False when
// cancelled or the file cannot be written. The modified flag stays as it is; the sort type becomes 0.
bool write_color_set(bool to_working_copy);
// Writes the set as the named file in the folder, with the lines ending CR LF.
bool write_color_set_file(int16_t volume, int32_t folder, ConstStringPtr name);
// The Open Swatch Set command: read_color_set through the open dialog; when it succeeds, "open_color_set"
// is recorded with the working copy's name.
bool open_color_set_with_dialog();
void record_open_color_set();
// Where the working copy lives: its name (256 bytes), volume and folder; false before the contents
// manager knows them.
bool color_set_working_copy(unsigned char* name, int16_t* volume, int32_t* folder);
