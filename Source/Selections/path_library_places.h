#pragma once
// The selection path library: a resource file ('FSPF') holding stored selection outlines as 'FSKT'
// resources, each with a 30 x 30 'FSPI' icon of the same id and name. One library is current at a time
// (the contents manager's path library item); here it is opened, paths are stored, their icons made and
// their bounds read, and the path chosen last in the list palette is kept. Placing a path as the selection
// of a document, the save dialog and the script commands reach the pictures and the script engine and are
// written with the selection operations (SelectionOps/path_library_commands.cpp).
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

constexpr ResType kPathType = 0x46534B54;        // 'FSKT'
constexpr ResType kPathIconType = 0x46535049;    // 'FSPI'
constexpr OSType kPathLibraryFileType = 0x46535046; // 'FSPF'
constexpr OSType kPathLibraryCreator = 0x52555649;  // 'RUVI'
// Stored path names are at most this long.
constexpr uint8_t kLongestPathName = 31;
// Ids given to paths stored from scripts start here.
constexpr int16_t kFirstScriptPathId = 1024;
// A path's data read from a script is at most this many bytes.
constexpr int32_t kLargestPathBody = 1000000;
constexpr int16_t kPathIconSize = 30;

// Makes the path library's file current for its lifetime (when one is open) and the previous one current
// again at its end.
struct path_library_scope {
    int16_t saved;
    bool open = false;
    path_library_scope();
    ~path_library_scope();
    path_library_scope(const path_library_scope&) = delete;
    path_library_scope& operator=(const path_library_scope&) = delete;
};

// The two forms of a library name: the script form "Paths" becomes the file form "Paths.pth" and back;
// other names pass unchanged. out holds 256 bytes.
void path_library_file_name(ConstStringPtr name, StringPtr out);
void path_library_script_name(ConstStringPtr name, StringPtr out);
// A library name from a script or a peer names one file of a folder: one component, not "." or "..".
bool is_library_leaf_name(ConstStringPtr name);

// Opens the library file of the folder, read-write or else read-only, and makes it the current library
// (the old file is closed); its icons are brought up to date. A file that cannot be opened reports error
// 119 with its name when no library is open at all; false then and nothing changes.
bool open_path_library(ConstStringPtr name, int16_t volume, int32_t directory);
// With check_only: whether that library (file form of library, in the folder) holds a path of the name.
// Otherwise stores data (an 'FSKT' block; the handle is copied, the caller keeps it) as a path of that
// name with an id of 1024 or above, creating the library when it is missing, unless a path of that name is
// there already (kept, nothing written). False when nothing could be opened or written.
bool library_has_or_store_path(bool check_only, ConstStringPtr library, int16_t volume, int32_t directory,
                               ConstStringPtr path_name, Handle data);
// Stores block as the path of the name in the current library, replacing a path of that name, with its
// icon; false when no library is open or the path cannot be written.
bool store_library_path(Handle block, ConstStringPtr name);
// Removes the path of the id and its icon from the current library; false when there is none.
bool delete_library_path(int16_t id);
// The id of the current library's path of that name; -1 when there is none.
int16_t find_library_path(ConstStringPtr name);
// The icon of a path's data: 0x00000000 where the path covers a pixel, 0xffffffff elsewhere, the path
// scaled to fit 30 x 30 and centred; null when the data holds no outline or memory is short.
Handle make_path_icon_block(Handle path);
// Writes the path's icon as its 'FSPI' (replacing one of its name) into the current resource file.
void make_path_icon(Handle path);
// With the library current: icons for paths that have none (or one of another name), and icons whose path
// is gone removed among the first ten.
void refresh_path_icons();

// The 16.16 bounds (left, top, right, bottom) of all the outlines of a path resource; false when the
// resource holds no outline it can read.
bool path_bounds(Handle path, Fixed bounds[4]);
// Keeps the id and name of the path last chosen in the list palette.
void remember_chosen_path(int32_t id);
int32_t chosen_path_id();

// Written with the selection operations (they reach the pictures and the script engine):
// Records the path's data for a shared session; true unless the data could not be loaded. Nothing needs
// recording while no session shares the document.
bool record_path_body(ConstStringPtr name);
// Makes path id the selection of the current document, moved by the 16.16 offset, as one undo step.
void place_library_path(Fixed dx, Fixed dy, int32_t id);
// The placement made last (the id, the offset and how many placements were made so far).
struct placed_path {
    int32_t id;
    Fixed dx, dy;
    int32_t placements;
};
placed_path last_placed_path();
// Shows a placed path as the active selection with drawing mode 2.
void show_placed_selection();
// Records a "place_path" token for the offset and path name to every recorder.
void record_place_path(Fixed dx, Fixed dy, ConstStringPtr name);
// Records a "path_library_change" token of the library's script form to every recorder.
void record_path_library_change(ConstStringPtr name);
// The dialog that stores the chosen friskets of the current document as a path of the library.
void save_selection_path();
