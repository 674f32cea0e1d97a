#include "Controls/folders.h"

#include "Platform/DAR32_14/dar_files.h"

bool find_subfolder(ConstStringPtr name, int16_t* out_volume, int32_t* out_folder_id, int16_t volume,
                    int32_t folder_id) {
    FileInfo info{};
    if (name && name[0] != 0 && get_file_info_pb(volume, folder_id, name, &info) == noErr && (info.attributes & 0x10)) {
        *out_volume = volume;
        *out_folder_id = info.dirID;
        return true;
    }
    *out_volume = 16000;
    *out_folder_id = 0;
    return false;
}
