#include "Libraries/library_files.h"

#include <cstring>
#include <new>

#include "Platform/DAR32_14/dar_files.h"

library_file* open_library_file(ConstStringPtr name, int16_t vRefNum, int32_t dirID) {
    if (!is_single_component_name(name)) return nullptr;
    int16_t ref = 0;
    bool read_only = false;
    OSErr err = open_file(vRefNum, dirID, name, fsRdWrPerm, &ref);
    if (err == permErr || err == wPrErr) {
        read_only = true;
        err = open_file(vRefNum, dirID, name, fsRdPerm, &ref);
    }
    if (err != noErr) return nullptr;
    auto* library = new (std::nothrow) library_file{};
    if (!library) {
        close_file(ref);
        return nullptr;
    }
    std::memcpy(library->name, name, name[0] + 1u);
    library->vRefNum = vRefNum;
    library->dirID = dirID;
    library->ref = ref;
    library->read_only = read_only;
    library->is_open = true;
    return library;
}

void close_library_file(library_file* library) {
    if (!library) return;
    if (library->is_open) close_file(library->ref);
    delete library;
}
