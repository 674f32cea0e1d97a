/*
 * Keeps the program's one record of where its support files live and what they are called. Init
 * must run before the folder getters: it makes the user's folder, stores the application folder,
 * finds two subfolders in it and hands each content item its default place along with the shared
 * file object. Item names are looked up in a fixed table that points into string resources. A
 * separate helper renames a file out of the way under a free name.
 */
#include "Controls/contents_manager.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "Controls/file_location_path.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Tollix/tollix_file.h"

namespace {

// Made on first use by Instance. DeleteInstance sets it back to null, so a later Instance call
// builds a new object that needs Init again.
ContentsManager* g_instance = nullptr;

constexpr int16_t kSupportNames = 3;
constexpr int16_t kShellTexts = 400;
constexpr int16_t kSupportNames2 = 1003;

// One row per named item: the string (list, index) of name form 1 and of form 2, or a literal for both.
struct ItemName {
    int item;
    int16_t list;
    int16_t form1;
    int16_t form2;
    const char* literal;
};

// The item numbers have gaps (4 to 6, 11 and 13, for example), so rows are found by searching, not
// by index. Where both forms give the same string, the name does not depend on the form.
constexpr ItemName kItemNames[] = {
    {1, kSupportNames, 7, 8, nullptr},                                          // preferences file
    {2, kSupportNames, 11, 12, nullptr},                                        // PostScript output resources
    {3, kSupportNames, 5, 6, nullptr},                                          // default path library
    {7, kSupportNames, 3, 4, nullptr},                                          // default paper library
    {8, kSupportNames, 41, 42, nullptr},                                        // default nozzle library
    {9, kSupportNames, 26, 27, nullptr},                                        // default image portfolio
    {10, kSupportNames, 9, 10, nullptr},  {12, kSupportNames, 39, 40, nullptr}, // default pattern library
    {14, kSupportNames, 28, 29, nullptr},                                       // default colour set
    {15, kSupportNames, 75, 75, nullptr},                                       // brush folder
    {16, kSupportNames, 1, 1, nullptr},                                         // default brush library
    {17, kSupportNames, 76, 77, nullptr},                                       // support file
    {18, kSupportNames, 78, 78, nullptr},                                       // keyboard shortcut file
    {19, 0, 0, 0, "VedezOP.ini"},                                               // plug-in host's ini file
    {20, kSupportNames2, 1, 1, nullptr},                                        // brush tracker list
    {21, 0, 0, 0, "Color Profiles"},                                            // colour profiles folder
};

} // namespace

ContentsManager* ContentsManager::Instance() {
    if (!g_instance) {
        // The nothrow form covers only the object's own memory; a bad_alloc thrown by the
        // constructor still reaches the caller, and g_instance stays null.
        g_instance = new (std::nothrow) ContentsManager;
        if (!g_instance) throw std::bad_alloc();
    }
    return g_instance;
}

void ContentsManager::DeleteInstance() {
    delete g_instance;
    g_instance = nullptr;
}

ContentsManager::ContentsManager()
    : imagePortfolio(new (std::nothrow) PortfolioDataFile),
      patternPortfolio(new (std::nothrow) PortfolioDataFile),
      nozzlePortfolio(new (std::nothrow) PortfolioDataFile), scriptData(new (std::nothrow) ScriptDataFile) {
    fileObject = TQXFile::Create();
    // The destructor does not run for an object whose constructor throws, so whatever was obtained
    // is given back by hand here. Deleting the null ones does nothing.
    if (!fileObject || !imagePortfolio || !patternPortfolio || !nozzlePortfolio || !scriptData) {
        delete imagePortfolio;
        delete patternPortfolio;
        delete nozzlePortfolio;
        delete scriptData;
        if (fileObject) fileObject->Release();
        throw std::bad_alloc();
    }
}

// The held library records stay open: their owners close them.
ContentsManager::~ContentsManager() {
    delete imagePortfolio;
    delete patternPortfolio;
    delete nozzlePortfolio;
    delete scriptData;
    if (fileObject) fileObject->Release();
}

int16_t ContentsManager::Init(int16_t volume, int32_t folder, int16_t home, bool reset_user_folder) {
    // A failure here is kept and returned at the end, but the rest of the set-up still runs, so
    // the application folder can be used even when the user folder could not be made.
    int16_t result = SetUpUserFolder(reset_user_folder);
    // Must come before the FindSubFolder calls, which search inside app_volume and app_folder.
    app_volume = app_volume_2 = volume;
    app_folder = app_folder_2 = folder;
    home_resource_file = home;
    // FindSubFolder writes nothing on failure, so -1 remains as the mark of a subfolder that was
    // not found.
    plug_in_volume = dialog_volume = -1;
    plug_in_folder = dialog_folder = -1;
    Str255 name;
    get_indexed_pstring(name, kSupportNames, 64);
    FindSubFolder(name, &plug_in_volume, &plug_in_folder);
    get_indexed_pstring(name, kSupportNames2, 2);
    FindSubFolder(name, &dialog_volume, &dialog_folder);

    GessaryContents* const in_order[] = {&printResources, &prefsFile,       &pathLibrary,     &paperLibrary,
                                         imagePortfolio,  patternPortfolio, nozzlePortfolio,  scriptData,
                                         &scriptLibrary,  &colorSetFile,    &brushFolder,     &supportFile,
                                         &shortcutFile,   &plugInIniFile,   &trackerListFile, &weaveLibrary};
    for (GessaryContents* item : in_order) {
        // The plug-in host's ini file is the one item placed in the plug-in folder; all others
        // start in the application folder.
        if (item == &plugInIniFile) {
            item->SetDefaults(plug_in_volume, plug_in_folder, home, fileObject);
        } else {
            item->SetDefaults(volume, folder, home, fileObject);
        }
    }
    // Set last, since the folder getters throw until it is.
    initialised = 1;
    return result;
}

int16_t ContentsManager::SetUpUserFolder(bool reset) {
    int16_t support_volume;
    int32_t support_folder;
    OSErr err = find_special_folder(kUserDomain, kApplicationSupportFolderType, true, &support_volume,
                                    &support_folder);
    if (err != noErr) return err;
    Str255 first, second;
    get_indexed_pstring(first, kShellTexts, 223);
    get_indexed_pstring(second, kShellTexts, 224);
    // A name holding a path of its own could lead outside the support folder, and the second one
    // may be deleted below, so both must be single components.
    if (!is_single_component_name(first) || !is_single_component_name(second)) return bdNamErr;

    FSSpec spec{support_volume, support_folder, {}};
    std::memcpy(spec.name, first, first[0] + 1u);
    TQXString1023 path;
    err = file_spec_to_path(spec, path);
    if (err != noErr) return err;
    if (fileObject->SetPath(path, true) != 0) return bdNamErr;
    // The outer folder has to exist before the inner one can be made in it.
    if (!fileObject->Exists()) fileObject->CreateFolder();

    if (!path.AppendChar(TQXFile::fgSeparator) || !path.Append(pstring_text(second).c_str())) return bdNamErr;
    if (fileObject->SetPath(path, true) != 0) return bdNamErr;
    // By now the path names the inner folder, so a reset removes that one alone and the next line
    // makes it anew, empty.
    if (reset) fileObject->Delete();
    if (!fileObject->Exists()) fileObject->CreateFolder();

    // A folder's ID is found by asking for a file inside it: the resulting spec's parent is the
    // inner folder. The file need not exist, which is why fnfErr counts as success below.
    std::string relative = std::string(1, TQXFile::fgSeparator) + pstring_text(first) + TQXFile::fgSeparator +
                           pstring_text(second) + TQXFile::fgSeparator + "foobar";
    // A length-prefixed string holds at most 255 characters.
    if (relative.size() > 255) return bdNamErr;
    Str255 relative_name;
    set_pstring(relative_name, relative);
    FSSpec probe;
    err = FSMakeFSSpec(support_volume, support_folder, relative_name, &probe);
    if (err == fnfErr) err = noErr;
    if (err == noErr) {
        user_volume = probe.vRefNum;
        user_folder = probe.parID;
    }
    return err;
}

// Uses the same made-up file name to learn the ID of a subfolder of the application folder. The
// outputs change only on success, so callers set them beforehand.
void ContentsManager::FindSubFolder(ConstStringPtr name, int16_t* volume, int32_t* folder) const {
    if (!is_single_component_name(name)) return;
    std::string relative =
        std::string(1, TQXFile::fgSeparator) + pstring_text(name) + TQXFile::fgSeparator + "foo";
    if (relative.size() > 255) return;
    Str255 relative_name;
    set_pstring(relative_name, relative);
    FSSpec spec;
    OSErr err = FSMakeFSSpec(app_volume, app_folder, relative_name, &spec);
    if (err == fnfErr) err = noErr;
    if (err == noErr) {
        *volume = spec.vRefNum;
        *folder = spec.parID;
    }
}

int16_t ContentsManager::GetFolderVolume(int kind) const {
    // Throws a string literal, so only a handler for const char* or a catch-all receives it.
    // Unknown kinds do not throw; they answer 0.
    if (!initialised) throw "Uninitialized ContentsManager";
    if (kind == 0 || kind == 1) return kind == 0 ? app_volume : app_volume_2;
    return kind == 2 ? user_volume : 0;
}

int32_t ContentsManager::GetFolderDirID(int kind) const {
    if (!initialised) throw "Uninitialized ContentsManager";
    if (kind == 0 || kind == 1) return kind == 0 ? app_folder : app_folder_2;
    return kind == 2 ? user_folder : 0;
}

void ContentsManager::GetItemName(unsigned char* name, int item, int form) const {
    // Form 0 means form 2: item 1 with form 0 reads string 8 of list 3. With another form or an
    // unlisted item, name is left as it was, so the caller should fill it first.
    if (form == 0) form = 2;
    if (form != 1 && form != 2) return;
    for (const ItemName& row : kItemNames) {
        if (row.item != item) continue;
        if (row.literal) {
            set_pstring(name, row.literal);
        } else {
            get_indexed_pstring(name, row.list, form == 1 ? row.form1 : row.form2);
        }
        return;
    }
}

// Renames the file to the first free name and leaves that name in aside. On false the file was not
// renamed, though aside may hold the last name tried.
bool keep_aside(int16_t volume, int32_t folder, ConstStringPtr name, unsigned char* aside) {
    // Past this many earlier copies the folder is left as it is rather than searched for ever.
    constexpr int kMaxAsideTries = 99;
    FSSpec spec{};
    if (FSMakeFSSpec(volume, folder, name, &spec) != noErr) return false;
    const std::string base = pstring_text(name);
    for (int i = 1; i <= kMaxAsideTries; ++i) {
        const std::string suffix = i == 1 ? " (unreadable)" : " (unreadable " + std::to_string(i) + ")";
        // The original name is shortened so that the whole stays within 63 characters: the first
        // suffix has 13, leaving 50 for the name, and " (unreadable 2)" has 15, leaving 48.
        const std::string candidate = base.substr(0, std::min(base.size(), 63 - suffix.size())) + suffix;
        set_pstring(aside, candidate);
        FSSpec taken{};
        if (FSMakeFSSpec(volume, folder, aside, &taken) == noErr) continue;
        // Only a taken name moves on to the next number; a failed rename ends the attempt at once.
        return rename_file_spec(spec, aside) == noErr;
    }
    return false;
}
