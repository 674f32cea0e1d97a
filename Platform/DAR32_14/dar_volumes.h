#pragma once
// Volumes, folder ids and folder references of the window layer over the Linux file system.
//
// Every file system (device) in use is a volume with a negative reference (-1, -2, ... in order of first
// use) whose mount point is its root folder, id 2. Every other folder gets an id on first use, unique over
// all volumes and fixed for the run; a folder is known by its real path (symbolic links resolved), so
// one folder has one id. Folder references (as file dialogs and the command line hand them out) are
// 16-bit numbers below -1000 that stand for a (volume, folder id) pair. The default folder starts as
// the process's working folder.
#include <cstdint>
#include <string>

#include "Platform/DAR32_14/dar_types.h"

constexpr int32_t kRootParentID = 1; // the parent of a volume's root
constexpr int32_t kRootFolderID = 2; // a volume's root folder

// The path of a known folder. dirID 0 means: the folder of a folder reference, the default folder
// (volume 0, or the default folder's own volume), else the volume's root. nsvErr for an unknown volume,
// dirNFErr for an unknown folder or one that no longer exists.
OSErr folder_id_to_path(int16_t vRefNum, int32_t dirID, std::string& path);

// The parent folder of a known folder (kRootParentID for a volume's root).
OSErr folder_parent(int16_t vRefNum, int32_t dirID, int32_t* parentID);

// The default folder of the layer's file calls (volume 0, folder 0).
OSErr get_default_folder_pb(int16_t* vRefNum, int32_t* dirID);
OSErr set_default_folder_pb(int16_t vRefNum, int32_t dirID);
// Makes an existing folder path the default folder.
OSErr set_default_folder_path(const char* path);
// The volume and folder id behind a folder reference, a volume reference or 0 (the default folder).
OSErr get_folder_ref_info_pb(int16_t ref, int16_t* vRefNum, int32_t* dirID);

// A folder reference for a known folder (the same pair always gives the same reference); 0 when the
// table is full or the folder is unknown.
int16_t make_folder_ref(int16_t vRefNum, int32_t dirID);
// The volume and folder of a folder reference; a volume reference resolves to its root; 0 to the
// default folder. nsvErr for anything else.
OSErr resolve_folder_ref(int16_t ref, int16_t* vRefNum, int32_t* dirID);

struct VolumeInfo {
    int16_t vRefNum;
    std::string root; // mount point
    Str255 name;      // the mount point's last name, "/" for the root file system
    uint64_t free_bytes;
    uint64_t total_bytes;
    bool read_only;
};
// The volumes met so far, by index from 1; nsvErr past the end.
OSErr get_indexed_volume_info(int16_t index, VolumeInfo* info);
OSErr get_volume_info(int16_t vRefNum, VolumeInfo* info);
// Writes the volume's pending data to its disk.
OSErr flush_volume(int16_t vRefNum);
