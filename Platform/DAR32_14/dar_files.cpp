/*
 * Maps volume, folder id and name triples to Linux paths and back, and carries out file and folder
 * operations on those paths, answering with OSErr codes. Calls that act on a named object first
 * pass through spec_path_checked, which accepts a single name and turns the folder id into a path;
 * system call failures then go through errno_to_oserr. FSMakeFSSpec and path_to_fsspec work the
 * other way, splitting a path into parent folder and leaf. Type codes come from an extended
 * attribute, with the extension table as fallback. State shared between calls is the table
 * pointer, one folder listing under a mutex, and the start-up file list, which must be set before
 * it is asked for.
 */
#include "Platform/DAR32_14/dar_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "Platform/DAR32_14/dar_files_internal.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace {

constexpr const char* kFinderInfoAttribute = "user.gessary.finfo";

const unsigned char* g_file_type_table = nullptr;

// Empty components vanish, so leading, doubled and trailing slashes have no effect: "/a//b/" gives
// "a" and "b", and "/" gives an empty list. The last piece has no slash after it, so slash is set
// to the text's size, which moves start past the end and stops the loop.
std::vector<std::string> split_components(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size()) {
        size_t slash = text.find('/', start);
        if (slash == std::string::npos) slash = text.size();
        if (slash > start) parts.push_back(text.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

// The check for a trailing slash keeps the root from doubling it: "/" and "a" give "/a", while
// "/a" and "b" give "/a/b".
std::string join(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

// lstat looks at the entry itself, so a symbolic link whose target is gone still counts as
// existing and its name as taken.
bool exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// Only the length byte of the name is reset; the bytes after it stay unspecified, which is why
// names are copied by their length.
void clear_spec(FSSpec* spec) {
    spec->vRefNum = 0;
    spec->parID = 0;
    spec->name[0] = 0;
}

uint32_t read_be32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// Shifting out the bytes fixes their order whatever the machine's own: 0x54455854 is stored as 54
// 45 58 54, and read_be32 reverses it.
void write_be32(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
}

// Follows symbolic links, so a link reports its target and a dangling one fails. On failure of
// stat, info is left untouched.
OSErr fill_info(const std::string& path, const std::string& leaf, FileInfo* info) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return errno_to_oserr(errno);
    // Zeroing first is what gives a folder type, creator and length 0, since the folder branch
    // returns before those are set.
    std::memset(info, 0, sizeof *info);
    info->modified = static_cast<uint32_t>(st.st_mtime);
    if (S_ISDIR(st.st_mode)) {
        info->attributes = kFolderAttribute;
        int16_t vol;
        path_to_folder(path, &vol, &info->dirID);
        return noErr;
    }
    // The length field is a signed 32-bit number, so a file of 3,221,225,472 bytes is reported as
    // 2,147,483,647 rather than as a negative length.
    info->data_length = st.st_size > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(st.st_size);
    unsigned char stored[8];
    // Just a value of exactly 8 bytes is accepted. A missing attribute, a shorter value, or one
    // too long for the buffer (getxattr then returns -1) falls back to the extension.
    if (getxattr(path.c_str(), kFinderInfoAttribute, stored, sizeof stored) == 8) {
        info->type = read_be32(stored);
        info->creator = read_be32(stored + 4);
    } else {
        info->type = file_type_from_extension(leaf);
        info->creator = kUnknownType;
    }
    return noErr;
}

// One folder's listing, kept while an enumeration walks it by index.
struct ListingCache {
    std::mutex lock;
    std::string folder;
    std::vector<std::string> names;
};

// The cache is allocated once and never destroyed, so it remains usable while other static objects
// are torn down at exit.
ListingCache& listing_cache() {
    static ListingCache* cache = new ListingCache;
    return *cache;
}

bool list_folder(const std::string& folder, std::vector<std::string>& names) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return false;
    names.clear();
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        // The limit of 255 is what the length byte of a Str255 can express.
        if (name == "." || name == ".." || name.size() > 255) continue;
        names.push_back(name);
    }
    closedir(dir);
    // readdir promises no order, so sorting gives each index a stable meaning. The comparison is
    // by byte, which puts "Z" before "a".
    std::sort(names.begin(), names.end());
    return true;
}

// An existing folder, or a link to one, counts as success and keeps its present mode; anything
// else of that name gives dupFNErr.
OSErr make_private_folder(const std::string& path) {
    if (mkdir(path.c_str(), 0700) == 0) return noErr;
    if (errno != EEXIST) return errno_to_oserr(errno);
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return dupFNErr;
    return noErr;
}

// Creates each missing folder of an absolute path with mode 0700.
OSErr make_private_folders(const std::string& path) {
    std::string partial;
    // For "/a/b" this makes "/a" and then "/a/b". A failure stops the loop, and folders already
    // made remain.
    for (const std::string& part : split_components(path)) {
        partial += "/" + part;
        OSErr err = make_private_folder(partial);
        if (err != noErr) return err;
    }
    return noErr;
}

// A relative value in either variable is ignored, because the result must be an absolute path. An
// empty result means that neither variable was usable.
std::string user_data_home() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') return {};
    return std::string(home) + "/.local/share";
}

} // namespace

// Several errors share one code, so the original cause can't be recovered from the result. An
// error not listed becomes ioErr.
OSErr errno_to_oserr(int error) {
    switch (error) {
    case 0:
        return noErr;
    case ENOENT:
        return fnfErr;
    case ENOTDIR:
        return dirNFErr;
    case EEXIST:
        return dupFNErr;
    case EACCES:
    case EPERM:
        return permErr;
    case EROFS:
        return wPrErr;
    case EMFILE:
    case ENFILE:
        return tmfoErr;
    case ENOSPC:
    case EDQUOT:
        return dskFulErr;
    case ENAMETOOLONG:
    case EINVAL:
        return bdNamErr;
    case ENOTEMPTY:
    case EBUSY:
        return fBsyErr;
    case EISDIR:
        return fnfErr;
    case EFBIG:
        return dskFulErr;
    default:
        return ioErr;
    }
}

bool is_single_component_name(const std::string& name) {
    if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
    return name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

bool is_single_component_name(ConstStringPtr name) {
    return name && is_single_component_name(pstring_text(name));
}

// When the leaf doesn't exist, fnfErr comes back with spec fully filled in, so a caller can go on
// to create the file from it. With volume 0 and folder 0, "/home/a.txt" starts at "/", resolves
// "/home" as the parent and stores "a.txt" as the name.
OSErr FSMakeFSSpec(int16_t vRefNum, int32_t dirID, ConstStringPtr name, FSSpec* spec) {
    clear_spec(spec);
    std::string text = pstring_text(name);
    // Paths reach the system as zero-terminated strings, so an embedded zero byte would silently
    // cut the name short.
    if (text.find('\0') != std::string::npos) return bdNamErr;
    std::string base;
    if (vRefNum == 0 && dirID == 0 && !text.empty() && text[0] == '/') {
        base = "/";
    } else {
        OSErr err = folder_id_to_path(vRefNum, dirID, base);
        if (err != noErr) return err;
    }
    std::vector<std::string> parts = split_components(text);
    for (const std::string& part : parts)
        if (part == "." || part == ".." || part.size() > 255) return bdNamErr;
    // No components means the base folder itself is wanted, so it is expressed as a name inside
    // its own parent.
    if (parts.empty()) return path_to_fsspec(base, spec);
    std::string folder = base;
    for (size_t i = 0; i + 1 < parts.size(); ++i)
        folder = join(folder, parts[i]);
    int32_t parent;
    OSErr err = path_to_folder(folder, &spec->vRefNum, &parent);
    if (err != noErr) {
        // path_to_folder may already have written the volume, so the spec is cleared again to
        // avoid returning it half filled.
        clear_spec(spec);
        return dirNFErr;
    }
    spec->parID = parent;
    set_pstring(spec->name, parts.back());
    return exists(join(folder, parts.back())) ? noErr : fnfErr;
}

OSErr path_to_fsspec(const std::string& path, FSSpec* spec) {
    clear_spec(spec);
    if (path.empty() || path[0] != '/') return bdNamErr;
    std::vector<std::string> parts = split_components(path);
    if (parts.empty()) {
        // The root of the file system is its own folder: its spec names it in its parent, the volume's
        // root parent, with an empty name.
        OSErr err = path_to_folder("/", &spec->vRefNum, &spec->parID);
        spec->parID = kRootParentID;
        return err;
    }
    // Refusing "." and ".." keeps the folder part built below from stepping sideways or upwards by
    // name.
    for (const std::string& part : parts)
        if (part == "." || part == ".." || part.size() > 255) return bdNamErr;
    std::string folder = "/";
    for (size_t i = 0; i + 1 < parts.size(); ++i)
        folder = join(folder, parts[i]);
    int32_t parent;
    if (path_to_folder(folder, &spec->vRefNum, &parent) != noErr) {
        clear_spec(spec);
        return dirNFErr;
    }
    spec->parID = parent;
    set_pstring(spec->name, parts.back());
    return exists(join(folder, parts.back())) ? noErr : fnfErr;
}

// The root's spec has an empty name, so it is refused here even though path_to_fsspec can produce
// it. On failure path is unchanged.
bool fsspec_to_path(const FSSpec& spec, std::string& path) {
    if (!is_single_component_name(spec.name)) return false;
    std::string folder;
    if (folder_id_to_path(spec.vRefNum, spec.parID, folder) != noErr) return false;
    path = join(folder, pstring_text(spec.name));
    return true;
}

// Unlike FSMakeFSSpec, this takes no partial path. It doesn't check that the object exists, which
// lets creation and the target of a rename use it too.
OSErr spec_path_checked(int16_t vRefNum, int32_t dirID, ConstStringPtr name, std::string& path) {
    if (!is_single_component_name(name)) return bdNamErr;
    std::string folder;
    OSErr err = folder_id_to_path(vRefNum, dirID, folder);
    if (err != noErr) return err;
    path = join(folder, pstring_text(name));
    return noErr;
}

OSErr get_resource_file_info_pb(int16_t refNum, int16_t* vRefNum, int32_t* dirID, StringPtr name) {
    std::string path;
    if (!get_resource_file_path(refNum, path)) return rfNumErr;
    FSSpec spec;
    OSErr err = path_to_fsspec(path, &spec);
    if (err != noErr) return err;
    *vRefNum = spec.vRefNum;
    *dirID = spec.parID;
    // Copies the length byte plus that many characters: a name of 5 characters takes 6 bytes.
    if (name) std::memcpy(name, spec.name, spec.name[0] + 1u);
    return noErr;
}

void set_file_type_table(const void* table, int32_t) {
    g_file_type_table = static_cast<const unsigned char*>(table);
}

// The text after the last dot counts, so "a.tar.gz" is looked up as "GZ". A name with no dot, one
// whose only dot comes first (".profile"), or one ending in a dot gives the unknown type.
OSType file_type_from_extension(const std::string& name) {
    size_t dot = name.find_last_of('.');
    if (!g_file_type_table || dot == std::string::npos || dot == 0 || dot + 1 >= name.size())
        return kUnknownType;
    std::string ext = name.substr(dot + 1);
    // The primary extension field has 9 bytes including its terminator, so nothing longer than 8
    // characters could match.
    if (ext.size() > 8) return kUnknownType;
    for (char& c : ext)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const unsigned char* entry = g_file_type_table;; entry += 72) {
        uint32_t type;
        // Copying the bytes avoids relying on the alignment of the table, which arrives as an
        // untyped pointer.
        std::memcpy(&type, entry, 4);
        if (type == 0) break;
        // Each buffer is one byte longer than the field copied into it, so the text stays
        // terminated even if the field is full.
        char first[10] = {}, second[7] = {};
        std::memcpy(first, entry + 4, 9);
        std::memcpy(second, entry + 13, 6);
        if (ext == first || (second[0] && ext == second)) return type;
    }
    return kUnknownType;
}

OSErr get_file_info_pb(int16_t vRefNum, int32_t dirID, ConstStringPtr name, FileInfo* info) {
    std::string path;
    OSErr err = spec_path_checked(vRefNum, dirID, name, path);
    if (err != noErr) return err;
    return fill_info(path, pstring_text(name), info);
}

// A folder is accepted and left as it is. For a file, noErr means that it was found, not that the
// codes were stored, since write_finder_info reports no result.
OSErr set_file_info_pb(int16_t vRefNum, int32_t dirID, ConstStringPtr name, OSType type, OSType creator) {
    std::string path;
    OSErr err = spec_path_checked(vRefNum, dirID, name, path);
    if (err != noErr) return err;
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return errno_to_oserr(errno);
    if (S_ISDIR(st.st_mode)) return noErr;
    write_finder_info(path, type, creator);
    return noErr;
}

void write_finder_info(const std::string& path, OSType type, OSType creator) {
    unsigned char stored[8];
    write_be32(stored, type);
    write_be32(stored + 4, creator);
    // File systems without user attributes fall back to the extension; nothing is lost but the codes.
    setxattr(path.c_str(), kFinderInfoAttribute, stored, sizeof stored, 0);
}

OSErr get_file_finder_info(int16_t vRefNum, int32_t dirID, ConstStringPtr name, OSType* type) {
    FileInfo info;
    OSErr err = get_file_info_pb(vRefNum, dirID, name, &info);
    if (err == noErr) *type = info.type;
    return err;
}

// A caller walks a folder by asking for index 1, 2 and so on until fnfErr. There is one cached
// listing for the whole program, so alternating between two folders rereads them at each switch,
// and entries may then shift between indexes.
OSErr get_folder_entry_info_pb(int16_t vRefNum, int32_t dirID, int16_t index, FolderEntry* entry) {
    std::string folder;
    OSErr err = folder_id_to_path(vRefNum, dirID, folder);
    if (err != noErr) return err;
    if (index < 1) return fnfErr;
    ListingCache& cache = listing_cache();
    // Held to the end of the function, because name below refers to a string inside the cached
    // list.
    std::lock_guard<std::mutex> guard(cache.lock);
    // Index 1 starts a walk: the folder is read afresh, later indexes use that reading.
    if (index == 1 || cache.folder != folder) {
        if (!list_folder(folder, cache.names)) return dirNFErr;
        cache.folder = folder;
    }
    size_t i = static_cast<size_t>(index - 1);
    if (i >= cache.names.size()) return fnfErr;
    const std::string& name = cache.names[i];
    set_pstring(entry->name, name);
    // An entry removed since the folder was read keeps its place, with empty information.
    if (fill_info(join(folder, name), name, &entry->info) != noErr)
        std::memset(&entry->info, 0, sizeof entry->info);
    return noErr;
}

// Creator comes before type here, but write_finder_info takes type first; both are OSType, so the
// compiler won't notice a swap.
OSErr create_file(int16_t vRefNum, int32_t dirID, ConstStringPtr name, OSType creator, OSType type) {
    std::string path;
    OSErr err = spec_path_checked(vRefNum, dirID, name, path);
    if (err != noErr) return err;
    // O_EXCL makes the existence test and the creation one step: an existing entry, even a
    // dangling link, fails with EEXIST and becomes dupFNErr.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return errno_to_oserr(errno);
    close(fd);
    write_finder_info(path, type, creator);
    return noErr;
}

OSErr create_file_by_spec(const FSSpec& spec, OSType creator, OSType type, int16_t) {
    return create_file(spec.vRefNum, spec.parID, spec.name, creator, type);
}

OSErr delete_file(int16_t vRefNum, int32_t dirID, ConstStringPtr name) {
    std::string path;
    OSErr err = spec_path_checked(vRefNum, dirID, name, path);
    if (err != noErr) return err;
    if (is_path_open(path)) return fBsyErr;
    struct stat st;
    // lstat makes a symbolic link to a folder count as a link, so unlink removes the link and
    // leaves the folder alone.
    if (lstat(path.c_str(), &st) != 0) return errno_to_oserr(errno);
    int result = S_ISDIR(st.st_mode) ? rmdir(path.c_str()) : unlink(path.c_str());
    // rmdir may report a folder with contents as either EEXIST or ENOTEMPTY. Folding them together
    // gives fBsyErr instead of dupFNErr.
    return result == 0 ? noErr : errno_to_oserr(errno == EEXIST ? ENOTEMPTY : errno);
}

OSErr delete_file_spec(const FSSpec& spec) {
    return delete_file(spec.vRefNum, spec.parID, spec.name);
}

OSErr rename_file_spec(const FSSpec& spec, ConstStringPtr new_name) {
    std::string from, to;
    OSErr err = spec_path_checked(spec.vRefNum, spec.parID, spec.name, from);
    if (err != noErr) return err;
    err = spec_path_checked(spec.vRefNum, spec.parID, new_name, to);
    if (err != noErr) return err;
    if (!exists(from)) return fnfErr;
    // Must come before the link below, which would find the name taken by the file itself and
    // answer dupFNErr.
    if (from == to) return noErr;
    // A link refuses an existing target atomically; folders, which cannot be linked, are checked first.
    struct stat st;
    lstat(from.c_str(), &st);
    if (!S_ISDIR(st.st_mode)) {
        if (link(from.c_str(), to.c_str()) != 0) {
            if (errno == EEXIST) return dupFNErr;
            // Reached when link fails for another reason, such as a file system without hard
            // links. rename replaces an existing file without complaint, so the target is checked
            // first.
            if (exists(to)) return dupFNErr;
            if (rename(from.c_str(), to.c_str()) != 0) return errno_to_oserr(errno);
            return noErr;
        }
        unlink(from.c_str());
        return noErr;
    }
    if (exists(to)) return dupFNErr;
    return rename(from.c_str(), to.c_str()) == 0 ? noErr : errno_to_oserr(errno);
}

// The process's umask reduces mode 0777. If looking up the id fails, that error is returned
// although the folder has been made.
OSErr create_folder_spec(const FSSpec& spec, int32_t* new_dirID) {
    std::string path;
    OSErr err = spec_path_checked(spec.vRefNum, spec.parID, spec.name, path);
    if (err != noErr) return err;
    if (mkdir(path.c_str(), 0777) != 0) return errno_to_oserr(errno);
    int16_t vol;
    int32_t id = 0;
    err = path_to_folder(path, &vol, &id);
    if (new_dirID) *new_dirID = id;
    return err;
}

// out must have room for 256 bytes: up to 255 characters and the terminating zero. On failure it
// holds an empty string.
OSErr get_full_path(int16_t vRefNum, int32_t dirID, char* out) {
    out[0] = 0;
    std::string path;
    OSErr err = folder_id_to_path(vRefNum, dirID, path);
    if (err != noErr) return err;
    if (path.size() > 255) return bdNamErr;
    std::memcpy(out, path.c_str(), path.size() + 1);
    return noErr;
}

OSErr find_special_folder(int16_t domain, OSType kind, bool create, int16_t* vRefNum, int32_t* dirID) {
    if (domain != kUserDomain && domain != kOnSystemDisk) return fnfErr;
    std::string path;
    if (kind == kApplicationSupportFolderType) {
        std::string home = user_data_home();
        if (home.empty()) return fnfErr;
        path = home + "/" + kProgramFolderName;
        if (create) {
            OSErr err = make_private_folders(path);
            if (err != noErr) return err;
        }
    } else if (kind == kTemporaryFolderType) {
        const char* tmp = std::getenv("TMPDIR");
        std::string base = tmp && tmp[0] == '/' ? tmp : "/tmp";
        // The user id keeps users of one shared folder apart: with id 1000 and no TMPDIR, the path
        // is "/tmp/Gessary Sparlite 1000".
        path = base + "/" + kProgramFolderName + " " + std::to_string(getuid());
        if (create) {
            OSErr err = make_private_folder(path);
            if (err != noErr) return err;
        }
        // A shared temporary folder could hold someone else's folder or a link of that name.
        struct stat st;
        // Runs whether or not create was asked for. make_private_folder accepts a link to a
        // folder, so lstat is needed here to refuse one.
        if (lstat(path.c_str(), &st) == 0 && (!S_ISDIR(st.st_mode) || st.st_uid != getuid())) return permErr;
    } else {
        return fnfErr;
    }
    OSErr err = path_to_folder(path, vRefNum, dirID);
    // Any lookup failure is reported as fnfErr, so callers see one code for a folder that isn't
    // there.
    return err == noErr ? noErr : fnfErr;
}

// The reply starts zeroed and good is set last, so callers must test good before using other
// fields: an early return can leave folder_ref filled in.
void path_to_file_reply(const char* path, int16_t, int16_t, int16_t, int16_t, int16_t, FileReply* reply) {
    std::memset(reply, 0, sizeof *reply);
    FSSpec spec;
    if (!path || path_to_fsspec(path, &spec) != noErr) return;
    std::string full;
    // Turning the spec back into a path also rejects the root, whose name is empty.
    if (!fsspec_to_path(spec, full)) return;
    struct stat st;
    if (stat(full.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return;
    FileInfo info;
    if (fill_info(full, pstring_text(spec.name), &info) != noErr) return;
    reply->folder_ref = make_folder_ref(spec.vRefNum, spec.parID);
    if (reply->folder_ref == 0) return;
    reply->type = info.type;
    std::memcpy(reply->name, spec.name, spec.name[0] + 1u);
    reply->good = 1;
}

namespace {
int16_t g_app_message = 0;
std::vector<std::string> g_app_paths;
} // namespace

void set_application_file_paths(int16_t message, const std::string* paths, int count) {
    g_app_message = message;
    // A negative count is treated as 0, leaving an empty list. The strings are copied, so the
    // caller's array may go away afterwards.
    g_app_paths.assign(paths, paths + std::max(count, 0));
}

// Paths are resolved anew at each call, and those that no longer name a file are skipped, so count
// can be smaller than the number handed over. If the allocation fails, the result looks like an
// empty list.
void get_application_files(int16_t* message, int16_t* count, Handle* list) {
    *message = g_app_message;
    *count = 0;
    *list = nullptr;
    std::vector<AppFile> files;
    for (const std::string& path : g_app_paths) {
        FileReply reply;
        path_to_file_reply(path.c_str(), 0, 0, 0, 0, 0, &reply);
        if (!reply.good) continue;
        AppFile file{};
        file.vRefNum = reply.folder_ref;
        file.type = reply.type;
        std::memcpy(file.name, reply.name, reply.name[0] + 1u);
        files.push_back(file);
    }
    if (files.empty()) return;
    Handle h = NewHandleClear(static_cast<int32_t>(files.size() * sizeof(AppFile)));
    if (!h) return;
    // A Handle points to a pointer to the block, so one dereference gives the destination; the
    // records lie there back to back, in the order of the paths.
    std::memcpy(*h, files.data(), files.size() * sizeof(AppFile));
    *count = static_cast<int16_t>(files.size());
    *list = h;
}
