#pragma once
// The contents manager: where the program's support files and folders live. Each support item remembers
// its default location (set once by ContentsManager::Init) and where its last Open found it, and opens
// its kind of file. File items are always used from the user folder: the application folder (or the
// plug-in support folder) only supplies their first copy.
//
// Names handed in are length-prefixed and must be one file name (no '/', no zero byte, not "." or "..");
// they often come from the preferences or from scripts, and anything else is refused with bdNamErr.
// Misuse before ContentsManager::Init throws a zero-terminated text (const char*).
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

class TQXFile;
struct library_file;
struct script_library;

class GessaryContents {
  public:
    GessaryContents() = default;
    GessaryContents(const GessaryContents&) = delete;
    GessaryContents& operator=(const GessaryContents&) = delete;

    // The file search: the user folder first, else a copy from the default location; the location of
    // the user folder's entry and noErr, or fnfErr when the file exists in neither place.
    [[nodiscard]] virtual OSErr Find(ConstStringPtr name, int16_t* vRefNum, int32_t* dirID);
    [[nodiscard]] virtual OSErr OpenAt(ConstStringPtr name, int16_t vRefNum, int32_t dirID,
                                       int8_t permission) = 0;
    virtual ~GessaryContents() = default;
    // Throws "Unimplemented Close() for this GessaryContents" (only resource files close).
    virtual void Close();

    // Mode 0 opens read-only at the default location; mode 2 finds (and copies) the item into the user
    // folder and opens it read-write. With a file type, a missing item is created there as an empty
    // resource file of that type. 0, fnfErr, bdNamErr or a file or resource error.
    [[nodiscard]] OSErr Open(ConstStringPtr name, int mode, uint32_t file_type);
    int16_t GetVRefNum() const { return found_volume; }
    int32_t GetDirID() const { return found_folder; }

    // Set once by ContentsManager::Init.
    void SetDefaults(int16_t volume, int32_t folder, int16_t home_resource_file, TQXFile* file_object);
    int16_t GetDefaultVRefNum() const { return default_volume; }
    int32_t GetDefaultDirID() const { return default_folder; }

  protected:
    int16_t default_volume = 0;
    int32_t default_folder = 0;
    int16_t found_volume = 0;
    int32_t found_folder = 0;
    int32_t home_resource_file = 0;
    TQXFile* file_object = nullptr; // the manager's, not owned
};

// A data file; its users read it themselves at the found location.
class DataFile : public GessaryContents {
  public:
    OSErr OpenAt(ConstStringPtr name, int16_t vRefNum, int32_t dirID, int8_t permission) override;
};

// A folder of the user folder, created there when missing; never copied from the application folder.
class ContentsFolder : public GessaryContents {
  public:
    OSErr Find(ConstStringPtr name, int16_t* vRefNum, int32_t* dirID) override;
    OSErr OpenAt(ConstStringPtr name, int16_t vRefNum, int32_t dirID, int8_t permission) override;
};

// A resource file; opening it leaves the home resource file current.
class ResourceFile : public GessaryContents {
  public:
    OSErr OpenAt(ConstStringPtr name, int16_t vRefNum, int32_t dirID, int8_t permission) override;
    void Close() override;
    int16_t GetRefNum() const { return ref_num; }
    void SetRefNum(int16_t ref, bool close_old);

  private:
    int16_t ref_num = -1;
};

// An art-material library file, held as its library record.
class PortfolioDataFile : public GessaryContents {
  public:
    OSErr OpenAt(ConstStringPtr name, int16_t vRefNum, int32_t dirID, int8_t permission) override;
    // Closes the held record (unless it is the same one) and holds the new one.
    void SetLibrary(library_file* library);
    library_file* GetLibrary() const { return library_record; }

  private:
    library_file* library_record = nullptr;
};

// The script library of the script palette.
class ScriptDataFile : public GessaryContents {
  public:
    OSErr OpenAt(ConstStringPtr name, int16_t vRefNum, int32_t dirID, int8_t permission) override;
    void SetLibrary(script_library* library) { script_library_record = library; }
    script_library* GetLibrary() const { return script_library_record; }

  private:
    script_library* script_library_record = nullptr;
};

class ContentsManager {
  public:
    // The singleton, made on first use (nothing is located until Init).
    static ContentsManager* Instance();
    static void DeleteInstance();
    virtual ~ContentsManager();

    // Sets up the user folder (reset: its second level is deleted with its contents first), remembers the
    // application folder and the home resource file, finds the two sub-folders and gives every item its
    // default location. The result of setting up the user folder.
    int16_t Init(int16_t volume, int32_t folder, int16_t home_resource_file, bool reset_user_folder);
    // Kind 0 or 1 the application folder, 2 the user folder, anything else 0. Throw "Uninitialized
    // ContentsManager" before Init.
    int16_t GetFolderVolume(int kind) const;
    int32_t GetFolderDirID(int kind) const;
    // The item's name into a 256-byte buffer: form 1 without a file-type extension, form 2 (or 0) the file
    // name on disk. Items without a name and other forms write nothing.
    void GetItemName(unsigned char* name, int item, int form) const;

    // The plug-in support folder and the dialog folder (-1, -1 when missing).
    int16_t GetPlugInSupportVolume() const { return plug_in_volume; }
    int32_t GetPlugInSupportDirID() const { return plug_in_folder; }
    int16_t GetDialogFolderVolume() const { return dialog_volume; }
    int32_t GetDialogFolderDirID() const { return dialog_folder; }
    bool IsInitialised() const { return initialised != 0; }

    // After Init its path is the user folder (ending with the separator).
    TQXFile* fileObject = nullptr;

    ResourceFile printResources;
    ResourceFile prefsFile;
    ResourceFile supportFile;
    ResourceFile pathLibrary;
    ResourceFile paperLibrary;
    PortfolioDataFile* imagePortfolio;
    PortfolioDataFile* patternPortfolio;
    PortfolioDataFile* nozzlePortfolio;
    ScriptDataFile* scriptData;
    ResourceFile scriptLibrary;
    DataFile colorSetFile;
    ContentsFolder brushFolder;
    DataFile shortcutFile;
    DataFile plugInIniFile;
    DataFile trackerListFile;
    // The weave library's file, found in the user folder; the weave library opens it itself.
    DataFile weaveLibrary;

  private:
    ContentsManager();
    int16_t SetUpUserFolder(bool reset);
    void FindSubFolder(ConstStringPtr name, int16_t* volume, int32_t* folder) const;

    uint8_t initialised = 0;
    int16_t app_volume = 0;
    int32_t app_folder = 0;
    int16_t app_volume_2 = 0;
    int32_t app_folder_2 = 0;
    int16_t plug_in_volume = -1;
    int32_t plug_in_folder = -1;
    int16_t dialog_volume = -1;
    int32_t dialog_folder = -1;
    int16_t home_resource_file = -1;
    int16_t user_volume = 0;
    int32_t user_folder = 0;
};

// Renames an unreadable file of the user folder to "<name> (unreadable)" or "<name> (unreadable n)", a name
// not yet taken, so that the user's copy is kept while a good one takes its place; the new name in aside
// (64 bytes). False when it could not be renamed.
[[nodiscard]] bool keep_aside(int16_t volume, int32_t folder, ConstStringPtr name, unsigned char* aside);
