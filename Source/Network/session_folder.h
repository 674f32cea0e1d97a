#pragma once
// The session folder: where the files of a session live on this copy (files the others send, the
// session's script library, documents the others' tokens open or save). While a session runs, file names
// read from played tokens name files in this folder: only the last component of a recorded path is kept,
// and it must be one plain name, so that nothing another user sends reaches any other folder.
#include <cstdint>
#include <string>

#include "Platform/DAR32_14/dar_files.h"

// The folder's name inside the program's per-user support folder.
constexpr const char* kSessionFolderName = "Network Session";
// The session's script library there, which no token or sent file may name.
constexpr const char* kSessionScriptLibraryName = "Session Scripts";

struct network_folder {
    bool on = false; // set while a session runs
    int16_t vRefNum = 0;
    int32_t dirID = 0;
};
extern network_folder network_file_folder;

// Makes the folder (private to the user) when missing and turns the flag on; false when it cannot be had.
bool open_network_file_folder();
// Removes the session's script library from the folder (the session has closed it): its tokens belong to
// that session only.
void remove_session_script_library();
// Turns the flag off; the folder and the files the others sent stay.
void close_network_file_folder();
// The folder's full path, empty while the flag is off.
std::string network_file_folder_path();

// The one name a recorded path (length-prefixed, as tokens hold it) stands for in the session folder:
// the part after its last '/', '\' or ':'. Empty when that is no plain name ("", ".", ".."), is longer
// than a document's name holds or is the session's script library.
std::string session_leaf_name(const std::string& recorded);
// The file of the session folder that `recorded` names; false while no session folder is open or when
// the path gives no plain name.
bool session_file_spec(ConstStringPtr recorded, FSSpec* spec);
