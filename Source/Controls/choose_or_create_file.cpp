#include "Controls/choose_or_create_file.h"

#include <cstring>

#include "Platform/DAR32_14/dar_volumes.h"

namespace {

constexpr Point kDialogPoint{80, 100};

bool spec_of_reply(const FileReply& reply, FSSpec* spec) {
    int16_t volume = 0;
    int32_t folder = 0;
    if (resolve_folder_ref(reply.folder_ref, &volume, &folder) != noErr) return false;
    spec->vRefNum = volume;
    spec->parID = folder;
    std::memcpy(spec->name, reply.name, static_cast<size_t>(reply.name[0]) + 1);
    return true;
}

} // namespace

bool choose_or_create_file(ConstStringPtr prompt, OSType type, OSType creator, FSSpec* spec) {
    FileReply reply{};
    show_open_or_new_dialog(kDialogPoint, prompt, 1, &type, &reply);
    if (reply.good) return spec_of_reply(reply, spec);
    if (reply.flag != kFileReplyNew) return false;

    set_file_dialog_types(1, &type, 0);
    FileReply named{};
    show_save_dialog(kDialogPoint, prompt, nullptr, nullptr, &named);
    if (!named.good || !spec_of_reply(named, spec)) return false;
    // A file of that name is never replaced here: whatever it holds is the caller's to judge.
    const OSErr err = create_file(spec->vRefNum, spec->parID, spec->name, creator, type);
    if (err == noErr) return true;
    FileInfo info{};
    return err == dupFNErr && get_file_info_pb(spec->vRefNum, spec->parID, spec->name, &info) == noErr &&
           !(info.attributes & kFolderAttribute);
}
