#pragma once
// The mixer file: the pad's view, background, size and every pixel. A short text header of lines ended by
// a single line feed, then the raw pixels, top row first, 4 bytes a pixel most significant first
// (coverage, red, green, blue); the block starts right after the data line's line feed, so its bytes may
// be anything, line ends included.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_types.h"

// The file dialogs of the mixer's files, which the shell above this folder gives: the chosen file into
// spec; false when cancelled (or when no dialog is installed). slot is the SavedSFState slot.
struct mixer_file_dialogs {
    bool (*ask_open)(FSSpec* spec, ConstStringPtr prompt, int16_t type_count, const OSType* types,
                     int16_t slot) = nullptr;
    bool (*ask_save)(FSSpec* spec, ConstStringPtr prompt, ConstStringPtr default_name, OSType type,
                     int16_t slot) = nullptr;
};
void set_mixer_file_dialogs(const mixer_file_dialogs& dialogs);
const mixer_file_dialogs& get_mixer_file_dialogs();

// Reading results, as the text files' reader gives them.
enum mixer_read_result : int16_t {
    mixer_read_ok = 0,
    mixer_read_cancelled = 1,
    mixer_read_no_memory = 2,
    mixer_read_cannot_open = 3,
};

constexpr OSType kMixerFileType = four_cc("SCRT");
constexpr OSType kMixerCreator = four_cc("RUVI");

// 1 written, 0 failed. An old file of that name stays whole until the new one is complete.
uint8_t write_mixer_file(ConstStringPtr name, int16_t volume, int32_t folder);
// Reads the named file (or, when that cannot be read, the default mixer file of the same folder) into
// the pad; with a null name the user chooses the file.
int16_t read_mixer_file(ConstStringPtr name, int16_t volume, int32_t folder);
// read_mixer_file's work on a file's bytes.
void read_mixer_bytes(const uint8_t* bytes, size_t size);
int16_t save_mixer_pad_as();

// A file's whole bytes (at most limit of them); false when it cannot be opened or is larger.
bool read_whole_mixer_file(const FSSpec& spec, size_t limit, std::vector<uint8_t>& bytes);
// The default file names of the mixer pad (string 73) and its swatches (string 74) of string list 3.
void mixer_default_name(unsigned char* out, int16_t index);
