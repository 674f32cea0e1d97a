// Resource files named by volume, folder id and name: its FSSpec is turned into a Linux path and handed to
// the path forms of dar_resources.cpp.
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_resource_format.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace {

// The path of a named file in a folder; the error when the folder is unknown or the name is unusable.
OSErr spec_path(int16_t vRefNum, int32_t dirID, ConstStringPtr name, std::string& path, bool* exists) {
    if (!name || name[0] == 0) return bdNamErr;
    FSSpec spec{};
    OSErr err = FSMakeFSSpec(vRefNum, dirID, name, &spec);
    if (err != noErr && err != fnfErr) return err;
    if (!fsspec_to_path(spec, path)) return dirNFErr;
    *exists = err == noErr;
    return noErr;
}

} // namespace

int16_t open_resource_file_at(int16_t vRefNum, int32_t dirID, ConstStringPtr name, int8_t permission) {
    std::string path;
    bool exists = false;
    OSErr err = spec_path(vRefNum, dirID, name, path, &exists);
    if (err == noErr && !exists) err = fnfErr;
    if (err != noErr) {
        set_resource_error_code(err);
        return -1;
    }
    return open_resource_file_path(path, permission);
}

OSErr create_resource_file_at(ConstStringPtr name, int16_t vRefNum, int32_t dirID, OSType file_type,
                              OSType creator) {
    std::string path;
    bool exists = false;
    OSErr err = spec_path(vRefNum, dirID, name, path, &exists);
    if (err == noErr && exists) err = dupFNErr;
    if (err != noErr) return set_resource_error_code(err);
    err = create_resource_file_path(path, file_type, creator);
    // The file's own type and creator say the same as its resource header, so that file queries and
    // dialogs see it as that type. Where the file system keeps no attributes the extension decides.
    if (err == noErr) set_file_info_pb(vRefNum, dirID, name, file_type, creator);
    return err;
}
