/*
 * Turns file references into path strings and copies a document's file reference out of its
 * record.
 */
#include "Controls/file_location_path.h"

#include <cstring>
#include <string>

#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/Tollix/tollix_file.h"

int16_t file_spec_to_path(const FSSpec& spec, TQXString& path) {
    path.Clear();
    std::string full;
    if (!fsspec_to_path(spec, full)) return dirNFErr;
    if (!path.FromCPtr(full.c_str())) {
        // A refused path leaves an empty string behind, not a part of one.
        path.Clear();
        return bdNamErr;
    }
    return 0;
}

bool make_app_folder_path(const char* name, TQXString& path) {
    TQXFile::GetAppPath(path, false);
    return path.Append(name);
}

void copy_file_spec_fields(const canvas* document, FSSpec* spec) {
    spec->vRefNum = document->file_volume;
    spec->parID = document->file_directory;
    // The whole name field is zeroed first, so no bytes of an earlier, longer name stay behind the
    // new one.
    std::memset(spec->name, 0, sizeof spec->name);
    copy_pstring(spec->name, document->file_name, sizeof document->file_name);
}
