#pragma once
// The script chooser: one modal dialog that lists the scripts of the current storage by name, returns
// the one the user picks and deletes scripts.
#include <cstdint>
#include <vector>

#include "Platform/DAR32_14/dar_types.h"

// One listed script: its number (library index or 'RECS' id), its shown name and its directory flags.
struct script_choice {
    int16_t number;
    unsigned char name[64]; // length-prefixed, at most 63 characters
    uint16_t flags;
};

// Dialog and items of the chooser.
constexpr int16_t kChooserDialog = 57;
constexpr int16_t kChooserChoose = 1;
constexpr int16_t kChooserCancel = 2;
constexpr int16_t kChooserDelete = 3;
constexpr int16_t kChooserInfo = 4;
constexpr int16_t kChooserLibrary = 5;
constexpr int16_t kChooserImport = 8;
constexpr int16_t kChooserExport = 9;
constexpr int16_t kChooserList = 6;
constexpr int16_t kChooserSize = 7;
constexpr int16_t kChooserDoubleClick = 20;

// Names compared byte by byte as signed values; a name that begins another comes first.
bool script_name_before(const unsigned char* a, const unsigned char* b);
// The scripts of the current storage, sorted by name. The script being recorded into the library is
// listed under string 533 of string list 1.
std::vector<script_choice> stored_script_choices();

// The same, in storage order: library directory order, or the file order of the 'RECS' resources.
std::vector<script_choice> scripts_in_storage_order();
// The first script in storage order (library index or first 'RECS' resource), -1 when there is none.
int16_t first_stored_script();

// Runs the chooser; the chosen script's number, or -1 when cancelled. title 157 or 158 takes the title
// from that item of string list 400; button_text, when not -1, is the item of string list 1 that names
// the choose button.
int16_t choose_script(int16_t button_text, int16_t title);

// Asks the new script's name (dialog 58; a name in use is replaced only when the user answers the question
// with its first button) and stores an empty script under it, with a blank preview in a library; false
// when the user cancelled or nothing could be stored. number receives the new script's number.
bool new_empty_script(int16_t* number);

// Dialog 84 with the script's name, size, artist and start date and time (items 2 to 5); a beep and no
// dialog when its first six tokens do not hold both an artist_name and a start_time.
void show_script_info(const unsigned char* name);
// Asks for a text file and writes the script into it as a text script; false when cancelled or not written.
// The file is written beside the chosen one and then put in its place.
bool export_script_text(int16_t number);
// Asks for a text file and the new script's name (dialog 58, item 3; a name in use is replaced only after
// alert 83 is answered with 1), then compiles the file into a new script under that name; a failed
// compile leaves no script. False when the user cancelled the name dialog. changed (may be null) is set
// once a name was accepted, since the stored scripts then differ.
bool import_text_script(bool* changed = nullptr);

// Removes the script of that name from the current storage: a library entry, or the 'RECS' resource with
// its 'SESP' and the 'RECC' continuations of the following ids. A library script that the script list
// shows stays, and so does any script that a playback is reading.
void delete_script(const unsigned char* name);

// True when a playback reads script number of the current storage.
bool script_read_by_playback(int16_t number);

// Lets the user choose a script library file or make a new one (prompt string 179 of string list 1); a
// file of type 'P4SD' with less than 1000 bytes of data is made an empty library, and a 'P4SD' file then
// becomes the current script library. True when a file was chosen.
bool choose_script_library_file();
// What every way of choosing a script library file does with the file: one of type 'P4SD' with less than
// 1000 bytes of data is made an empty library, then script_library_chosen follows. False when the file
// cannot be read or that library could not be made.
bool use_chosen_script_library_file(ConstStringPtr name, int16_t vRefNum, int32_t dirID);
// What follows the choice of a script library file: a library ('P4SD') that opens becomes the current
// one, the old one is closed when no session uses it, and the script list, which showed a script of the
// old library, is emptied. Anything else changes nothing.
void script_library_chosen(ConstStringPtr name, int16_t vRefNum, int32_t dirID, bool is_library);
