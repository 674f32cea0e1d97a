#include "FileFormats/document_output_file.h"

#include <cstdlib>

#include "Controls/alerts.h"
#include "Controls/volume_space.h"
#include "FileFormats/buffered_stream.h"
#include "Pictures/picture.h"

bool create_output_file(const canvas* document, int32_t bytes_needed, OSType file_type, OSType creator) {
    int16_t volume = document->file_volume;
    int32_t folder = document->file_directory;
    ConstStringPtr name = document->file_name;
    int64_t needed = std::llabs(static_cast<int64_t>(bytes_needed));
    FileInfo info{};
    if (get_file_info_pb(volume, folder, name, &info) == noErr) {
        // The old file's bytes are given back when it is replaced.
        needed = needed - info.data_length;
        if (needed < 0) needed = 0;
    }
    FSSpec spec{};
    FSMakeFSSpec(volume, folder, name, &spec);
    if (get_volume_free_space(spec) < needed) {
        report_error(20);
        return false;
    }
    if (create_file_anew(name, volume, folder, file_type, creator) != noErr) {
        report_error(21);
        return false;
    }
    set_file_info_pb(volume, folder, name, file_type, creator);
    int16_t ref = 0;
    OSErr err = open_file(volume, folder, name, fsWrPerm, &ref);
    if (err < 0) {
        report_error(err == tmfoErr ? 18 : 19);
        return false;
    }
    file_stream.pb = file_param_block{};
    file_stream.pb.ioRefNum = ref;
    file_stream.pb.ioPosMode = fsFromStart;
    return true;
}
