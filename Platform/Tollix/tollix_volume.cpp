/*
 * Describes the mounted file systems that hold files, using stat, statvfs and the mount table in
 * /proc/self/mounts. A constructor hands its path to Describe, which climbs to the mount point and
 * looks that folder up in the table. GetVolumeList walks the same table and fills its entries
 * directly. Only the name and flags are stored: the two size calls ask statvfs afresh each time.
 */
#include "Platform/Tollix/tollix_volume.h"

#include <cstring>
#include <initializer_list>
#include <mntent.h>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace {

bool is_network_type(const char* type) {
    for (const char* net : {"nfs", "nfs4", "cifs", "smb3", "smbfs", "fuse.sshfs", "9p", "afs", "ceph"})
        if (std::strcmp(type, net) == 0) return true;
    return false;
}

// The mount point of the file system that holds path: the highest folder on the same device.
std::string mount_point_of(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return {};
    std::string p = path;
    if (!S_ISDIR(st.st_mode)) p = p.substr(0, p.find_last_of('/'));
    if (p.empty()) p = "/";
    // With a disk mounted at /media/usb, /media/usb/a/b.txt starts at /media/usb/a, climbs to
    // /media/usb and stops there, because /media is on another device.
    while (p != "/") {
        std::string up = p.substr(0, p.find_last_of('/'));
        if (up.empty()) up = "/";
        struct stat upst;
        if (stat(up.c_str(), &upst) != 0 || upst.st_dev != st.st_dev) break;
        p = up;
    }
    return p;
}

} // namespace

TQXVolume::TQXVolume(const TQXString& path) {
    Describe(path.StrGet());
}
TQXVolume::TQXVolume(const char* path) {
    Describe(path);
}

void TQXVolume::Describe(const char* path) {
    // A null or relative path leaves the object invalid, with an empty description and sizes of 0.
    if (!path || path[0] != '/') return;
    std::string mount = mount_point_of(path);
    if (mount.empty()) return;
    fName.FromCPtr(mount.c_str());
    fValid = true;
    struct statvfs fs;
    if (statvfs(mount.c_str(), &fs) == 0) fReadOnly = (fs.f_flag & ST_RDONLY) != 0;
    if (FILE* table = setmntent("/proc/self/mounts", "r")) {
        mntent entry;
        char buffer[4096];
        // The loop runs to the end of the table, so when a folder is mounted over, the later entry
        // decides the flags.
        while (getmntent_r(table, &entry, buffer, sizeof buffer)) {
            if (mount == entry.mnt_dir) {
                fNetwork = is_network_type(entry.mnt_type);
                fRemovable = std::strncmp(entry.mnt_dir, "/media/", 7) == 0 ||
                             std::strncmp(entry.mnt_dir, "/run/media/", 11) == 0;
            }
        }
        endmntent(table);
    }
}

std::vector<TQXVolume> TQXVolume::GetVolumeList() {
    std::vector<TQXVolume> list;
    FILE* table = setmntent("/proc/self/mounts", "r");
    if (!table) return list;
    mntent entry;
    char buffer[4096];
    while (getmntent_r(table, &entry, buffer, sizeof buffer)) {
        struct statvfs fs;
        if (statvfs(entry.mnt_dir, &fs) != 0 || fs.f_blocks == 0) continue;
        bool seen = false;
        for (const TQXVolume& v : list)
            seen = seen || std::strcmp(v.fName.StrGet(), entry.mnt_dir) == 0;
        if (seen) continue;
        TQXVolume v;
        v.fName.FromCPtr(entry.mnt_dir);
        v.fValid = true;
        v.fReadOnly = (fs.f_flag & ST_RDONLY) != 0;
        v.fNetwork = is_network_type(entry.mnt_type);
        v.fRemovable = std::strncmp(entry.mnt_dir, "/media/", 7) == 0 ||
                       std::strncmp(entry.mnt_dir, "/run/media/", 11) == 0;
        list.push_back(v);
    }
    endmntent(table);
    return list;
}

uint64_t TQXVolume::GetSize() const {
    struct statvfs fs;
    if (!fValid || statvfs(fName.StrGet(), &fs) != 0) return 0;
    // Blocks are counted in units of f_frsize, and the cast makes the product 64 bits wide.
    return static_cast<uint64_t>(fs.f_blocks) * fs.f_frsize;
}

uint64_t TQXVolume::GetFreeSpace() const {
    struct statvfs fs;
    if (!fValid || statvfs(fName.StrGet(), &fs) != 0) return 0;
    // f_bavail leaves out blocks reserved for privileged users, so this is what an ordinary
    // program can still write.
    return static_cast<uint64_t>(fs.f_bavail) * fs.f_frsize;
}
