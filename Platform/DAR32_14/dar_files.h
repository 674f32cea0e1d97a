#pragma once
// File references (FSSpec records) of the window layer: a file or folder is named by a volume reference, a
// folder id and a length-prefixed name, and maps to a path of the Linux file system.
#include <string>
#include <vector>

#include "Platform/DAR32_14/dar_types.h"
#include "Platform/DAR32_14/dar_volumes.h"

struct FSSpec {
    int16_t vRefNum;
    int32_t parID;
    Str255 name;
};

constexpr OSErr dirFulErr = -33;
constexpr OSErr dskFulErr = -34;
constexpr OSErr nsvErr = -35;
constexpr OSErr ioErr = -36;
constexpr OSErr bdNamErr = -37;
constexpr OSErr fnOpnErr = -38;
constexpr OSErr eofErr = -39;
constexpr OSErr posErr = -40;
constexpr OSErr tmfoErr = -42;
constexpr OSErr fnfErr = -43;
constexpr OSErr wPrErr = -44;
constexpr OSErr fLckdErr = -45;
constexpr OSErr dupFNErr = -48;
constexpr OSErr opWrErr = -49;
constexpr OSErr paramErr = -50;
constexpr OSErr rfNumErr = -51;
constexpr OSErr permErr = -54;
constexpr OSErr fBsyErr = -47;
constexpr OSErr wrPermErr = -61;
constexpr OSErr dirNFErr = -120;

// Open permissions of the data of a file.
constexpr int8_t fsCurPerm = 0; // read-write when allowed, else read-only
constexpr int8_t fsRdPerm = 1;
constexpr int8_t fsWrPerm = 2;
constexpr int8_t fsRdWrPerm = 3;
constexpr int8_t fsRdWrShPerm = 4;

// Position modes of set_file_position.
constexpr int16_t fsAtMark = 0;
constexpr int16_t fsFromStart = 1;
constexpr int16_t fsFromLEOF = 2;
constexpr int16_t fsFromMark = 3;

// Special folders of find_special_folder.
constexpr int16_t kUserDomain = -32763;
constexpr int16_t kOnSystemDisk = -32768;
constexpr OSType kApplicationSupportFolderType = four_cc("asup");
constexpr OSType kTemporaryFolderType = four_cc("temp");
constexpr OSType kUnknownType = four_cc("????");

// The program's name, which names its per-user folders.
constexpr const char* kProgramFolderName = "Gessary Sparlite";

// Fills spec; noErr when the named file or folder exists, fnfErr when only its folder does.
// The name is one of:
// - a single name in the folder (vRefNum, dirID);
// - a partial path from that folder, starting with '/' ("/Sub/file"); a trailing '/' names the folder;
// - with volume 0 and folder 0, a full path from the file system root ("/home/...").
// An empty name gives the folder itself. Components "." and ".." are refused (bdNamErr); a folder on the
// way that does not exist gives dirNFErr; an unknown volume nsvErr.
OSErr FSMakeFSSpec(int16_t vRefNum, int32_t dirID, ConstStringPtr name, FSSpec* spec);

// The Linux path of a spec's file or folder (the object itself need not exist); false when the volume or
// folder is unknown or the name is not a single name (see is_single_component_name) or empty (the folder).
bool fsspec_to_path(const FSSpec& spec, std::string& path);

// The spec of a full Linux path (whose folder must exist): what FSMakeFSSpec(0, 0, path) gives.
OSErr path_to_fsspec(const std::string& path, FSSpec* spec);

// True when a length-prefixed name is one file or folder name: not empty, without '/' or a zero byte,
// and neither "." nor "..". Names that come from outside the program (preferences, scripts, documents)
// and are meant as one name in a folder must pass this before they are used.
bool is_single_component_name(ConstStringPtr name);
bool is_single_component_name(const std::string& name);

// The volume reference and folder id of an existing Linux folder (ids are handed out on first use and stay
// fixed for the run).
OSErr path_to_folder(const std::string& path, int16_t* vRefNum, int32_t* dirID);

// The volume, folder and name of an open resource file (nsvErr / rfNumErr when ref is not open); name may
// be null.
OSErr get_resource_file_info_pb(int16_t refNum, int16_t* vRefNum, int32_t* dirID, StringPtr name);

// ---- Type and creator ----
// A file's type and creator are kept in the extended attribute "user.gessary.finfo" (type then creator,
// big-endian) when the file system takes it; otherwise, and for files made elsewhere, the type comes from
// the file's extension through the file-type table that start-up hands over (set_file_type_table) and
// the creator is '????'. A folder has type 0.
// The table is an array of 72-byte entries: type at 0 (native 32-bit), primary extension at 4 (9 bytes,
// upper case, zero-terminated), second extension at 13 (6 bytes); ended by an entry of type 0. The layer
// keeps the pointer; null forgets it.
void set_file_type_table(const void* table, int32_t flags);
// The type the table gives a file name ('????' when none).
OSType file_type_from_extension(const std::string& name);

struct FileInfo {
    OSType type;
    OSType creator;
    uint8_t attributes;  // 0x10 for a folder
    int32_t dirID;       // a folder's own id
    int32_t data_length; // pinned to 0x7FFFFFFF
    uint32_t modified;   // seconds since 1970
};
constexpr uint8_t kFolderAttribute = 0x10;

OSErr get_file_info_pb(int16_t vRefNum, int32_t dirID, ConstStringPtr name, FileInfo* info);
OSErr set_file_info_pb(int16_t vRefNum, int32_t dirID, ConstStringPtr name, OSType type, OSType creator);
// Just the type of a file.
OSErr get_file_finder_info(int16_t vRefNum, int32_t dirID, ConstStringPtr name, OSType* type);

// Folder enumeration: the index-th entry (from 1) of a folder, in name order; fnfErr past the end.
struct FolderEntry {
    Str255 name;
    FileInfo info;
};
OSErr get_folder_entry_info_pb(int16_t vRefNum, int32_t dirID, int16_t index, FolderEntry* entry);

// ---- Data of files ----
// Names given here are single names in the folder (bdNamErr otherwise). References are positive.
OSErr open_file(int16_t vRefNum, int32_t dirID, ConstStringPtr name, int8_t permission, int16_t* refNum);
// A second opening with write permission of a file that is open for writing gives opWrErr and the
// existing reference.
OSErr open_file_spec(const FSSpec& spec, int8_t permission, int16_t* refNum);
OSErr close_file(int16_t refNum);
// Reads *count bytes at the position; *count becomes what was read (eofErr when fewer).
OSErr read_file(int16_t refNum, int32_t* count, void* buffer);
OSErr write_file(int16_t refNum, int32_t* count, const void* buffer);
// Beyond the end gives eofErr and the end; before the start posErr.
OSErr set_file_position(int16_t refNum, int16_t mode, int32_t offset);
OSErr get_file_position(int16_t refNum, int32_t* position);
OSErr get_file_length(int16_t refNum, int32_t* length);
OSErr set_file_length(int16_t refNum, int32_t length);

// Creates an empty file; dupFNErr when something of that name exists.
OSErr create_file(int16_t vRefNum, int32_t dirID, ConstStringPtr name, OSType creator, OSType type);
OSErr create_file_by_spec(const FSSpec& spec, OSType creator, OSType type, int16_t script);
// Deletes a file or an empty folder (fBsyErr for an open file or a folder with contents).
OSErr delete_file(int16_t vRefNum, int32_t dirID, ConstStringPtr name);
OSErr delete_file_spec(const FSSpec& spec);
// Renames within the folder; dupFNErr when the new name is taken.
OSErr rename_file_spec(const FSSpec& spec, ConstStringPtr new_name);
OSErr create_folder_spec(const FSSpec& spec, int32_t* new_dirID);

// The full path of a folder, zero-terminated, without a trailing separator (at most 255 characters,
// bdNamErr when longer).
OSErr get_full_path(int16_t vRefNum, int32_t dirID, char* out);

// Special folders: 'asup' of the user domain is $XDG_DATA_HOME (or ~/.local/share) / "Gessary Sparlite";
// 'temp' is a folder of the user's own in $TMPDIR (or /tmp). Created (mode 0700) when asked; fnfErr when
// missing and not asked, or for other kinds. A temporary folder owned by someone else is refused (permErr).
OSErr find_special_folder(int16_t domain, OSType kind, bool create, int16_t* vRefNum, int32_t* dirID);

// ---- File dialogs and files handed to the program ----
struct FileReply {
    uint8_t good; // 1: a file was chosen
    uint8_t flag;
    OSType type;
    int16_t folder_ref; // see resolve_folder_ref
    Str255 name;
};
// A reply for an existing file path (good 0 when the path does not name a file in an existing folder).
// The five flags ask for nothing the program uses; they are kept for the calling shape.
void path_to_file_reply(const char* path, int16_t flag1, int16_t flag2, int16_t flag3, int16_t flag4,
                        int16_t flag5, FileReply* reply);

// The files named on the command line: message 0 open, 1 print; *list (null when count is 0) is a handle
// of AppFile records that the caller frees with free_handle.
struct AppFile {
    int16_t vRefNum; // a folder reference
    OSType type;
    int16_t version;
    Str255 name;
};
void set_application_file_paths(int16_t message, const std::string* paths, int count);
void get_application_files(int16_t* message, int16_t* count, Handle* list);

// The layer's file dialogs: modal dialog windows with the current folder's list, a name field (a name,
// or a path from the folder or the root: a folder moves the list there), Open or Save and Cancel. Return
// takes the default button, Escape cancels; a double-clicked folder row opens that folder, and the list
// leads up first ("../") and scrolls with its bar. The save dialog offers the types set by
// set_file_dialog_types in its type popup and asks before replacing a file. The open dialog's hook, when
// not null, is an open_preview_hook: the dialog then has a preview column beside its list.
void show_open_dialog(Point where, ConstStringPtr prompt, void* filter, int16_t type_count,
                      const OSType* types, void* hook, FileReply* reply);
// Draws the open dialog's preview column, box in the dialog's own coordinates, for the file selected in
// its list (null when a folder or nothing is selected); the dialog's port is current. Called whenever the
// dialog is drawn and whenever the selection changes.
struct layer_window;
using open_preview_hook = void (*)(layer_window* dialog, const Rect& box, const FileReply* selected);
// The save dialog's hook, when not null, is a save_type_hook.
void show_save_dialog(Point where, ConstStringPtr prompt, ConstStringPtr default_name, void* hook,
                      FileReply* reply);
// Told when the user picks another type in the save dialog's type popup: its position (from 0) and the
// name now in the name field (length-prefixed, 256 bytes), which it may rewrite for the field.
using save_type_hook = void (*)(int16_t type_position, unsigned char* name);
// Offers only these types to the next dialog (count 1 with type -1 clears the filter), the one at position
// selected (from 0) chosen in the save dialog's type popup. names, when given, holds a length-prefixed name
// for each type that the popup shows in place of its four-character code (an empty one shows the code).
void set_file_dialog_types(int16_t count, const OSType* types, int16_t selected,
                           const ConstStringPtr* names = nullptr);
void clear_file_dialog_types();
// The open dialog with a New button beside Open: a chosen file answers as show_open_dialog does; the New
// button answers good 0 with flag kFileReplyNew, and the caller then asks for the new file's name.
constexpr uint8_t kFileReplyNew = 1;
void show_open_or_new_dialog(Point where, ConstStringPtr prompt, int16_t type_count, const OSType* types,
                             FileReply* reply);

// The open dialog (with its preview hook) and a Browse button: a chosen file answers as show_open_dialog
// does; Browse answers good 0 with flag kFileReplyBrowse and the folder shown in folder_ref (name empty).
constexpr uint8_t kFileReplyBrowse = 2;
void show_open_or_browse_dialog(Point where, ConstStringPtr prompt, int16_t type_count, const OSType* types,
                                void* hook, FileReply* reply);

// The open dialog of a library file: a web-page button beside Open (and New, when offered): a chosen file
// and New answer as show_open_or_new_dialog does; the web-page button answers good 0 with flag
// kFileReplyWebPage, and the caller opens the page.
constexpr uint8_t kFileReplyWebPage = 3;
void show_library_open_dialog(Point where, ConstStringPtr prompt, int16_t type_count, const OSType* types,
                              bool offers_new, FileReply* reply);

struct FileDialogRequest {
    bool save = false;
    std::string prompt;
    std::string default_name;
    std::vector<OSType> types;
    std::vector<std::string> type_names; // beside types when names were given: what the type popup shows
    bool offers_new = false;
    bool offers_browse = false;
    bool offers_web_page = false;
    int16_t selected_type = 0; // position in types
    save_type_hook type_hook = nullptr;
    open_preview_hook preview = nullptr;
};
// What the last dialog was asked to show.
FileDialogRequest last_file_dialog_request();
// Called with each file dialog once it is shown, before it reads input (null: none), so that a test can
// give the input that answers it.
struct layer_window;
using file_dialog_observer = void (*)(layer_window* dialog, const FileDialogRequest& request);
void set_file_dialog_observer(file_dialog_observer observer);
