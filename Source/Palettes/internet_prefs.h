#pragma once
// The internet preferences: 'INET' 1 "Internet Prefs" of the preferences file, 388 bytes kept as the
// program sees them (an option value, a folder path text, and two length-prefixed strings, the second the
// name the library file dialog gives a new document). Read at start-up, written when they are set.
#include <cstdint>

#include "AppShell/file_dialogs.h"

constexpr int32_t kInternetPrefsBytes = 388;

struct internet_prefs {
    uint32_t option = 0;             // the preferences dialog's option value
    char folder_path[256] = {};      // zero-terminated
    unsigned char text[64] = {};     // length-prefixed, at most 63
    unsigned char doc_name[64] = {}; // length-prefixed, at most 63; default item 37 of string list 400
};

// The record from its 388 bytes (a string's length clamped to 63, the path ended within its field), and
// back.
internet_prefs read_internet_prefs(const uint8_t* bytes);
void write_internet_prefs(const internet_prefs& prefs, uint8_t* bytes);

// Start-up: 'INET' 1 of the preferences file, or, when it is missing or shorter than the record, a zero
// record whose document name is item 37 of string list 400. The folder path becomes a folder location.
void load_internet_prefs(int16_t prefs_file);
// Writes the record as 'INET' 1 "Internet Prefs" into the preferences file (the old one replaced).
void save_internet_prefs(int16_t prefs_file);
void get_internet_prefs(internet_prefs* out);
// Copies the record in and saves it.
void set_internet_prefs(int16_t prefs_file, const internet_prefs& prefs);
// The folder the record's path names (zero when it names none).
folder_location internet_prefs_folder();
