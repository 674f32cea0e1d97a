/*
 * Runs an open dialog and, only when that is left through its New button, a save dialog whose
 * answer becomes an empty resource file. Either way the dialog's folder reference is resolved to a
 * volume and folder before the name is handed back. On the New path the caller's name, volume and
 * folder are written last, once the file is known to exist, so a failure there leaves them
 * untouched.
 */
#include "Controls/choose_or_create_file.h"

#include <cstring>

#include "AppShell/file_dialogs.h"
#include "Controls/alerts.h"
#include "Controls/resource_files.h"
#include "FileFormats/saved_sf_state.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_volumes.h"

namespace {

constexpr Point kDialogPoint{40, 40};
constexpr int16_t kNewFileNameItem = 6;   // the name the save dialog starts with
constexpr int16_t kNewFilePromptItem = 7; // the save dialog's prompt

bool folder_of_reply(const FileReply& reply, int16_t* volume, int32_t* folder) {
    return resolve_folder_ref(reply.folder_ref, volume, folder) == noErr;
}

// The new file: made empty as a resource file, or, when the name is taken, the file already there.
bool make_new_file(ConstStringPtr name, int16_t volume, int32_t folder, OSType type, OSType creator) {
    const OSErr err = create_resource_file(name, volume, folder, type, creator);
    if (err == noErr) return true;
    FileInfo info{};
    // A folder can hold the name too and gives the same duplicate error, so the attribute bit
    // decides: a file counts as success, a folder does not.
    return err == dupFNErr && get_file_info_pb(volume, folder, name, &info) == noErr &&
           !(info.attributes & kFolderAttribute);
}

} // namespace

bool open_or_create_file(ConstStringPtr prompt, StringPtr out_name, int16_t* out_volume, int32_t* out_folder,
                         OSType first_type, OSType second_type, OSType creator,
                         folder_location* start_folder) {
    // The slot is loaded before the dialog opens and stored back only after a good reply, so
    // cancelling or choosing New keeps the remembered folder.
    if (start_folder) last_file_folder_from_slot(*start_folder);
    const OSType types[2] = {first_type, second_type};
    // A zero first_type gives a count of 0 even when second_type is set; a first type alone gives
    // 1.
    const int16_t type_count = first_type == 0 ? 0 : (second_type == 0 ? 1 : 2);
    FileReply reply{};
    // The layer's open dialog with the New button: New closes it as cancelled, with the new-file flag.
    show_open_or_new_dialog(kDialogPoint, prompt, type_count, types, &reply);
    if (reply.good && start_folder) last_file_folder_to_slot(*start_folder);
    if (reply.good) {
        if (!folder_of_reply(reply, out_volume, out_folder)) return false;
        // The length byte is copied along with the characters, so a 5-letter name takes 6 bytes.
        std::memcpy(out_name, reply.name, size_t(reply.name[0]) + 1);
        return true;
    }
    if (reply.flag != kFileReplyNew) return false;

    set_file_dialog_types(1, &first_type, 0);
    Str255 save_prompt{}, default_name{};
    get_indexed_pstring(save_prompt, kMessageList, kNewFilePromptItem);
    get_indexed_pstring(default_name, kMessageList, kNewFileNameItem);
    FileReply named{};
    show_save_dialog(kDialogPoint, save_prompt, default_name, nullptr, &named);
    int16_t volume = 0;
    int32_t folder = 0;
    if (!named.good || !folder_of_reply(named, &volume, &folder)) return false;
    if (!make_new_file(named.name, volume, folder, first_type, creator)) return false;
    std::memcpy(out_name, named.name, size_t(named.name[0]) + 1);
    *out_volume = volume;
    *out_folder = folder;
    return true;
}
