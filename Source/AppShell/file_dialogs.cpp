#include "AppShell/file_dialogs.h"

#include <cstring>
#include <string>

#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_volumes.h"
#include "Platform/Win32/win32.h"

int32_t dialog_default_folder_id = 0;
int16_t dialog_default_volume = 0;

namespace {

constexpr Point kDialogPoint{80, 100};
constexpr OSType kAnyType = 0x3f3f3f3f; // '????'

void remember_default(const folder_location* memory) {
    if (memory && memory->negated_volume != 0) {
        dialog_default_folder_id = memory->folder_id;
        dialog_default_volume = memory->negated_volume;
    }
}

bool take_reply(const FileReply& reply, FSSpec* spec, OSType* type, folder_location* memory) {
    if (!reply.good) return false;
    int16_t volume = 0;
    int32_t folder = 0;
    if (resolve_folder_ref(reply.folder_ref, &volume, &folder) != noErr) return false;
    spec->vRefNum = volume;
    spec->parID = folder;
    std::memcpy(spec->name, reply.name, size_t(reply.name[0]) + 1);
    if (type) *type = reply.type;
    if (memory) {
        memory->folder_id = folder;
        memory->negated_volume = static_cast<int16_t>(-volume);
    }
    return true;
}

} // namespace

bool ask_open_file(FSSpec* spec, OSType* type, ConstStringPtr prompt, int16_t type_count, const OSType* types,
                   void* unused6, void* unused7, folder_location* memory) {
    (void)unused6;
    (void)unused7;
    remember_default(memory);
    FileReply reply{};
    show_open_dialog(kDialogPoint, prompt, nullptr, type_count, types, nullptr, &reply);
    return take_reply(reply, spec, type, memory);
}

bool ask_save_file(FSSpec* spec, OSType* type, ConstStringPtr prompt, ConstStringPtr default_name, void* unused5,
                   void* unused6, OSType offered_type, folder_location* memory) {
    (void)unused5;
    (void)unused6;
    remember_default(memory);
    if (offered_type != kAnyType) set_file_dialog_types(1, &offered_type, 0);
    FileReply reply{};
    show_save_dialog(kDialogPoint, prompt, default_name, nullptr, &reply);
    return take_reply(reply, spec, type, memory);
}

int16_t folder_path_to_location(folder_location* location, ConstStringPtr path) {
    location->folder_id = 0;
    location->negated_volume = 0;
    if (!path || path[0] == 0) return 0;
    std::string text = pstring_text(path);
    if (text.size() >= 2 && text[1] == ':') {
        char root[4] = {text[0], ':', '\\', 0};
        UINT drive_type = GetDriveTypeA(root);
        if (drive_type != DRIVE_FIXED && drive_type != DRIVE_REMOTE) return static_cast<int16_t>(drive_type);
    }
    int16_t saved_volume = 0;
    int32_t saved_folder = 0;
    OSErr err = get_default_folder_pb(&saved_volume, &saved_folder);
    if (err != noErr) return err;
    err = set_default_folder_path(text.c_str());
    if (err == noErr) {
        int16_t volume = 0;
        int32_t folder = 0;
        err = get_folder_ref_info_pb(0, &volume, &folder);
        if (err == noErr) {
            location->folder_id = folder;
            location->negated_volume = static_cast<int16_t>(-volume);
        }
    }
    set_default_folder_pb(saved_volume, saved_folder);
    return err;
}

void location_to_folder_path(const folder_location* location, unsigned char* out) {
    char path[256] = {};
    if (!location || location->negated_volume == 0 ||
        get_full_path(static_cast<int16_t>(-location->negated_volume), location->folder_id, path) != noErr) {
        std::memset(out, 0, 256);
        return;
    }
    size_t n = std::strlen(path);
    if (n > 254) n = 254;
    std::memcpy(out + 1, path, n);
    out[1 + n] = '/';
    out[0] = static_cast<unsigned char>(n + 1);
}
