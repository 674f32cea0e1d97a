#pragma once
// The folders of the program's older versions inside the application folder, which start-up finds:
// "Ver 6", "Ver 5", "Ver 4" and the one named by entry 65 of string list 3 (in the table's order: that one
// first). Scripts of those versions find the libraries they name there.
#include <cstdint>

struct older_version_folder {
    int16_t volume; // kMissingFolderVolume while the folder does not exist
    int32_t folder_id;
};
constexpr int16_t kMissingFolderVolume = 16000;
constexpr int kOlderVersionFolders = 4;
extern older_version_folder older_version_folders[kOlderVersionFolders];

// Whether any of them exists.
bool older_version_folder_exists();
