// The support items of the contents manager: finding, copying and opening each kind of item.
#include <cstring>
#include <string>

#include "AppShell/splash_screen.h"
#include "Controls/alerts.h"
#include "Controls/contents_manager.h"
#include "Controls/file_location_path.h"
#include "Controls/resource_files.h"
#include "Libraries/library_files.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Tollix/tollix_file.h"
#include "Scripts/script_library.h"

namespace {

// A file object released on every way out.
struct FileHolder {
    TQXFile* file = TQXFile::Create();
    ~FileHolder() {
        if (file) file->Release();
    }
};

// The user folder's path (ending with the separator) followed by name.
bool user_path(const TQXFile* file_object, ConstStringPtr name, TQXString& path) {
    if (!file_object) return false;
    file_object->GetPath(path);
    return path.Length() > 0 && path.Append(pstring_text(name).c_str());
}

void report_support_error(ConstStringPtr name) {
    set_param_texts(name, nullptr, nullptr, nullptr);
    report_error(message_support_file_missing);
}

} // namespace

void GessaryContents::SetDefaults(int16_t volume, int32_t folder, int16_t home, TQXFile* file) {
    default_volume = volume;
    default_folder = folder;
    home_resource_file = home;
    file_object = file;
}

void GessaryContents::Close() {
    throw "Unimplemented Close() for this GessaryContents";
}

OSErr GessaryContents::Find(ConstStringPtr name, int16_t* vRefNum, int32_t* dirID) {
    if (!is_single_component_name(name)) return bdNamErr;
    TQXString1023 path;
    if (!user_path(file_object, name, path)) return bdNamErr;
    FileHolder target;
    if (!target.file || target.file->SetPath(path) != 0) return bdNamErr;
    const unsigned char empty[1] = {0};
    if (target.file->Exists()) {
        splash_screen_status(nullptr, empty);
    } else {
        splash_screen_status(nullptr, name);
        FSSpec original{default_volume, default_folder, {}};
        std::memcpy(original.name, name, name[0] + 1u);
        TQXString1023 original_path;
        FileHolder source;
        if (source.file && file_spec_to_path(original, original_path) == 0 &&
            source.file->SetPath(original_path) == 0 && source.file->Exists())
            source.file->CopyTo(*target.file);
    }
    FSSpec spec;
    OSErr result = path_to_fsspec(path.StrGet(), &spec);
    *vRefNum = spec.vRefNum;
    *dirID = spec.parID;
    return result;
}

OSErr GessaryContents::Open(ConstStringPtr name, int mode, uint32_t file_type) {
    if (default_volume == 0 || default_folder == 0) throw "Uninitialized GessaryContents";
    if (!is_single_component_name(name)) return bdNamErr;
    int8_t permission;
    OSErr result;
    if (mode == 0) {
        found_volume = default_volume;
        found_folder = default_folder;
        permission = fsRdPerm;
        result = noErr;
    } else if (mode == 2) {
        result = Find(name, &found_volume, &found_folder);
        permission = fsRdWrPerm;
    } else {
        return paramErr;
    }
    if (file_type != 0 && result == fnfErr)
        result = create_resource_file(name, found_volume, found_folder, file_type, four_cc("RUVI"));
    if (result != noErr) return result;
    return OpenAt(name, found_volume, found_folder, permission);
}

OSErr DataFile::OpenAt(ConstStringPtr name, int16_t vRefNum, int32_t dirID, int8_t permission) {
    int16_t ref = 0;
    OSErr err = open_file(vRefNum, dirID, name, permission, &ref);
    if (err != noErr) {
        report_support_error(name);
        return err;
    }
    close_file(ref);
    return noErr;
}

OSErr ContentsFolder::Find(ConstStringPtr name, int16_t* vRefNum, int32_t* dirID) {
    if (!is_single_component_name(name)) return bdNamErr;
    TQXString1023 path;
    if (!user_path(file_object, name, path) || !path.AppendChar(TQXFile::fgSeparator)) return bdNamErr;
    FileHolder folder;
    if (!folder.file || folder.file->SetPath(path, true) != 0) return bdNamErr;
    if (!folder.file->Exists()) folder.file->CreateFolder();
    FSSpec spec;
    OSErr result = path_to_fsspec(path.StrGet(), &spec);
    *vRefNum = spec.vRefNum;
    *dirID = spec.parID;
    return result;
}

OSErr ContentsFolder::OpenAt(ConstStringPtr name, int16_t vRefNum, int32_t dirID, int8_t) {
    FSSpec spec;
    return FSMakeFSSpec(vRefNum, dirID, name, &spec);
}

OSErr ResourceFile::OpenAt(ConstStringPtr name, int16_t vRefNum, int32_t dirID, int8_t permission) {
    int16_t ref = open_resource_file(vRefNum, dirID, name, permission);
    if (ref == -1) {
        OSErr err = get_resource_error();
        report_support_error(name);
        return err != noErr ? err : fnfErr;
    }
    ref_num = ref;
    // Opening an item must not change the current resource file; before the main resource file is open
    // (home -1) there is nothing to go back to.
    if (home_resource_file >= 0) set_current_resource_file(static_cast<int16_t>(home_resource_file));
    return noErr;
}

void ResourceFile::Close() {
    if (ref_num != -1) close_resource_file(ref_num);
    ref_num = -1;
}

void ResourceFile::SetRefNum(int16_t ref, bool close_old) {
    if (close_old && ref_num != -1 && ref_num != ref) close_resource_file(ref_num);
    ref_num = ref;
}

OSErr PortfolioDataFile::OpenAt(ConstStringPtr name, int16_t vRefNum, int32_t dirID, int8_t) {
    library_file* library = open_library_file(name, vRefNum, dirID);
    if (!library) return fnfErr;
    SetLibrary(library);
    return noErr;
}

void PortfolioDataFile::SetLibrary(library_file* library) {
    // Setting the held record again must not close it under its holder.
    if (library == library_record) return;
    close_library_file(library_record);
    library_record = library;
}

OSErr ScriptDataFile::OpenAt(ConstStringPtr name, int16_t vRefNum, int32_t dirID, int8_t permission) {
    script_library* library = open_script_library(name, vRefNum, dirID, permission);
    if (!library && !GetLibrary()) {
        // Only a missing library is made anew: a file that exists but cannot be opened keeps its scripts.
        FSSpec spec;
        if (FSMakeFSSpec(vRefNum, dirID, name, &spec) == fnfErr &&
            create_script_library(vRefNum, dirID, name) == noErr)
            library = open_script_library(name, vRefNum, dirID, permission);
        // A library that could not be made is reported as one that could not be opened.
        if (!library) report_error(message_script_library_missing);
    }
    // The opened library is the palette's current one; dropping it would leave the program with none.
    if (library) SetLibrary(library);
    return noErr;
}
