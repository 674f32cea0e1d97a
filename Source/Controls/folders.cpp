/*
 * Looks a name up in a given folder and reports its id only if the entry exists and is a folder. A
 * null or empty name is refused without asking the file layer.
 */
#include "Controls/folders.h"

#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_start.h"

namespace {

constexpr uint32_t kFolderQueryOption = 0x10000;
constexpr int16_t kNoVolume = 16000;

} // namespace

bool get_folder_id(ConstStringPtr name, int16_t* out_volume, int32_t* out_folder_id, int16_t volume,
                   int32_t folder_id) {
    FileInfo info{};
    bool found = false;
    if (name && name[0] != 0) {
        // The layer's folder-query option is set for the length of the call only.
        const uint32_t before = set_platform_flags(0, 0, kFolderQueryOption, kFolderQueryOption);
        found =
            get_file_info_pb(volume, folder_id, name, &info) == noErr && (info.attributes & kFolderAttribute);
        // Only this one option bit is put back, to what it was before, so a caller that had it set
        // keeps it.
        set_platform_flags(0, 0, kFolderQueryOption, before & kFolderQueryOption);
    }
    if (found) {
        *out_volume = volume;
        *out_folder_id = info.dirID;
        return true;
    }
    *out_volume = kNoVolume;
    *out_folder_id = 0;
    return false;
}
