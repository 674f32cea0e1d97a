/*
 * Starts the table with every entry marked absent by its volume number; the existence test looks
 * at that number alone, not at the folder id.
 */
#include "Base/older_version_folders.h"

older_version_folder older_version_folders[kOlderVersionFolders] = {{kMissingFolderVolume, 0},
                                                                    {kMissingFolderVolume, 0},
                                                                    {kMissingFolderVolume, 0},
                                                                    {kMissingFolderVolume, 0}};

bool older_version_folder_exists() {
    for (const older_version_folder& f : older_version_folders)
        if (f.volume != kMissingFolderVolume) return true;
    return false;
}
