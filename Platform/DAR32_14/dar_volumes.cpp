/*
 * Maps folders and file systems to small numbers and back, through one Registry behind one lock.
 * Going in, a path is resolved by real_folder, its device becomes a volume, and
 * folder_of_real_path finds or adds the folder's id. Going back, lookup_path turns a volume, id or
 * folder reference into a stored path, which folder_id_to_path checks against the disk. The
 * default folder, the folder references and the volume details build on these two routes. Table
 * entries are added and never removed, so a number once handed out keeps its meaning until the
 * process ends.
 */
#include "Platform/DAR32_14/dar_volumes.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <fcntl.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_pstring.h"

namespace {

constexpr int16_t kFirstFolderRef = -1000;
constexpr int32_t kFirstFolderID = 16;

struct Volume {
    dev_t dev;
    std::string root;
};

struct Folder {
    int16_t vRefNum;
    std::string path;
};

// Volume and reference numbers are computed from a vector index, so entries must not be removed or
// reordered. folders and ids_by_path are inverses of each other and have to be filled together.
struct Registry {
    // Recursive because get_volume_info calls resolve_folder_ref, which locks again, while it
    // holds the lock itself.
    std::recursive_mutex lock;
    std::vector<Volume> volumes; // index i is volume -(i + 1)
    std::unordered_map<int32_t, Folder> folders;
    std::map<std::string, int32_t> ids_by_path;
    int32_t next_id = kFirstFolderID;
    std::vector<std::pair<int16_t, int32_t>> folder_refs; // index i is reference kFirstFolderRef - i
    bool have_default = false;
    int16_t default_vol = 0;
    int32_t default_dir = 0;
};

Registry& registry() {
    static Registry* r = new Registry; // lives to the end of the process, past static destructors
    return *r;
}

// Empty when the path does not resolve or is not a folder. Resolving first lets two spellings of
// one folder meet in the same ids_by_path entry.
std::string real_folder(const std::string& path) {
    char buffer[PATH_MAX];
    if (!realpath(path.c_str(), buffer)) return {};
    struct stat st;
    if (stat(buffer, &st) != 0 || !S_ISDIR(st.st_mode)) return {};
    return buffer;
}

std::string parent_of(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos || slash == 0) return "/";
    return path.substr(0, slash);
}

bool is_folder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Volume -1 is index 0, -3 is index 2; zero, positive and unused numbers give null. The pointer
// goes into the vector, so don't keep it across volume_for, which may grow the vector.
const Volume* volume_of(Registry& r, int16_t vRefNum) {
    int index = -vRefNum - 1;
    if (vRefNum >= 0 || index >= static_cast<int>(r.volumes.size())) return nullptr;
    return &r.volumes[index];
}

// The volume of a device, found or added; its root is the highest folder on the same device.
int16_t volume_for(Registry& r, dev_t dev, const std::string& real) {
    for (size_t i = 0; i < r.volumes.size(); ++i)
        if (r.volumes[i].dev == dev) return static_cast<int16_t>(-(static_cast<int>(i) + 1));
    std::string root = real;
    // Climbs until the parent lies on another device: with a file system mounted at /home,
    // /home/a/b goes to /home/a, then /home, and stops there because / has a different st_dev.
    while (root != "/") {
        std::string up = parent_of(root);
        struct stat st;
        if (stat(up.c_str(), &st) != 0 || st.st_dev != dev) break;
        root = up;
    }
    r.volumes.push_back({dev, root});
    return static_cast<int16_t>(-static_cast<int>(r.volumes.size()));
}

// Expects a path already resolved by real_folder, as the tables compare paths as plain text.
// Either out pointer may be null. A volume's root gets the fixed id and no table entry.
OSErr folder_of_real_path(Registry& r, const std::string& real, int16_t* vRefNum, int32_t* dirID) {
    struct stat st;
    if (stat(real.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return dirNFErr;
    int16_t vol = volume_for(r, st.st_dev, real);
    if (vRefNum) *vRefNum = vol;
    if (real == volume_of(r, vol)->root) {
        if (dirID) *dirID = kRootFolderID;
        return noErr;
    }
    auto found = r.ids_by_path.find(real);
    int32_t id;
    if (found != r.ids_by_path.end()) {
        id = found->second;
    } else {
        // The id belongs to the path, not to the folder on disk: a folder deleted and made again
        // under the same path gets its old id back.
        id = r.next_id++;
        r.ids_by_path[real] = id;
        r.folders[id] = {vol, real};
    }
    if (dirID) *dirID = id;
    return noErr;
}

// Runs on the first need of the default folder, so a default set before that means the working
// folder is never asked for.
void ensure_default(Registry& r) {
    if (r.have_default) return;
    char cwd[PATH_MAX];
    std::string path = getcwd(cwd, sizeof cwd) ? std::string(cwd) : std::string("/");
    // An unreadable working folder arrives here as an empty path, which fails the stat and leads
    // to the root folder instead.
    if (folder_of_real_path(r, real_folder(path), &r.default_vol, &r.default_dir) != noErr)
        folder_of_real_path(r, "/", &r.default_vol, &r.default_dir);
    r.have_default = true;
}

OSErr lookup_path(Registry& r, int16_t vRefNum, int32_t dirID, std::string& path) {
    // Numbers from -1000 down are folder references: -1002 is index 2. With dirID 0 the reference
    // supplies volume and folder; with another dirID it supplies only the volume.
    if (vRefNum <= kFirstFolderRef) {
        size_t index = static_cast<size_t>(kFirstFolderRef - vRefNum);
        if (index >= r.folder_refs.size()) return nsvErr;
        if (dirID == 0) {
            vRefNum = r.folder_refs[index].first;
            dirID = r.folder_refs[index].second;
        } else {
            vRefNum = r.folder_refs[index].first;
        }
    }
    if (dirID == 0) {
        ensure_default(r);
        if (vRefNum == 0 || vRefNum == r.default_vol) {
            vRefNum = r.default_vol;
            dirID = r.default_dir;
        } else {
            dirID = kRootFolderID;
        }
    }
    if (dirID == kRootFolderID) {
        if (vRefNum == 0) {
            ensure_default(r);
            vRefNum = r.default_vol;
        }
        const Volume* v = volume_of(r, vRefNum);
        if (!v) return nsvErr;
        path = v->root;
        return noErr;
    }
    if (vRefNum != 0 && !volume_of(r, vRefNum)) return nsvErr;
    auto found = r.folders.find(dirID);
    if (found == r.folders.end()) return dirNFErr;
    // Ids are unique over all volumes, so volume 0 can accept any known id, while a named volume
    // must be the folder's own.
    if (vRefNum != 0 && found->second.vRefNum != vRefNum) return dirNFErr;
    path = found->second.path;
    return noErr;
}

} // namespace

OSErr path_to_folder(const std::string& path, int16_t* vRefNum, int32_t* dirID) {
    std::string real = real_folder(path);
    if (real.empty()) return dirNFErr;
    Registry& r = registry();
    std::lock_guard<std::recursive_mutex> guard(r.lock);
    return folder_of_real_path(r, real, vRefNum, dirID);
}

OSErr folder_id_to_path(int16_t vRefNum, int32_t dirID, std::string& path) {
    Registry& r = registry();
    std::lock_guard<std::recursive_mutex> guard(r.lock);
    std::string found;
    OSErr err = lookup_path(r, vRefNum, dirID, found);
    if (err != noErr) return err;
    // The tables outlive the folders, so the disk is asked on each call. The caller's path stays
    // untouched on failure.
    if (!is_folder(found)) return dirNFErr;
    path = found;
    return noErr;
}

OSErr folder_parent(int16_t vRefNum, int32_t dirID, int32_t* parentID) {
    std::string path;
    OSErr err = folder_id_to_path(vRefNum, dirID, path);
    if (err != noErr) return err;
    int16_t vol;
    int32_t id;
    path_to_folder(path, &vol, &id);
    // The root test comes first, since the path above a mount point belongs to another volume.
    if (id == kRootFolderID) {
        *parentID = kRootParentID;
        return noErr;
    }
    return path_to_folder(parent_of(path), &vol, parentID);
}

OSErr get_default_folder_pb(int16_t* vRefNum, int32_t* dirID) {
    Registry& r = registry();
    std::lock_guard<std::recursive_mutex> guard(r.lock);
    ensure_default(r);
    *vRefNum = r.default_vol;
    *dirID = r.default_dir;
    return noErr;
}

// Going through the path turns a folder reference or a zero dirID into the real volume and id
// before they are stored.
OSErr set_default_folder_pb(int16_t vRefNum, int32_t dirID) {
    std::string path;
    OSErr err = folder_id_to_path(vRefNum, dirID, path);
    if (err != noErr) return err;
    return set_default_folder_path(path.c_str());
}

OSErr set_default_folder_path(const char* path) {
    if (!path || !*path) return bdNamErr;
    int16_t vol;
    int32_t dir;
    OSErr err = path_to_folder(path, &vol, &dir);
    if (err != noErr) return err;
    Registry& r = registry();
    std::lock_guard<std::recursive_mutex> guard(r.lock);
    r.have_default = true;
    r.default_vol = vol;
    r.default_dir = dir;
    return noErr;
}

OSErr get_folder_ref_info_pb(int16_t ref, int16_t* vRefNum, int32_t* dirID) {
    return resolve_folder_ref(ref, vRefNum, dirID);
}

int16_t make_folder_ref(int16_t vRefNum, int32_t dirID) {
    std::string path;
    if (folder_id_to_path(vRefNum, dirID, path) != noErr) return 0;
    int16_t vol;
    int32_t id;
    if (path_to_folder(path, &vol, &id) != noErr) return 0;
    Registry& r = registry();
    std::lock_guard<std::recursive_mutex> guard(r.lock);
    for (size_t i = 0; i < r.folder_refs.size(); ++i)
        if (r.folder_refs[i] == std::make_pair(vol, id))
            return static_cast<int16_t>(kFirstFolderRef - int(i));
    // References run from -1000 down to -32768, which makes 31769 entries; one more would not fit
    // in 16 bits.
    if (r.folder_refs.size() >= static_cast<size_t>(kFirstFolderRef - INT16_MIN + 1)) return 0;
    r.folder_refs.emplace_back(vol, id);
    return static_cast<int16_t>(kFirstFolderRef - static_cast<int>(r.folder_refs.size() - 1));
}

OSErr resolve_folder_ref(int16_t ref, int16_t* vRefNum, int32_t* dirID) {
    Registry& r = registry();
    std::lock_guard<std::recursive_mutex> guard(r.lock);
    if (ref == 0) {
        ensure_default(r);
        *vRefNum = r.default_vol;
        *dirID = r.default_dir;
        return noErr;
    }
    if (ref <= kFirstFolderRef) {
        size_t index = static_cast<size_t>(kFirstFolderRef - ref);
        if (index >= r.folder_refs.size()) return nsvErr;
        *vRefNum = r.folder_refs[index].first;
        *dirID = r.folder_refs[index].second;
        return noErr;
    }
    if (!volume_of(r, ref)) return nsvErr;
    *vRefNum = ref;
    *dirID = kRootFolderID;
    return noErr;
}

OSErr get_volume_info(int16_t vRefNum, VolumeInfo* info) {
    Registry& r = registry();
    std::lock_guard<std::recursive_mutex> guard(r.lock);
    if (vRefNum == 0 || vRefNum <= kFirstFolderRef) {
        int32_t dir;
        // vRefNum is passed by value as well as by address, so overwriting it with the resolved
        // volume is harmless.
        if (resolve_folder_ref(vRefNum, &vRefNum, &dir) != noErr) return nsvErr;
    }
    const Volume* v = volume_of(r, vRefNum);
    if (!v) return nsvErr;
    info->vRefNum = vRefNum;
    info->root = v->root;
    // A root of /mnt/data is named data; the root file system has nothing after its slash and
    // keeps the slash as its name.
    std::string name = v->root == "/" ? std::string("/") : v->root.substr(v->root.find_last_of('/') + 1);
    set_pstring(info->name, name);
    struct statvfs fs;
    if (statvfs(v->root.c_str(), &fs) == 0) {
        // f_bavail counts the blocks open to ordinary users, in units of f_frsize. The cast comes
        // first so that the product is taken in 64 bits.
        info->free_bytes = static_cast<uint64_t>(fs.f_bavail) * fs.f_frsize;
        info->total_bytes = static_cast<uint64_t>(fs.f_blocks) * fs.f_frsize;
        info->read_only = (fs.f_flag & ST_RDONLY) != 0;
    } else {
        info->free_bytes = info->total_bytes = 0;
        info->read_only = false;
    }
    return noErr;
}

OSErr get_indexed_volume_info(int16_t index, VolumeInfo* info) {
    if (index < 1) return nsvErr;
    return get_volume_info(static_cast<int16_t>(-index), info);
}

OSErr flush_volume(int16_t vRefNum) {
    VolumeInfo info;
    OSErr err = get_volume_info(vRefNum, &info);
    if (err != noErr) return err;
    // syncfs takes any descriptor on the file system it is to write out, so the root folder opened
    // for reading is enough.
    int fd = open(info.root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return ioErr;
    int result = syncfs(fd);
    close(fd);
    return result == 0 ? noErr : ioErr;
}
