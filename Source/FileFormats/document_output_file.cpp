#include "FileFormats/document_output_file.h"

#include <cstdlib>
#include <string>

#include "Controls/alerts.h"
#include "Controls/volume_space.h"
#include "FileFormats/buffered_stream.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_file_replacement.h"
#include "Platform/DAR32_14/dar_files.h"

namespace {

// The save in progress: the document's file and the temporary file written in its place.
file_replacement& pending_output() {
    static file_replacement pending;
    return pending;
}

} // namespace

bool create_output_file(const canvas* document, int32_t bytes_needed, OSType file_type, OSType creator) {
    file_replacement& output = pending_output();
    // A save that was never finished must not leave its temporary file behind.
    output.abandon();
    ConstStringPtr name = document->file_name;
    FSSpec spec{};
    std::string path;
    if (!is_single_component_name(name)) {
        report_error(message_file_not_created);
        return false;
    }
    FSMakeFSSpec(document->file_volume, document->file_directory, name, &spec);
    if (!fsspec_to_path(spec, path)) {
        report_error(message_file_not_created);
        return false;
    }
    if (!output.begin(path)) {
        report_error(output.error() == tmfoErr ? message_too_many_files : message_file_not_created);
        return false;
    }
    // The room is counted where the file really goes: a link may lead to another volume.
    FSSpec temporary{};
    const int64_t needed = std::llabs(static_cast<int64_t>(bytes_needed));
    if (path_to_fsspec(output.temporary(), &temporary) != noErr ||
        get_volume_free_space(temporary.vRefNum) < needed) {
        output.abandon();
        report_error(message_write_incomplete);
        return false;
    }
    output.set_type_and_creator(file_type, creator);
    int16_t ref = 0;
    const OSErr err = output.open_reference(&ref);
    if (err != noErr) {
        output.abandon();
        report_error(err == tmfoErr ? message_too_many_files : message_file_not_opened);
        return false;
    }
    file_stream.pb = file_param_block{};
    file_stream.pb.ioRefNum = ref;
    file_stream.pb.ioPosMode = fsFromStart;
    return true;
}

bool output_file_path(std::string* path) {
    const file_replacement& output = pending_output();
    if (!output.active()) return false;
    *path = output.temporary();
    return true;
}

bool finish_output_file(bool written) {
    file_replacement& output = pending_output();
    if (!output.active()) return false;
    if (!written) {
        output.abandon();
        return false;
    }
    return output.commit();
}
