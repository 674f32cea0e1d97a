#include "FileFormats/document_output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Controls/alerts.h"
#include "Controls/volume_space.h"
#include "FileFormats/buffered_stream.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_files.h"

namespace {

// The save in progress: the document's file and the temporary file written in its place.
struct pending_output {
    bool active;
    int16_t volume;
    int32_t folder;
    Str255 target;
    Str255 temporary;
};
pending_output g_pending{};
uint32_t g_serial = 0;

void set_pstring(unsigned char* out, const std::string& text) {
    const size_t n = text.size() > 255 ? 255 : text.size();
    out[0] = static_cast<unsigned char>(n);
    std::memcpy(out + 1, text.data(), n);
}

// A name beside the target that no other file has: "~" , a serial number and the target's name, cut to
// one file name's length.
std::string temporary_name(ConstStringPtr target, uint32_t serial) {
    std::string name(reinterpret_cast<const char*>(target + 1), target[0]);
    std::string prefix = "~sv" + std::to_string(serial) + "-";
    std::string full = prefix + name;
    if (full.size() > 200) full.resize(200);
    return full + ".tmp";
}

bool sync_file(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = fsync(fd) == 0;
    close(fd);
    return ok;
}

void drop_temporary() {
    if (!g_pending.active) return;
    delete_file(g_pending.volume, g_pending.folder, g_pending.temporary);
    g_pending.active = false;
}

} // namespace

bool create_output_file(const canvas* document, int32_t bytes_needed, OSType file_type, OSType creator) {
    // A save that was never finished must not leave its temporary file behind.
    drop_temporary();
    int16_t volume = document->file_volume;
    int32_t folder = document->file_directory;
    ConstStringPtr name = document->file_name;
    if (!is_single_component_name(name)) {
        report_error(21);
        return false;
    }
    int64_t needed = std::llabs(static_cast<int64_t>(bytes_needed));
    FSSpec spec{};
    FSMakeFSSpec(volume, folder, name, &spec);
    if (get_volume_free_space(spec) < needed) {
        report_error(20);
        return false;
    }
    Str255 temporary{};
    OSErr err = dupFNErr;
    for (int attempt = 0; attempt < 100 && err == dupFNErr; ++attempt) {
        set_pstring(temporary, temporary_name(name, ++g_serial));
        err = create_file(volume, folder, temporary, creator, file_type);
    }
    if (err != noErr) {
        report_error(21);
        return false;
    }
    set_file_info_pb(volume, folder, temporary, file_type, creator);
    int16_t ref = 0;
    err = open_file(volume, folder, temporary, fsWrPerm, &ref);
    if (err < 0) {
        delete_file(volume, folder, temporary);
        report_error(err == tmfoErr ? 18 : 19);
        return false;
    }
    g_pending.active = true;
    g_pending.volume = volume;
    g_pending.folder = folder;
    std::memcpy(g_pending.target, name, static_cast<size_t>(name[0]) + 1);
    std::memcpy(g_pending.temporary, temporary, static_cast<size_t>(temporary[0]) + 1);
    file_stream.pb = file_param_block{};
    file_stream.pb.ioRefNum = ref;
    file_stream.pb.ioPosMode = fsFromStart;
    return true;
}

bool finish_output_file(bool written) {
    if (!g_pending.active) return false;
    if (!written) {
        drop_temporary();
        return false;
    }
    // The new file's data reaches the disk before it takes the old file's name, so a crash leaves one of
    // the two whole.
    FSSpec from{}, to{};
    std::string from_path, to_path;
    bool named = FSMakeFSSpec(g_pending.volume, g_pending.folder, g_pending.temporary, &from) == noErr &&
                 fsspec_to_path(from, from_path);
    FSMakeFSSpec(g_pending.volume, g_pending.folder, g_pending.target, &to);
    named = named && fsspec_to_path(to, to_path);
    if (!named || !sync_file(from_path) || std::rename(from_path.c_str(), to_path.c_str()) != 0) {
        drop_temporary();
        return false;
    }
    g_pending.active = false;
    return true;
}
