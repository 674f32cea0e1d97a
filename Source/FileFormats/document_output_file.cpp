/*
 * Streams a document into a temporary file and swaps it for the real one once the write has
 * succeeded. create_output_file begins a file_replacement and hands its reference number to the
 * global file_stream, which the writer then fills; finish_output_file commits or abandons the
 * replacement. The output_file class wraps that sequence, so its destructor undoes whatever a
 * writer left open. Both the pending replacement and file_stream are shared state, so one save
 * runs at a time.
 */
#include "FileFormats/document_output_file.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "Controls/alerts.h"
#include "Controls/progress_display.h"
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
    return create_output_file(document->file_volume, document->file_directory, document->file_name, bytes_needed,
                              file_type, creator);
}

bool create_output_file(int16_t volume, int32_t folder, ConstStringPtr name, int32_t bytes_needed, OSType file_type,
                        OSType creator) {
    file_replacement& output = pending_output();
    // A save that was never finished must not leave its temporary file behind.
    output.abandon();
    FSSpec spec{};
    std::string path;
    if (!is_single_component_name(name)) {
        report_error(message_file_not_created);
        return false;
    }
    FSMakeFSSpec(volume, folder, name, &spec);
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
    // Widened before taking the magnitude, so even the lowest 32-bit value has a valid absolute
    // value; a negative estimate counts by its size.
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

// The file is closed before its replacement is abandoned. After a finish that got as far as
// closing, file_open_ is false and just the buffer is left to free.
output_file::~output_file() {
    progress_.reset();
    if (file_open_) {
        (void)close_file_pb(&file_stream.pb);
        (void)finish_output_file(false);
    }
    if (buffer_) free_stream_buffer();
}

int16_t output_file::open(const canvas* document, int32_t bytes_needed, OSType file_type, OSType creator,
                          int32_t buffer_request) {
    if (!create_output_file(document, bytes_needed, file_type, creator)) return -1;
    // Set before the buffer is requested, so that when the allocation fails the destructor still
    // closes and discards the file.
    file_open_ = true;
    if (!alloc_stream_buffer(buffer_request)) return message_out_of_memory;
    buffer_ = true;
    open_write_stream(&file_stream, 0, 1);
    return 0;
}

void output_file::show_progress(int16_t title_message) { progress_.emplace(title_message); }

// Scales to 16 bits: row 50 of 200 gives 16384. The last row would give 65536, which wraps to 0 in
// a uint16_t, hence the cap. rows must not be zero.
void output_file::row_done(int32_t row, int32_t rows) {
    (void)set_progress(static_cast<uint16_t>(std::min<int64_t>(int64_t(row) * 65536 / rows, 65535)), false);
}

void output_file::write_at(int32_t at, const uint8_t* bytes, int32_t count) {
    // Buffered bytes must land first, or a later flush could overwrite the patch made here.
    stream_flush(&file_stream);
    if (file_stream.error != 0 || count <= 0) return;
    // A copy carries the new position and buffer, leaving the stream's own block unchanged.
    file_param_block pb = file_stream.pb;
    pb.ioBuffer = const_cast<uint8_t*>(bytes);
    pb.ioReqCount = count;
    pb.ioPosMode = fsFromStart;
    pb.ioPosOffset = at;
    const OSErr err = write_file_pb(&pb);
    // A short write that reports no error still counts as a failure, recorded as ioErr.
    if (err != noErr || pb.ioActCount != pb.ioReqCount) file_stream.error = err != noErr ? err : int16_t(ioErr);
}

int16_t output_file::finish() {
    progress_.reset();
    stream_flush(&file_stream);
    // Returning here leaves file_open_ set, so the destructor closes and deletes the temporary
    // file.
    if (file_stream.error != 0 || !file_open_) return message_write_incomplete;
    // Cleared before closing, so the destructor cannot close the same file twice, even when this
    // close fails.
    file_open_ = false;
    const OSErr closed = close_file_pb(&file_stream.pb);
    return finish_output_file(closed == noErr) ? 0 : message_write_incomplete;
}
